/*
 * Checks the object that holds the player's records and switches between the menu and the game
 * table. Start builds it in a test world whose scenes are bare named nodes, so a scene is
 * recognised by its root's name. The tests then compare three places where a change may show: the
 * records in memory, the preference store, and the requests sent to the server. Stored values have
 * to be in place before Start, because the records are loaded while it runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <memory>
#include <string>

#include "net/WebServices.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerPrefsData.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Gives every table style a root name of its own, InGame2 loading "Table2" for example, so a test
// can tell which variant was chosen.
void AddSceneTemplates(TestApp& app) {
  app.templates.Add("MainMenu", R"({"name": "Menu"})");
  for (int i = 0; i < GlobalGameManager::TOKEN_STYLES; ++i)
    app.templates.Add("InGame" + std::to_string(i), R"({"name": "Table)" + std::to_string(i) + R"("})");
}

// The templates go in first because the manager opens the menu by itself during the frames run
// here. A test can therefore expect the menu scene as soon as this returns.
GlobalGameManager& Start(TestApp& app) {
  AddSceneTemplates(app);
  GlobalGameManager& game = GlobalGameManager::Create(app.world);
  app.RunFrame();
  app.RunFrame();
  return game;
}

TEST(GlobalGameManager, AFirstStartHasTheDefaultsOpensTheMenuAndWritesNothing) {
  TestApp app;
  GlobalGameManager& game = Start(app);
  EXPECT_EQ(GlobalGameManager::instance, &game);
  // Both interfaces must lead to the same object, or users of one would not see changes made
  // through the other.
  EXPECT_EQ(app.Service<GameState>(), &game);
  EXPECT_EQ(app.Service<MatchState>(), &game);
  EXPECT_EQ(game.playerPersonalDetails.userName, "Guest");
  EXPECT_EQ(game.playerPersonalDetails.userId, "");
  EXPECT_EQ(game.playerPersonalDetails.winWallet, "000");
  EXPECT_EQ(game.playerPersonalDetails.imageUrl, "http://127.0.0.1:3001/avatars/profile_photo_8.png");
  EXPECT_TRUE(game.settingsData.isMusicOn && game.settingsData.isSfxOn);
  EXPECT_EQ(game.matchDetails.gameMode, GameMode::OFFLINE);
  EXPECT_EQ(game.matchDetails.numberOfPlayers, 2);
  EXPECT_TRUE(game.IsGameJustOpened());
  EXPECT_EQ(game.GetSceneName(), GameScenes::MainMenu);
  EXPECT_NE(app.Find("Menu"), nullptr);
  EXPECT_NE(app.Find("GlobalGameManager"), nullptr);
  // The defaults exist only in memory until something sets them, so a missing key means a first
  // start and not a damaged record.
  EXPECT_FALSE(app.store.HasKey("PlayerPersonalDetails"));
  EXPECT_FALSE(app.store.HasKey("SettingsData"));
}

TEST(GlobalGameManager, AnUnreadableRecordIsReplacedByItsDefaultsWhichAreSavedBack) {
  TestApp app;
  // Three kinds of stored text: one that is not JSON, one that parses but holds an impossible game
  // mode, and one that is merely incomplete. The first two are replaced, while the incomplete one
  // is readable and must keep both its value and its exact stored text.
  app.store.SetString("PlayerPersonalDetails", "not json at all {");
  app.store.SetString("MatchDetails", R"({"gameMode":42})");
  app.store.SetString("SettingsData", R"({"isMusicOn":false})");
  GlobalGameManager& game = Start(app);
  EXPECT_EQ(game.playerPersonalDetails.userName, "Guest");
  EXPECT_FALSE(game.settingsData.isMusicOn);
  // A second reader over the same store shows what was really saved, apart from the manager's copy
  // in memory.
  PlayerPrefsData prefs(app.store, app.credentials);
  const auto user = prefs.GetPlayerPersonalDetails();
  EXPECT_TRUE(user.Ok()) << user.error;
  EXPECT_EQ(user.record.userName, "Guest");
  EXPECT_TRUE(prefs.GetMatchDetails().Ok());
  EXPECT_EQ(app.store.GetString("SettingsData"), R"({"isMusicOn":false})");
}

// Two programs run one after the other on the same preference file. The inner scopes matter: the
// first program is destroyed before the second opens the file, so the values can only have come
// from disk. The process id in the folder name keeps test runs at the same time apart.
TEST(GlobalGameManager, ARestartRestoresEveryReplacedRecord) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ludo-state-restart-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "prefs.db").string();
  {
    TestApp app(std::string(LUDO_SOURCE_DIR) + "/assets/templates", file);
    GlobalGameManager& game = Start(app);
    PlayerPersonalDetails user;
    user.userId = "u-17";
    user.userName = "Ravi";
    user.coins = "125.50";
    game.SetPlayerPersonalDetails(user);
    PlayerProgressData progress;
    progress.Counter(GameMode::ONLINE, MatchCounters::ClassicWin) = 3;
    game.SetPlayerProgressData(progress, true);
    SettingsData settings;
    settings.vibration = true;
    game.SetSettingsData(settings);
    MatchDetails match;
    match.gameMode = GameMode::TOURNAMENT;
    match.roomId = "tour-1";
    game.SetMatchDetails(match);
    // In-place changes are kept by saving without a new record.
    game.GetPlayerProgressData().Counter(GameMode::OFFLINE, MatchCounters::QuickLose) = 2;
    game.SetPlayerProgressData(std::nullopt, false);
  }
  {
    TestApp app(std::string(LUDO_SOURCE_DIR) + "/assets/templates", file);
    GlobalGameManager& game = Start(app);
    EXPECT_EQ(game.playerPersonalDetails.userId, "u-17");
    EXPECT_EQ(game.playerPersonalDetails.userName, "Ravi");
    EXPECT_EQ(game.playerPersonalDetails.coins, "125.50");
    EXPECT_EQ(game.playerProgressData.Counter(GameMode::ONLINE, MatchCounters::ClassicWin), 3);
    EXPECT_EQ(game.playerProgressData.Counter(GameMode::OFFLINE, MatchCounters::QuickLose), 2);
    EXPECT_TRUE(game.settingsData.vibration);
    EXPECT_EQ(game.matchDetails.gameMode, GameMode::TOURNAMENT);
    EXPECT_EQ(game.matchDetails.roomId, "tour-1");
  }
  // The checks above do not end the test when they fail, so the folder is still removed then.
  std::filesystem::remove_all(dir);
}

TEST(GlobalGameManager, TheTokenStyleChoosesTheInGameVariant) {
  struct Case {
    int stored;
    const char* root;
  };
  // A stored 9 names no table style, so it falls back to style 0 and not to the nearest one.
  for (const Case c : {Case{2, "Table2"}, Case{0, "Table0"}, Case{9, "Table0"}}) {
    TestApp app;
    app.store.SetInt("tokennumber", c.stored);
    GlobalGameManager& game = Start(app);
    bool loaded = false;
    game.LoadScene(GameScenes::InGame, [&] { loaded = true; });
    app.RunFrame();
    EXPECT_NE(app.Find(c.root), nullptr) << c.stored;
    EXPECT_EQ(app.Find("Menu"), nullptr);
    EXPECT_EQ(game.GetSceneName(), GameScenes::InGame);
    // LoadScene keeps the callback here. The bare table has no script that could call it, so the
    // test does, after making sure that it is set.
    ASSERT_TRUE(game.OnSceneLoaded);
    game.OnSceneLoaded();
    EXPECT_TRUE(loaded);
  }
}

// Goes through three situations: no user in the menu fails and asks for a login, a known user
// passes, and no user at the table fails silently. The count stays at 1 after the first, so a
// running match is never interrupted by a login request.
TEST(GlobalGameManager, VerificationAsksForALoginOnlyInTheMenuWithoutAUser) {
  TestApp app;
  GlobalGameManager& game = Start(app);
  int asked = 0;
  const Subscription watch = game.OnLoginRequired.Subscribe([&] { ++asked; });
  EXPECT_FALSE(game.CheckUserVerification());
  EXPECT_EQ(asked, 1);
  game.SetUserId("u-1");
  EXPECT_TRUE(game.CheckUserVerification());
  EXPECT_EQ(asked, 1);
  game.SetUserId("");
  game.LoadScene(GameScenes::InGame);
  app.RunFrame();
  EXPECT_FALSE(game.CheckUserVerification());
  EXPECT_EQ(asked, 1);
}

TEST(GlobalGameManager, LogOutResetsTheUserAndStatisticsInMemoryOnly) {
  TestApp app;
  GlobalGameManager& game = Start(app);
  PlayerPersonalDetails user;
  user.userId = "u-5";
  user.password = "pw-123";
  user.mobileNo = "9876543210";
  user.mainWallet = "50.00";
  user.isKycApproved = true;
  // A guest's social sign-in leaves no picture address of its own.
  user.imageUrl = "";
  game.SetPlayerPersonalDetails(user);
  // Changes a counter away from zero, so that the empty table expected after signing out proves a
  // reset.
  game.GetPlayerProgressData().winMatches[1][0] = 4;
  int refreshed = 0;
  const Subscription watch = game.OnLoggedOut.Subscribe([&] { ++refreshed; });
  game.LogOut();
  EXPECT_EQ(game.playerPersonalDetails.userId, "");
  EXPECT_EQ(game.playerPersonalDetails.password, "");
  EXPECT_EQ(game.playerPersonalDetails.userName, "Guest");
  EXPECT_EQ(game.playerPersonalDetails.mainWallet, "000");
  EXPECT_FALSE(game.playerPersonalDetails.isKycApproved);
  EXPECT_EQ(game.playerPersonalDetails.imageUrl, game.DefaultImageUrl())
      << "the next account starts from the default picture, as after a fresh start";
  EXPECT_EQ(game.playerProgressData.winMatches, PlayerProgressData::Table{});
  EXPECT_EQ(refreshed, 1);
  // The stored record still names the old user: signing out clears memory and leaves saving to
  // others.
  EXPECT_EQ(PlayerPrefsData(app.store, app.credentials).GetPlayerPersonalDetails().record.userId, "u-5");
}

TEST(GlobalGameManager, LogOutEndsTheServersSessionOnBothSides) {
  TestApp app;
  GlobalGameManager& game = Start(app);
  const std::string token = "Zx9_Qm3-ab12CD34ef56GH78ij90KL12mn34OP56qr7";
  // Plays a server answer that carries a session token, so that there is a session to end.
  app.session.KeepFrom(R"({"status":1,"sessionToken":")" + token + R"("})", app.session.Generation());
  // Counted beforehand, so requests made during the start do not disturb the comparison.
  const std::size_t before = app.http.Requests().size();
  game.LogOut();
  ASSERT_EQ(app.http.Requests().size(), before + 1);
  const FakeHttpRequest& logout = app.http.Requests().back();
  EXPECT_EQ(logout.url, "http://127.0.0.1:3001/logout");
  // The request must still carry the token although the stored copy is gone afterwards, so signing
  // out has to use the token before dropping it.
  EXPECT_EQ(logout.headers.front(), (std::pair<std::string, std::string>{"Authorization", "Bearer " + token}));
  EXPECT_EQ(app.credentials.Get(ServerSession::CREDENTIAL), "");

  game.LogOut();
  EXPECT_EQ(app.http.Requests().size(), before + 1) << "a second sign-out has nothing to end";
}

// All three conditions must hold for a check: a mode played through the server, the table scene,
// and a return rather than a departure. Each of the last four rows breaks just one of them.
TEST(GlobalGameManager, ComingBackChecksTheConnectionOnlyDuringAServerMatch) {
  struct Case {
    GameMode mode;
    bool inGame;
    bool paused;
    int expected;
  };
  for (const Case c : {Case{GameMode::ONLINE, true, false, 1}, Case{GameMode::TOURNAMENT, true, false, 1},
                       Case{GameMode::OFFLINE, true, false, 0}, Case{GameMode::LOCAL_PLAYER, true, false, 0},
                       Case{GameMode::ONLINE, false, false, 0}, Case{GameMode::ONLINE, true, true, 0}}) {
    TestApp app;
    GlobalGameManager& game = Start(app);
    game.matchDetails.gameMode = c.mode;
    if (c.inGame) {
      game.LoadScene(GameScenes::InGame);
      app.RunFrame();
    }
    int checks = 0;
    const Subscription watch = game.OnServerMatchResumed.Subscribe([&] { ++checks; });
    // False means the program is coming back, true that it is being left.
    game.OnApplicationPause(c.paused);
    EXPECT_EQ(checks, c.expected) << static_cast<int>(c.mode);
  }
}

}  // namespace
}  // namespace ludo

namespace ludo {
namespace {

TEST(GlobalGameManager, StatisticsReflectedToTheServerAreUploadedAndKept) {
  TestApp app;
  // The service that does the uploading is placed in the world before the manager starts.
  app.world.PersistentRoot().AddChild("WebServices").Add<WebServices>();
  GlobalGameManager& game = Start(app);
  game.SetUserId("u-8");
  PlayerProgressData progress;
  progress.Counter(GameMode::ONLINE, MatchCounters::QuickWin) = 2;
  game.SetPlayerProgressData(progress, true);
  app.RunFrame();

  // Stops the test when nothing was sent, since taking the front of an empty list is undefined.
  ASSERT_EQ(app.http.Requests().size(), 1u);
  const FakeHttpRequest& sent = app.http.Requests().front();
  EXPECT_TRUE(sent.url.ends_with("/updateplayerProgress")) << sent.url;
  const auto body = nlohmann::json::parse(sent.body);
  EXPECT_EQ(body["userId"], "u-8");
  const std::string text = PlayerPrefsData::ToJsonText(progress);
  // The statistics travel as JSON text inside a string field, not as a nested object, and that
  // text is the same as the one kept in the store.
  EXPECT_EQ(body["playerProgress"], text);
  EXPECT_EQ(app.store.GetString("PlayerProgressData"), text);

  // The server's own copy arriving is only kept, never sent back.
  game.SetPlayerProgressData(PlayerProgressData{}, false);
  app.RunFrame();
  EXPECT_EQ(app.http.Requests().size(), 1u);
  // The empty record differs from the one saved above, so this proves that the new copy was
  // written even though nothing was sent.
  EXPECT_EQ(app.store.GetString("PlayerProgressData"), PlayerPrefsData::ToJsonText(PlayerProgressData{}));
}

}  // namespace
}  // namespace ludo
