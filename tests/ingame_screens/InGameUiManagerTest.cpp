/*
 * Drives the in-game screen manager through a fixture and checks which screens are open, what text
 * they carry and what taps do. A test asks for a screen, runs frames so that opening and closing
 * can finish, then reads the outcome through IsScreenActive, GetDestroyableScreen or the text of
 * the nodes. Most tests use InGameUiFixture; the balance test builds a PracticeTable, as it needs
 * a match controller and a change of scene. Where several cases are looped over, each gets a new
 * fixture, so no open screen or button lock carries over to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "InGameUiFixture.h"
#include "PracticeTable.h"
#include "engine/InGameManager.h"
#include "screenkit/MessageScript.h"

namespace ludo {
namespace {

// Showing a screen that is already open closes the old one within the call and brings the new one
// a frame later. Between the two no message is active, so code that reads the screen right after
// ShowMessage finds none. The count of one live screen shows that the old node is not left under
// the new one.
TEST(InGameUiManager, AMessageShownOverAnotherReopensFreshOneFrameLater) {
  InGameUiFixture f;
  f.ui->ShowMessage("first", nullptr, "OK");
  f.app.RunFrame();
  ASSERT_EQ(f.TextOf(f.Path(InGameScreens::Message, "Desc")), "first");
  f.ui->ShowMessage("second", nullptr, "Fine");
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Message));  // the old one is closing
  f.app.RunFrame();
  ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::Message));
  EXPECT_EQ(f.LiveScreens(2), 1);
  EXPECT_EQ(f.TextOf(f.Path(InGameScreens::Message, "Desc")), "second");
  EXPECT_EQ(f.TextOf(f.Path(InGameScreens::Message, "Single/Ok/Text")), "Fine");
}

// Unlike a message over a message, a different screen of the same layer takes over inside the
// ShowScreen call. The frame afterwards only matters for the count, which must not include the
// replaced chat.
TEST(InGameUiManager, AnotherScreenOfTheLayerIsReplacedAtOnce) {
  InGameUiFixture f;
  f.ui->ShowScreen(InGameScreens::Chat);
  f.app.RunFrame();
  f.ui->ShowScreen(InGameScreens::Gift);
  EXPECT_TRUE(f.ui->IsScreenActive(InGameScreens::Gift));
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Chat));
  f.app.RunFrame();
  EXPECT_EQ(f.LiveScreens(0), 1);
  EXPECT_EQ(f.ui->GetDestroyableScreen(), InGameScreens::Gift);
}

// The second call carries its own parameters, and the reopened screen must show those and not the
// ones the first was opened with.
TEST(InGameUiManager, ASocketMessageOverAnotherTakesTheNewText) {
  InGameUiFixture f;
  f.ui->ShowScreen(InGameScreens::SocketMessage, ScreenParameters{true, "Connecting..."});
  f.app.RunFrame();
  f.ui->ShowScreen(InGameScreens::SocketMessage, ScreenParameters{true, "Reconnecting..."});
  f.app.RunFrame();
  f.app.RunFrame();
  EXPECT_EQ(f.TextOf(f.Path(InGameScreens::SocketMessage, "Text")), "Reconnecting...");
  EXPECT_EQ(f.LiveScreens(0), 1);
}

TEST(InGameUiManager, OnlyTheSettingsScreenAndTheTopLayerLetTapsReachTheTokens) {
  struct Case {
    InGameScreens screen;
    bool tokensTappable;
  };
  // Settings and LoadingScreen leave the tokens tappable, while the other four block them.
  // WinnerScreen is among the blocking ones, so being a large screen over the board is not what
  // decides it.
  for (const Case c : {Case{InGameScreens::Settings, true}, Case{InGameScreens::Chat, false},
                       Case{InGameScreens::Gift, false}, Case{InGameScreens::Message, false},
                       Case{InGameScreens::LoadingScreen, true}, Case{InGameScreens::WinnerScreen, false}}) {
    InGameUiFixture f;
    EXPECT_TRUE(f.ui->CanClickOnToken());
    f.ui->ShowScreen(c.screen);
    f.app.RunFrame();
    EXPECT_EQ(f.ui->CanClickOnToken(), c.tokensTappable) << static_cast<int>(c.screen);
    // Closing the screen must give the taps back, also for the screens that blocked them;
    // otherwise the board would stay dead after a chat or a gift.
    f.ui->DestroyOldScreen(c.screen);
    f.app.RunFrame();
    EXPECT_TRUE(f.ui->CanClickOnToken()) << static_cast<int>(c.screen);
  }
}

TEST(InGameUiManager, TheBackKeyClosesTheTopmostScreenFirst) {
  InGameUiFixture f;
  // LoadingScreen is the answer before the test opens anything and again after DestroyAllScreen,
  // so here it stands for having nothing left to close.
  EXPECT_EQ(f.ui->GetDestroyableScreen(), InGameScreens::LoadingScreen);
  f.ui->ShowScreen(InGameScreens::Chat);
  // The message is opened after the chat and lies above it, so it is the one the back key gets
  // first.
  f.ui->ShowMessage("Sure?", nullptr, nullptr, "Yes", "No");
  f.app.RunFrame();
  EXPECT_EQ(f.ui->GetDestroyableScreen(), InGameScreens::Message);
  f.ui->DestroyAllScreen();
  f.app.RunFrame();
  EXPECT_EQ(f.ui->GetDestroyableScreen(), InGameScreens::LoadingScreen);
}

TEST(InGameUiManager, ASecondTopBarTapWithinHalfASecondIsIgnored) {
  InGameUiFixture f;
  ASSERT_TRUE(f.app.Tap("Table/TopBar/chat"));
  EXPECT_TRUE(f.ui->IsScreenActive(InGameScreens::Chat));
  // The chat is closed by hand, so an open chat cannot be what stops the next tap. Closing it does
  // not release the lock early either.
  f.ui->DestroyOldScreen(InGameScreens::Chat);
  f.app.RunFor(0.2);
  f.app.Tap("Table/TopBar/emoji");
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Gift));
  EXPECT_EQ(f.app.recorder.Count("sound: Click"), 2u);  // the click sounds even when ignored
  // With the 0.2 s from before, 0.7 s have now passed since the first tap, which is beyond the
  // half second, so the same button works again.
  f.app.RunFor(0.5);
  f.app.Tap("Table/TopBar/emoji");
  EXPECT_TRUE(f.ui->IsScreenActive(InGameScreens::Gift));
}

TEST(InGameUiManager, TheTrophyPopUpShowsTheWholeBetAndThePrizeThenGoes) {
  MatchDetails match;
  match.gameMode = GameMode::ONLINE;
  // The whole bet is the entry amount times the number of players, 10.00 x 4 = 40, shown without
  // decimals. The prize is shown just as the match gives it, 36.00.
  match.entryAmount = "10.00";
  match.numberOfPlayers = 4;
  match.winnigAmount = "36.00";
  InGameUiFixture f(match);
  // An online match opens the matchmaking screen at scene start, so it is cleared away before the
  // top bar is used.
  f.ui->DestroyAllScreen();
  f.app.RunFrame();
  Node* popUp = f.app.Find("Table/TrophyPopUp");
  f.app.Tap("Table/TopBar/trophy");
  EXPECT_TRUE(popUp->ActiveSelf());
  EXPECT_EQ(f.TextOf("Table/TrophyPopUp/Text"), "bet:40 prize:36.00");
  f.app.RunFor(0.5);
  EXPECT_FLOAT_EQ(popUp->localScale.x, 2.0f);
  // Shown again mid-way, it restarts from its own scale rather than a shrinking one.
  f.app.RunFor(3.1);
  // This tap comes 3.6 s after the first one (0.5 + 3.1), before the first showing has fully
  // ended.
  f.app.Tap("Table/TopBar/trophy");
  f.app.RunFor(0.5);
  EXPECT_FLOAT_EQ(popUp->localScale.x, 2.0f);
  // By now 4.2 s have passed since the second tap (0.5 + 3.7). The pop-up is hidden, yet its scale
  // reads 2 again, so a later showing begins at the right size.
  f.app.RunFor(3.7);
  EXPECT_FALSE(popUp->ActiveSelf());
  EXPECT_FLOAT_EQ(popUp->localScale.x, 2.0f);
  EXPECT_EQ(f.TextOf("Table/WinnerText"), "36.00");
}

// The variant text depends on isQuickMode alone, and the match is handed to the fixture before the
// info button is tapped.
TEST(InGameUiManager, TheInfoPopUpNamesTheVariant) {
  for (const bool quick : {true, false}) {
    MatchDetails match;
    match.isQuickMode = quick;
    InGameUiFixture f(match);
    f.app.Tap("Table/TopBar/info");
    EXPECT_EQ(f.TextOf("Table/InfoPopUp/Text"), quick ? "variation: Quick" : "variation: Classic");
  }
}

// The back button opens a question instead of leaving, and No only closes it. The text is compared
// letter by letter, so a change to the wording has to be made here too.
TEST(InGameUiManager, TheBackButtonAsksBeforeLeaving) {
  InGameUiFixture f;
  f.app.Tap("Table/TopBar/back");
  ASSERT_TRUE(f.ui->IsScreenActive(InGameScreens::Message));
  EXPECT_EQ(f.TextOf(f.Path(InGameScreens::Message, "Desc")), "Are you sure you wants to exit?");
  f.app.Tap(f.Path(InGameScreens::Message, "Dual/No"));
  f.app.RunFrame();
  EXPECT_FALSE(f.ui->IsScreenActive(InGameScreens::Message));
}

TEST(InGameUiManager, TheSceneStartOpensTheScreensOfTheMode) {
  struct Case {
    GameMode mode;
    bool requestShowWindow;
    bool resuming;
    bool searching, loading, friends, cover;
  };
  // Online and tournament matches start by searching, unless an online match is being resumed. A
  // friends' game shows the loading screen and no board cover; its own screen is held back when
  // requestShowWindow is set, as the list of open tables is then awaited first. An offline match
  // opens none of the three screens, only the cover.
  for (const Case c : {Case{GameMode::ONLINE, false, false, true, false, false, true},
                       Case{GameMode::TOURNAMENT, false, false, true, false, false, true},
                       Case{GameMode::PlAY_WITH_FRIENDS, false, false, false, true, true, false},
                       Case{GameMode::PlAY_WITH_FRIENDS, true, false, false, true, false, false},
                       Case{GameMode::ONLINE, false, true, false, false, false, true},
                       Case{GameMode::OFFLINE, false, false, false, false, false, true}}) {
    MatchDetails match;
    match.gameMode = c.mode;
    InGameUiFixture f(match, c.requestShowWindow, c.resuming);
    const int mode = static_cast<int>(c.mode);
    EXPECT_EQ(f.ui->IsScreenActive(InGameScreens::SearchingScreen), c.searching) << mode;
    EXPECT_EQ(f.ui->IsScreenActive(InGameScreens::LoadingScreen), c.loading) << mode;
    EXPECT_EQ(f.ui->IsScreenActive(InGameScreens::PlayWithFriends), c.friends) << mode;
    EXPECT_EQ(f.app.Find("Table/GameHidePanel")->ActiveSelf(), c.cover) << mode;
    EXPECT_FALSE(f.app.Find("Table/LeaveRoom")->ActiveSelf());
    // The cover fades over 1.0 s, and 1.1 s leaves a little room. In the friends' cases it was off
    // from the start, and the call must not turn it on.
    f.ui->RemoveBoardCover(1.0);
    f.app.RunFor(1.1);
    EXPECT_FALSE(f.app.Find("Table/GameHidePanel")->ActiveSelf());
  }
}

TEST(InGameUiManager, TheBalanceFollowsTheMatchAndTheServicesAreWithdrawnAtTheEnd) {
  PracticeTable table;
  MatchDetails practice;
  practice.gameMode = GameMode::OFFLINE;
  practice.numberOfPlayers = 2;
  table.Open(practice);
  ASSERT_NE(table.manager, nullptr);
  ASSERT_NE(table.ui, nullptr);
  table.manager->UpdateBalanceEvent.Invoke("125.00");
  ASSERT_NE(table.ui->Balance, nullptr);
  EXPECT_EQ(table.ui->Balance->text, "125.00");
  // One object answers for all three contracts, so each lookup must give the same manager.
  EXPECT_EQ(table.app.Service<MatchUi>(), table.ui);
  EXPECT_EQ(table.app.Service<InGameShell>(), table.ui);
  EXPECT_EQ(table.app.Service<ButtonLock>(), table.ui);
  // PracticeTable does not reset its ui and manager pointers when the scene goes, so the checks
  // after this look everything up again instead of using them.
  table.game->LoadScene(GameScenes::MainMenu);
  table.app.RunFrame();
  EXPECT_EQ(InGameUiManager::instance, nullptr);
  // A scene's contracts go with it.
  EXPECT_EQ(table.app.Service<MatchUi>(), nullptr);
  EXPECT_EQ(table.app.Service<InGameShell>(), nullptr);
  EXPECT_EQ(table.app.Service<ButtonLock>(), nullptr);
  EXPECT_EQ(table.app.Service<MatchController>(), nullptr);
}

TEST(InGameUiManager, ComingBackDuringAnOnlineMatchLeavesTheResultScreenAlone) {
  MatchDetails match;
  match.gameMode = GameMode::ONLINE;
  InGameUiFixture f(match);
  // The scene is set by hand, as the fixture does not go through LoadScene here.
  f.game->currentScene = GameScenes::InGame;
  int checks = 0;
  // The counter rises once per resume signal. It goes to 1 on the first return to the app and must
  // stay at 1 on the second, when the winner screen is already open.
  const Subscription watch = f.game->OnServerMatchResumed.Subscribe([&] { ++checks; });
  f.game->OnApplicationPause(false);
  EXPECT_EQ(checks, 1);
  f.ui->ShowWinnerScreen();
  f.app.RunFrame();
  f.game->OnApplicationPause(false);
  EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace ludo
