/*
 * Runs the whole program against scripted HTTP answers and checks the main menu: the silent login
 * at start-up, the handling of refused or malformed answers, the replacing of screens, the back
 * key, the home buttons and the profile picture. MenuFixture stores a user, programs the answers
 * and only then starts the game, because the start-up sends its requests within the first seconds.
 * Tests read the outcome from screen texts, from the shared game state in GlobalGameManager, and
 * from the recorded requests and platform calls. Time passes only when a test runs frames, so each
 * step is followed by a run long enough for its effect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "app/GameParts.h"
#include "host/CredentialStore.h"
#include "host/KeyValueStore.h"
#include "menu/MainMenuController.h"
#include "menu/MenuHandller.h"
#include "net/GameConstant.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerPrefsData.h"
#include "support/GuestUser.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Leaves out `winWallet` and `userProfile` and carries an all-zero spin date, so that a start with
// it also shows how gaps in the record are filled.
constexpr const char* LOGIN_OK = R"({"status":1,"message":"Login successfully","result":{"userId":"7","name":"Asha",
  "mainWallet":"120.50","mobile":"9876543210","lastSpinDate":"0000-00-00 00:00:00","totalWin":3}})";

// Has no name, so a name found on the user later on can only have come from a server answer.
PlayerPersonalDetails PhoneUser() {
  PlayerPersonalDetails user;
  user.userId = "7";
  user.mobileNo = "9876543210";
  return user;
}

// The program as a player starts it, with a stored phone user and the server's answers
// programmed per path; started up to the home screen (or whatever the answers lead to).
struct MenuFixture {
  // `stored` is the signed-in user the preference store holds at start, if any; `storePath` the
  // store's file, so that a second fixture on it plays a restart.
  explicit MenuFixture(std::string loginAnswer = LOGIN_OK, std::optional<PlayerPersonalDetails> stored = PhoneUser(),
                       std::string settingsAnswer = R"({"status":1,"success":1,"result":[]})",
                       std::string storePath = ":memory:")
      : app(std::string(LUDO_SOURCE_DIR) + "/assets/templates", std::move(storePath)) {
    // With no user given the store is left as it is. On a file that an earlier fixture wrote, the
    // start therefore finds that fixture's user.
    if (stored) PlayerPrefsData(app.store, app.credentials).SavePlayerPersonalDetails(*stored);
    for (const char* path : {"/getMaintainance", "/getGameVersion", "/getplayerProgress"})
      app.http.AnswerAfter(path, 0, 200, R"({"status":1,"success":1,"result":[]})");
    app.http.AnswerAfter("/getSettings", 0, 200, std::move(settingsAnswer));
    app.http.AnswerAfter("/login", 0, 200, std::move(loginAnswer));
    app.http.AnswerAfter("/getsociallink", 0, 200, R"({"status":true,"result":{"youtube_url":"https://yt.example"}})");
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
    app.RunFor(3);
    // Looked up after the run, since the start-up creates these services. They belong to the app's
    // world and stay null if it did not get that far.
    menu = app.Service<MainMenuController>();
    game = app.Service<GlobalGameManager>();
  }

  [[nodiscard]] std::string Text(MainMenuScreens screen, const std::string& child) const {
    Node* root = menu->GetScreen(screen);
    // A path ("Single/Ok/Text") is looked up as a path, a single name anywhere below the screen.
    Node* node = !root ? nullptr : child.find('/') != std::string::npos ? root->Find(child) : root->FindDeep(child);
    // The type is written with its namespace because inside this struct the plain name means this
    // method.
    return node && node->Get<ludo::Text>() ? node->Get<ludo::Text>()->text : "<none>";
  }
  // Finds the node by name anywhere below the screen, but taps it by its full path, as the app's
  // Tap expects. The result is false when the screen or the node is missing or the tap fails.
  bool TapOn(MainMenuScreens screen, const std::string& child) {
    Node* root = menu->GetScreen(screen);
    Node* node = root ? root->FindDeep(child) : nullptr;
    return node && app.Tap(node->Path());
  }
  // Compares only the end of the address, so the configured server does not matter. It counts from
  // the start of the program: a test that looks for later requests has to compare with an earlier
  // count.
  [[nodiscard]] std::size_t Requests(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : app.http.Requests()) count += request.url.ends_with(path) ? 1 : 0;
    return count;
  }

  TestApp app;
  MainMenuController* menu = nullptr;
  GlobalGameManager* game = nullptr;
};

TEST(MainMenuStartUp, SilentLoginShowsTheServersUserOnTheHomeScreen) {
  MenuFixture f;
  ASSERT_NE(f.menu, nullptr);
  ASSERT_TRUE(f.menu->IsScreenActive(MainMenuScreens::MainMenu));
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::Splash));
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::FetchingData));
  EXPECT_EQ(f.Text(MainMenuScreens::MainMenu, "UserName"), "Asha");
  EXPECT_EQ(f.Text(MainMenuScreens::MainMenu, "Balance"), "120.50");
  const PlayerPersonalDetails& user = f.game->playerPersonalDetails;
  // No winWallet in the answer: shown as "000"; no userProfile: the address stays.
  EXPECT_EQ(user.winWallet, "000");
  EXPECT_EQ(user.imageUrl, f.game->DefaultImageUrl());
  EXPECT_EQ(user.totalWin, 3);
  EXPECT_EQ(user.totalLoss, 0);
  // Never spun: the wheel counts from a fixed instant long past, so a spin is due at once.
  using namespace std::chrono;
  // The server's 0000-00-00 is no real day and ends up as this instant. The sum has a precision of
  // milliseconds, so the last 74 are compared too.
  const auto neverSpun = sys_days{year{2019} / May / 13} + hours{14} + minutes{45} + seconds{26} + milliseconds{74};
  EXPECT_EQ(f.game->lastSpinDatatime, neverSpun);
  EXPECT_TRUE(f.game->spintimeset);
  EXPECT_TRUE(f.app.recorder.Contains("analytics: Main_Menu / Main_Menu"));
}

// The setting must be the JSON value true. The text "true" and the number 1 leave server dice off,
// just as false or a missing member does, and the second case shows that no other setting has to
// stand beside it.
TEST(MainMenuStartUp, OnlyATrueServerDiceSettingTurnsServerDiceOn) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"status":1,"result":[{"spinWheelTimer":5,"serverDice":true}]})", true},
      {R"({"status":1,"result":[{"serverDice":true}]})", true},
      {R"({"status":1,"result":[{"spinWheelTimer":5,"serverDice":false}]})", false},
      {R"({"status":1,"result":[{"spinWheelTimer":5,"serverDice":"true"}]})", false},
      {R"({"status":1,"result":[{"spinWheelTimer":5,"serverDice":1}]})", false},
      {R"({"status":1,"result":[{"spinWheelTimer":5}]})", false},
  };
  for (const auto& [answer, serverDice] : cases) {
    // The settings are fetched during start-up, so each answer needs a program start of its own.
    MenuFixture f(LOGIN_OK, PhoneUser(), answer);
    ASSERT_NE(f.game, nullptr);
    EXPECT_EQ(f.game->ServerDice(), serverDice) << answer;
  }
}

TEST(MainMenuStartUp, WithoutStoredUserOpensTheLogin) {
  MenuFixture f(LOGIN_OK, std::nullopt);
  EXPECT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Registration));
  // A login answer is programmed all the same, so the count of zero shows that none was asked for,
  // not that one failed.
  EXPECT_EQ(f.Requests("/login"), 0u);
}

// Two refusals are recognised by their text and get a message and a button of their own. Anything
// else, such as "Wrong password", is set into the general authorization text.
TEST(MainMenuLogin, EachRefusalReachesTheUserAsItsOwnMessage) {
  struct Case {
    const char* refusal;
    const char* shown;
    const char* button;  // the first button of the message
  };
  const Case cases[] = {
      {"Device Id not matched",
       "This account is already used on another device, Do you want to close other device session and continue "
       "with this device ?",
       "Yes"},
      {"User is blocked by admin", "User is blocked by admin Please contact us to unblock your account", "Contact Us"},
      {"Wrong password", "Authorization failed Wrong password please login again to continue.", "OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    // The JSON is put together by hand, so a refusal in the table must not contain quotes or
    // backslashes.
    MenuFixture f(std::string(R"({"status":0,"message":")") + c.refusal + "\"}");
    ASSERT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Message));
    EXPECT_EQ(f.Text(MainMenuScreens::Message, "Desc"), c.shown);
    // Only the question about the other device offers two buttons, and their labels lie under
    // "Dual" instead of "Single".
    const bool single = std::string(c.button) != "Yes";
    EXPECT_EQ(f.Text(MainMenuScreens::Message, single ? "Single/Ok/Text" : "Dual/Yes/Text"), c.button);
  }
}

// Only the number 1 is a successful status; a refusal's text is its `response` member when the
// answer has one, so a message that merely mentions the word is still shown.
TEST(MainMenuLogin, TheRefreshSucceedsOnlyOnTheNumberOneAndShowsTheReasonItWasRefused) {
  struct Case {
    const char* answer;
    const char* shown;
  };
  // In the first case the status is the text "1", so the answer counts as a refusal although its
  // message speaks of success. In the third, `response` is chosen over `message`, and its text
  // then leads to the wording for blocked accounts.
  const Case cases[] = {
      {R"({"status":"1","message":"Login successfully","result":{"userId":"7","name":"Asha"}})",
       "Authorization failed Login successfully please login again to continue."},
      {R"({"status":0,"message":"No response from the wallet"})",
       "Authorization failed No response from the wallet please login again to continue."},
      {R"({"status":0,"response":"User is blocked by admin","message":"Refused"})",
       "User is blocked by admin Please contact us to unblock your account"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    MenuFixture f(c.answer);
    ASSERT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Message));
    EXPECT_EQ(f.Text(MainMenuScreens::Message, "Desc"), c.shown);
    // The first answer carries a complete user, which a refused refresh must not take over.
    EXPECT_NE(f.game->playerPersonalDetails.userName, "Asha");
  }
}

// One broken refresh answer must not lose a guest's account: the ids the next start signs in with
// stay as stored, in the preference file itself, and an answer that cannot fill the record (no
// wallets reset to "000", no empty id) is an error the player is told about.
TEST(MainMenuLogin, ABadRefreshAnswerLeavesTheStoredIdentityIntact) {
  // The process id keeps test runs that go on at the same time from sharing one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("refresh-identity-" + std::to_string(getpid()) + ".db")).string();
  // The guest's stored wallets, 55.00 and 4.50, differ from what the answers lead to, 60.00 and
  // "000", so the file shows which of the two was written last.
  const PlayerPersonalDetails guest = GuestUser();
  // Names the tested member a second time, after its good value, and relies on the later one
  // counting. `value` is raw JSON, so a text has to bring its own quotes.
  const auto answer = [](const std::string& member, const std::string& value) {
    return R"({"status":1,"message":"Login successfully","result":{"userId":"7","name":"Asha","mainWallet":"60.00",)"
           R"("socialId":"Guest123456789","mobile":"9876543210",)" "\"" + member + "\":" + value + "}}";
  };
  struct Case {
    const char* what;
    std::string answer;
    bool filled;  // the rest of the answer counts
  };
  // A bad social id or mobile is passed over and the rest is taken, so the main wallet becomes
  // 60.00. A bad user id, a negative wallet or a missing record turns the whole answer away, and
  // 55.00 stays.
  const Case cases[] = {
      {"a social id as a number", answer("socialId", "123"), true},
      {"a megabyte social id", answer("socialId", "\"" + std::string(1 << 20, 'x') + "\""), true},
      {"control characters", answer("socialId", R"("Guest\u0007\u0000")"), true},
      {"odd Unicode", answer("socialId", R"("\u202eGuest123")"), true},
      {"a short mobile", answer("mobile", R"("12")"), true},
      {"a user id as a huge number", answer("userId", "1e308"), false},
      {"a megabyte user id", answer("userId", "\"" + std::string(1 << 20, '7') + "\""), false},
      {"an empty user id", answer("userId", R"("")"), false},
      {"a negative wallet", answer("mainWallet", R"("-60.00")"), false},
      {"no result", R"({"status":1,"message":"Login successfully"})", false},
      {"a result that is no record", R"({"status":1,"result":"ok"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a file, so what is read afterwards was written by this case.
    std::remove(path.c_str());
    {
      // Lives in a block of its own, so that the program and its store are gone before the file is
      // opened again below.
      MenuFixture f(c.answer, guest, R"({"status":1,"success":1,"result":[]})", path);
      ASSERT_NE(f.game, nullptr);
      if (c.filled) {
        EXPECT_EQ(f.game->playerPersonalDetails.userName, "Asha");
      } else {
        ASSERT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Message));
        EXPECT_EQ(f.Text(MainMenuScreens::Message, "Desc"), "Something went wrong on server");
        // The record in memory is left alone as well, not only the one in the file.
        EXPECT_EQ(f.game->playerPersonalDetails.mainWallet, "55.00");
      }
    }
    // Reads the file through a new store, which shows what a restart would find and not what the
    // program still held in memory.
    KeyValueStore file(path);
    CredentialStore noCredentials("");
    const PrefsResult<PlayerPersonalDetails> stored = PlayerPrefsData(file, noCredentials).GetPlayerPersonalDetails();
    ASSERT_TRUE(stored.Ok()) << stored.error;
    EXPECT_EQ(stored.record.userId, "7");
    EXPECT_EQ(stored.record.socialId, "Guest123456789");
    EXPECT_EQ(stored.record.mobileNo, "9876543210");
    EXPECT_EQ(stored.record.mainWallet, c.filled ? "60.00" : "55.00");
    // No answer names a winnings wallet: an accepted one sets it to "000", a rejected one leaves
    // the stored 4.50.
    EXPECT_EQ(stored.record.winWallet, c.filled ? "000" : "4.50");
  }
  // The next start signs in with the stored guest id.
  MenuFixture restart(LOGIN_OK, std::nullopt, R"({"status":1,"success":1,"result":[]})", path);
  // This start was given no user, so the id in its login request comes from the file that the last
  // case left. The search includes the quotes, so a longer id that merely contains this one would
  // not pass.
  std::string loginBody;
  for (const auto& request : restart.app.http.Requests())
    if (request.url.ends_with("/login")) loginBody = request.body;
  EXPECT_NE(loginBody.find("\"Guest123456789\""), std::string::npos) << loginBody;
  std::remove(path.c_str());
}

TEST(MainMenuLogin, BlockedAccountsContactButtonOpensTheConfiguredSite) {
  MenuFixture f(R"({"status":0,"message":"User is blocked by admin"})");
  ASSERT_TRUE(f.TapOn(MainMenuScreens::Message, "Ok"));
  // The address is taken from the configuration the app runs with, so the test holds whatever site
  // is set there.
  EXPECT_TRUE(f.app.recorder.Contains("url: " + f.app.config.GetString("urls.GAME_PORTAL_URL")));
}

// The start-up login is refused, and Yes sends one /updateDevice request, whose answer also brings
// the user. The name Ravi, which appears in no other answer, proves that the record came from
// there.
TEST(MainMenuLogin, OtherDeviceYesMovesTheSessionHere) {
  MenuFixture f(R"({"status":0,"message":"Device Id not matched"})");
  f.app.http.AnswerAfter("/updateDevice", 0, 200,
                         R"({"status":1,"message":"Device Id updated successfully","result":{"userId":"7","name":"Ravi"}})");
  ASSERT_TRUE(f.TapOn(MainMenuScreens::Message, "Yes"));
  f.app.RunFor(1);
  EXPECT_EQ(f.Requests("/updateDevice"), 1u);
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::LoadingScreen));
  EXPECT_EQ(f.game->playerPersonalDetails.userName, "Ravi");
}

// Follows the wait through three stages: the refresh fails and the message appears, nothing is
// sent while the network is away, and exactly one login follows its return.
TEST(MainMenuLogin, NetworkWaitRepeatsTheRefreshOnceTheNetworkIsBack) {
  TestApp* app = nullptr;
  MenuFixture f;
  app = &f.app;
  app->http.FailAfter("/login", 0, "Internet Connection not available.");
  app->network.SetReachable(false);
  f.menu->FetchUserData(false, {});
  // The pipeline itself waits out one network check before it reports the missing connection.
  app->RunFor(GameConstant::NETWORK_CHECK_DELAY + 0.5);
  ASSERT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Message));
  EXPECT_TRUE(f.menu->IsCheckingNetworkConnection());
  // Start-up has already sent a login, so the test compares with this count instead of with zero.
  const std::size_t before = f.Requests("/login");
  // Much longer than the 2.5 seconds in which the repeat is seen later on, so the steady count
  // shows a request held back and not one still to come.
  app->RunFor(6);
  EXPECT_EQ(f.Requests("/login"), before);
  app->http.AnswerAfter("/login", 0, 200, LOGIN_OK);
  app->network.SetReachable(true);
  app->RunFor(2.5);
  EXPECT_EQ(f.Requests("/login"), before + 1);
  EXPECT_FALSE(f.menu->IsCheckingNetworkConnection());
}

TEST(MainMenuScreens, ReplacingALayer1ScreenWaitsAFrameWhileTheMessageStays) {
  MenuFixture f;
  f.menu->ShowMessage("hello", {}, "OK");
  f.app.RunFrame();
  f.menu->ShowScreen(MainMenuScreens::LudoMenu);
  // ShowScreen takes the old screen away at once and brings the new one in a later frame, so for a
  // moment neither is active. Code that looks for the new screen has to let frames run first.
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::MainMenu));
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::LudoMenu));
  f.app.RunFrame();
  f.app.RunFrame();
  EXPECT_TRUE(f.menu->IsScreenActive(MainMenuScreens::LudoMenu));
  EXPECT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Message));
  // The screen already on top stays as it is.
  Node* shown = f.menu->GetScreen(MainMenuScreens::LudoMenu);
  // The same node afterwards shows that the screen was neither rebuilt nor replaced.
  f.menu->ShowScreen(MainMenuScreens::LudoMenu);
  f.app.RunFor(0.1);
  EXPECT_EQ(f.menu->GetScreen(MainMenuScreens::LudoMenu), shown);
}

TEST(MainMenuScreens, TwoTapsWithinTheLockActOnce) {
  MenuFixture f;
  // Drops what start-up recorded, so that only the taps are counted.
  f.app.recorder.Clear();
  ASSERT_TRUE(f.TapOn(MainMenuScreens::MainMenu, "offline"));
  // The result is left unchecked on purpose: whether or not this tap lands, the action must be
  // recorded once.
  f.TapOn(MainMenuScreens::MainMenu, "offline");
  f.app.RunFor(1);
  EXPECT_EQ(f.app.recorder.Count("analytics: Main_Menu / PracticeMode"), 1u);
}

// Removing this screen is also the point where a pending join request is taken up. The flag is
// cleared as it is used, so it acts once, and the friends mode is set in the same call; the scene
// is checked a frame later. Start-up has already removed the screen, and the call does its work
// all the same.
TEST(MainMenuScreens, FetchingDataRemovalGoesToTheJoinRequestsWhenAsked) {
  MenuFixture f;
  f.game->joinrequiestfromsearch = true;
  f.menu->DestroyScreen(MainMenuScreens::FetchingData);
  EXPECT_FALSE(f.game->joinrequiestfromsearch);
  EXPECT_TRUE(f.game->Request_show_window);
  EXPECT_EQ(f.game->matchDetails.gameMode, GameMode::PlAY_WITH_FRIENDS);
  EXPECT_TRUE(f.app.recorder.Contains("analytics: Main_Menu / Play_With_Friends"));
  f.app.RunFrame();
  EXPECT_EQ(f.game->GetSceneName(), GameScenes::InGame);
}

TEST(MainMenuBackKey, ActsOnTheScreenOnTop) {
  struct Case {
    MainMenuScreens shown;
    MainMenuScreens after;  // the Layer1 screen once the key has acted
  };
  // Back does not follow the order in which screens were opened; each screen has a fixed target.
  // AssetStore leads to LudoMenu although the case before it ended on PayoutManagement, and
  // Support stays where it is.
  const Case cases[] = {
      {MainMenuScreens::LudoMenu, MainMenuScreens::MainMenu},
      {MainMenuScreens::Settings, MainMenuScreens::MainMenu},
      {MainMenuScreens::Profile, MainMenuScreens::PlayerProfileMenu},
      {MainMenuScreens::TransactionHistory, MainMenuScreens::PayoutManagement},
      {MainMenuScreens::AssetStore, MainMenuScreens::LudoMenu},
      {MainMenuScreens::Support, MainMenuScreens::Support},
  };
  // One program serves all the cases, so each starts from the screen the one before it left.
  MenuFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(MainMenuScreenName(c.shown));
    f.menu->ShowScreen(c.shown);
    f.app.RunFor(0.6);
    ASSERT_TRUE(f.menu->IsScreenActive(c.shown));
    f.app.PressBack();
    f.app.RunFor(0.6);
    EXPECT_TRUE(f.menu->IsScreenActive(c.after));
  }
  // The home screen has nothing to go back to, so here the key asks whether to exit.
  f.menu->ShowScreen(MainMenuScreens::MainMenu);
  f.app.RunFor(0.6);
  f.app.PressBack();
  EXPECT_EQ(f.Text(MainMenuScreens::Message, "Desc"), "Are you sure you want to exit?");
  f.app.RunFor(0.6);
  // A second press answers the question with its default, No.
  f.app.PressBack();
  f.app.RunFor(0.1);
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::Message));
  EXPECT_FALSE(f.app.recorder.Contains("quit"));
}

TEST(MainMenuBackKey, ClosesAnOpenSideMenuBeforeAskingToExit) {
  MenuFixture f;
  ASSERT_TRUE(f.app.Tap(f.menu->GetScreen(MainMenuScreens::MainMenu)->Path() + "/TopBar/SideMenu"));
  f.app.RunFor(0.6);
  // The pointer is used again after the key press. This holds because closing switches the side
  // menu off and does not destroy its node.
  Node* side = f.menu->GetScreen(MainMenuScreens::MainMenu)->Find("SideMenuRoot");
  ASSERT_TRUE(side->ActiveSelf());
  f.app.PressBack();
  f.app.RunFor(0.6);
  EXPECT_FALSE(side->ActiveSelf());
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::Message)) << "no exit question yet";
  // With the side menu closed, the same key now reaches the home screen and asks its question.
  f.app.PressBack();
  EXPECT_EQ(f.Text(MainMenuScreens::Message, "Desc"), "Are you sure you want to exit?");
}

TEST(HomeScreen, EachButtonOpensItsScreenWithTheModeItSets) {
  struct Case {
    const char* event;
    MainMenuScreens opens;
    GameMode mode;
    bool quick;
    bool timer;
    bool fourPlayers;
  };
  // The pairs differ in one flag at a time: online2 and online4 in the number of players, online4
  // and timer_game4 in the timer, online2 and quick_play in the quick mode.
  const Case cases[] = {
      {"offline", MainMenuScreens::OfflineColorSelection, GameMode::OFFLINE, false, false, false},
      {"localplayer", MainMenuScreens::LocalPlayerSelection, GameMode::LOCAL_PLAYER, false, false, false},
      {"online2", MainMenuScreens::ColorSelection, GameMode::ONLINE, false, false, false},
      {"online4", MainMenuScreens::ColorSelection, GameMode::ONLINE, false, false, true},
      {"timer_game4", MainMenuScreens::ColorSelection, GameMode::ONLINE, false, true, true},
      {"quick_play", MainMenuScreens::ColorSelection, GameMode::ONLINE, true, false, false},
      {"tournament", MainMenuScreens::Tournament, GameMode::TOURNAMENT, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    MenuFixture f;
    // A leftover of an earlier choice that each button must set for itself.
    f.game->matchDetails.isQuickMode = !c.quick;
    MenuHandller* home = f.app.Service<MenuHandller>();
    ASSERT_NE(home, nullptr);
    // The event goes straight to the handler and not through a tap, so the case tests the choice
    // and not the layout.
    home->OnClickOnButton(c.event);
    f.app.RunFor(1);
    EXPECT_TRUE(f.menu->IsScreenActive(c.opens));
    EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::MainMenu));
    EXPECT_EQ(f.game->matchDetails.gameMode, c.mode);
    // For the tournament only the screen and the mode are checked; the quick and timer columns of
    // its row are not used.
    if (c.mode != GameMode::TOURNAMENT) {
      EXPECT_EQ(f.game->matchDetails.isQuickMode, c.quick);
      EXPECT_EQ(f.game->istimer_game, c.timer);
    }
    // `noplayer` is a flag that is true for four players. It is compared only for the buttons that
    // lead to the colour selection.
    if (c.opens == MainMenuScreens::ColorSelection) {
      EXPECT_EQ(f.game->noplayer, c.fourPlayers);
    }
  }
}

TEST(HomeScreen, AccountBoundButtonsAskAGuestToSignInAndAPracticeOpensAtOnce) {
  MenuFixture f(LOGIN_OK, std::nullopt);
  // Without a stored user the start ends on the sign-in form, so the home screen has to be opened
  // by hand.
  f.menu->ShowScreen(MainMenuScreens::MainMenu);
  f.app.RunFor(1);
  f.app.Service<MenuHandller>()->OnClickOnButton("tournament");
  f.app.RunFor(1);
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::Tournament)) << "nobody is signed in";
  EXPECT_EQ(f.Text(MainMenuScreens::Message, "Desc"), "Please login to continue.");
  ASSERT_TRUE(f.TapOn(MainMenuScreens::Message, "Yes"));
  f.app.RunFor(1);
  EXPECT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Registration)) << "the prompt's button opens the sign-in form";
  f.menu->ShowScreen(MainMenuScreens::MainMenu);
  f.app.RunFor(1);
  f.app.Service<MenuHandller>()->OnClickOnButton("offline");
  f.app.RunFor(1);
  EXPECT_TRUE(f.menu->IsScreenActive(MainMenuScreens::OfflineColorSelection)) << "practice needs no account";
}

// The picture is refreshed after every change of the user's details; an address that failed while
// the network was up is not asked for again, one that failed offline is.
TEST(MainMenuProfilePicture, AnAddressThatFailedOnlineIsNotAskedForAgain) {
  constexpr const char* PICTURE = "https://img.example/me.png";
  MenuFixture fixture;
  fixture.app.http.AnswerAfter(PICTURE, 0, 404, "");
  fixture.game->playerPersonalDetails.imageUrl = PICTURE;

  // Offline the refresh sends nothing and must not mark the address as failed, or the online part
  // below would count no request at all.
  fixture.app.network.SetReachable(false);
  fixture.menu->DownloadUserProfilePicture();
  fixture.app.RunFor(0.5);
  EXPECT_EQ(fixture.Requests("/me.png"), 0U);

  fixture.app.network.SetReachable(true);
  // The first round sends the request and gets the 404; the other two must send nothing, which
  // leaves a total of one. Each round runs for half a second, so the answer has arrived before the
  // next refresh asks.
  for (int refresh = 0; refresh < 3; ++refresh) {
    fixture.menu->DownloadUserProfilePicture();
    fixture.app.RunFor(0.5);
  }
  EXPECT_EQ(fixture.Requests("/me.png"), 1U);
}

}  // namespace
}  // namespace ludo
