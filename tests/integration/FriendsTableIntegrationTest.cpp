#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/GameParts.h"
#include "contracts/InGameShell.h"
#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "host/BeastSocketIoClient.h"
#include "host/SocketHttpClient.h"
#include "host/ServerSession.h"
#include "ingame_screens/PlayWithFriendsModeManager.h"
#include "realtime/SocketController.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/DevServer.h"
#include "support/TestApp.h"
#include "TestAccounts.h"

namespace ludo {
namespace {

using json = nlohmann::json;
using WallClock = std::chrono::steady_clock;

// The friends' fee at two seats, and what the winner takes (five per cent stays with the house).
constexpr int ENTRY_PAISE = 1000;
constexpr int PRIZE_PAISE = 1900;
// The clients' clocks run as fast as the devserver's fast timers, so the table keeps its pace.
constexpr double SPEED = DevServer::FAST_TIMER_SPEED;
constexpr double REAL_LIMIT_SECONDS = 240;
// The clients' requests wait on real answers while their clocks run ahead of real time.
constexpr const char* SETTINGS = R"({"webServices":{"timeOutLimitMs":3600000}})";

// An account and the name it signed up with.
struct Friend : Account {
  std::string name;
};

// One whole program signed in as the account, on the real HTTP and Socket.IO clients, that goes
// to a friends' table through its screens as a player would and plays its own seat there: it
// rolls when its die is offered and moves the first token it may move.
class FriendsClient {
 public:
  FriendsClient(const DevServer& server, const Friend& account) : userId(account.userId), name(account.name) {
    StartSignedIn(app, server, SETTINGS, account, http, socket);
  }

  // Loads the friends' table: the creator's room or the code entry, or with `openTables` the
  // list of open tables, as the menu opens them.
  bool Enter(bool creator, bool openTables = false) {
    GlobalGameManager* game = Game();
    if (!game) return false;
    PlayerPersonalDetails& user = game->GetPlayerPersonalDetails();
    user.userId = userId;
    user.userName = name;
    user.coins = "100";
    MatchDetails match;
    match.gameMode = GameMode::PlAY_WITH_FRIENDS;
    match.isRoomCreator = creator;
    match.roomId = "friends";
    match.numberOfPlayers = 2;
    match.entryAmount = "10.00";
    match.winnigAmount = "19.00";
    game->SetMatchDetails(match);
    game->Request_show_window = openTables;
    game->LoadScene(GameScenes::InGame);
    return true;
  }

  void Frame() {
    app.RunFrame();
    PlayOwnSeat();
  }
  [[nodiscard]] double Seconds() const { return app.Now(); }

  [[nodiscard]] GlobalGameManager* Game() const { return app.Service<GlobalGameManager>(); }
  [[nodiscard]] InGameManager* Manager() const { return app.Service<InGameManager>(); }
  [[nodiscard]] InGameShell* Ui() const { return app.Service<InGameShell>(); }
  [[nodiscard]] PlayWithFriendsModeManager* Friends() const { return app.Service<PlayWithFriendsModeManager>(); }
  [[nodiscard]] bool Open(InGameScreens screen) const { return Ui() && Ui()->IsScreenActive(screen); }
  [[nodiscard]] bool Running() const {
    const SocketController* socketController = app.Service<SocketController>();
    return socketController && socketController->GetSocketState() == SocketState::Game_Running;
  }
  [[nodiscard]] bool Ended() const { return Manager() && Manager()->IsGameEnded(); }
  [[nodiscard]] std::string Winner() const {
    InGameManager* manager = Manager();
    const auto winners = manager ? manager->Match().winnersList.value_or(std::vector<std::string>{}) : std::vector<std::string>{};
    return winners.empty() ? std::string() : winners.front();
  }
  [[nodiscard]] std::string TextOf(InGameScreens screen, const std::string& child) const {
    Node* node = Ui() ? Ui()->GetScreen(screen) : nullptr;
    Node* text = node ? node->Find(child) : nullptr;
    return text && text->Get<Text>() ? text->Get<Text>()->text : std::string();
  }
  // Taps a control of an open screen; false when it is not there or something covers it.
  bool Tap(InGameScreens screen, const std::string& child) {
    Node* node = Ui() ? Ui()->GetScreen(screen) : nullptr;
    return node && node->Find(child) && app.Tap(node->Path() + "/" + child);
  }

  const std::string userId;
  const std::string name;

 private:
  void PlayOwnSeat() {
    InGameManager* manager = Manager();
    if (!manager || !manager->IsBoardInitialised() || manager->IsGameEnded() || !Running()) return;
    PlayerScript* current = manager->GetCurrentPlayer();
    if (!current || !current->IsMe()) return;
    if (DiceScript* dice = current->GetDice(); dice && dice->IsDiceRollAvailable() && !dice->IsDiceAnimationRunning()) {
      app.Tap(dice->GetNode().Path());
      return;
    }
    for (TokenScript* token : current->GetAllTokens())
      if (token && token->IsActive()) return token->OnClickOnToken(false);
  }

  // The network clients come before the world, which still uses them while it is torn down.
  SocketHttpClient http;
  BeastSocketIoClient socket;
  TestApp app;
};

class FriendsTableIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start(true)) << server.Error(); }

  Friend Player(const std::string& name, const std::string& mobile) { return {SignUpWithWallet(server, name, mobile), name}; }
  int Balance(const std::string& userId) { return WalletPaise(server, userId); }

  // Runs the clients' frames, their clocks SPEED times real time, until `done`; false when the
  // real time limit passes first.
  bool RunUntil(const std::vector<FriendsClient*>& clients, const std::function<bool()>& done) {
    const WallClock::time_point start = WallClock::now();
    const double origin = clients.front()->Seconds();
    while (!done()) {
      const double real = std::chrono::duration<double>(WallClock::now() - start).count();
      if (real > REAL_LIMIT_SECONDS) return false;
      if (clients.front()->Seconds() - origin > real * SPEED) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      for (FriendsClient* client : clients) client->Frame();
    }
    return true;
  }

  // Frames enough to let a tap's button lock lapse.
  void Settle(const std::vector<FriendsClient*>& clients) {
    const double until = clients.front()->Seconds() + 0.7;
    RunUntil(clients, [&] { return clients.front()->Seconds() >= until; });
  }

  // Types the code on the keypad of the code entry, then submits it.
  void TypeCode(FriendsClient& client, const std::vector<FriendsClient*>& clients, const std::string& code) {
    for (char digit : code) {
      EXPECT_TRUE(client.Tap(InGameScreens::PlayWithFriends, std::string("JoinRoom/Keypad/") + digit)) << digit;
      for (int i = 0; i < 3; ++i) client.Frame();
    }
    ASSERT_TRUE(client.Tap(InGameScreens::PlayWithFriends, "JoinRoom/Buttons/submit_room_code"));
    Settle(clients);
  }

  DevServer server;
};

TEST_F(FriendsTableIntegrationTest, AFriendJoinsByTheCodeAndTheMatchIsPlayedToAPaidWinner) {
  const Friend asha = Player("Asha", "9876511111");
  const Friend ravi = Player("Ravi", "9876522222");
  FriendsClient a(server, asha);
  FriendsClient b(server, ravi);
  const std::vector<FriendsClient*> both{&a, &b};
  ASSERT_TRUE(RunUntil(both, [&] { return a.Game() && b.Game() && a.Game()->GetSceneName() == GameScenes::MainMenu; }));
  Settle(both);

  ASSERT_TRUE(a.Enter(true));
  ASSERT_TRUE(RunUntil(both, [&] { return a.Friends() && a.Friends()->GetActiveScreen() == PlayWithFriendsScreens::RoomCode && !a.Game()->roomCode.empty(); }))
      << "the creator got no code";
  const std::string code = a.Game()->roomCode;
  EXPECT_EQ(code.size(), 10u);
  EXPECT_EQ(a.TextOf(InGameScreens::PlayWithFriends, "RoomCode/RoomCode/Text"), code);
  Settle(both);
  ASSERT_TRUE(a.Tap(InGameScreens::PlayWithFriends, "RoomCode/Buttons/play_room_code"));

  ASSERT_TRUE(b.Enter(false));
  ASSERT_TRUE(RunUntil(both, [&] { return b.Friends() && !b.Open(InGameScreens::LoadingScreen); })) << "no code entry";
  Settle(both);
  TypeCode(b, both, code);
  ASSERT_TRUE(RunUntil(both, [&] { return b.Friends() && b.Friends()->GetActiveScreen() == PlayWithFriendsScreens::RoomDetails; }))
      << "the joiner never saw the table";
  EXPECT_EQ(b.TextOf(InGameScreens::PlayWithFriends, "RoomDetails/Winning/Text"), "19.00") << "the prize the server pays";
  ASSERT_TRUE(b.Tap(InGameScreens::PlayWithFriends, "RoomDetails/Buttons/play_details"));

  ASSERT_TRUE(RunUntil(both, [&] { return a.Running() && b.Running(); })) << "the match never started";
  EXPECT_FALSE(a.Open(InGameScreens::SearchingScreen));
  EXPECT_EQ(Balance(asha.userId), 10000 - ENTRY_PAISE);
  EXPECT_EQ(Balance(ravi.userId), 10000 - ENTRY_PAISE);

  ASSERT_TRUE(RunUntil(both, [&] { return a.Ended() && b.Ended(); })) << "no winner within the time limit";
  const std::string winner = a.Winner();
  ASSERT_FALSE(winner.empty());
  EXPECT_EQ(winner, b.Winner());
  for (const Friend& account : {asha, ravi})
    EXPECT_EQ(Balance(account.userId), 10000 - ENTRY_PAISE + (account.userId == winner ? PRIZE_PAISE : 0)) << account.name;
}

TEST_F(FriendsTableIntegrationTest, AskingToJoinAnOpenTableIsRejectedOrAcceptedByItsPlayer) {
  const Friend asha = Player("Asha", "9876533333");
  const Friend mira = Player("Mira", "9876544444");
  const Friend ravi = Player("Ravi", "9876555555");
  FriendsClient a(server, asha);
  FriendsClient c(server, mira);
  FriendsClient b(server, ravi);
  const std::vector<FriendsClient*> all{&a, &b, &c};
  ASSERT_TRUE(RunUntil(all, [&] { return a.Game() && b.Game() && c.Game() && a.Game()->GetSceneName() == GameScenes::MainMenu; }));
  Settle(all);
  ASSERT_TRUE(a.Enter(true));
  ASSERT_TRUE(RunUntil(all, [&] { return a.Friends() && !a.Game()->roomCode.empty(); }));
  Settle(all);
  ASSERT_TRUE(a.Tap(InGameScreens::PlayWithFriends, "RoomCode/Buttons/play_room_code"));
  ASSERT_TRUE(RunUntil(all, [&] { return a.Open(InGameScreens::SearchingScreen); }));
  Settle(all);

  // Each asks from the list of open tables, where Asha's table is the one row.
  const auto ask = [&](FriendsClient& asker) {
    ASSERT_TRUE(asker.Enter(false, true));
    ASSERT_TRUE(RunUntil(all, [&] { return asker.Open(InGameScreens::pending) && !asker.Open(InGameScreens::LoadingScreen); }))
        << asker.name << " saw no open tables";
    Settle(all);
    EXPECT_EQ(asker.TextOf(InGameScreens::pending, "List/Content/Row0/no"), "Asha");
    ASSERT_TRUE(asker.Tap(InGameScreens::pending, "List/Content/Row0/Button"));
    ASSERT_TRUE(RunUntil(all, [&] { return a.Open(InGameScreens::JoinRequest_msg); })) << "Asha was never asked";
    EXPECT_EQ(a.TextOf(InGameScreens::JoinRequest_msg, "Desc"), asker.name + " want to join your table");
  };

  ask(c);
  ASSERT_TRUE(a.Tap(InGameScreens::JoinRequest_msg, "Dual/No"));
  ASSERT_TRUE(RunUntil(all, [&] { return c.Open(InGameScreens::Message); })) << "Mira was never told";
  EXPECT_EQ(c.TextOf(InGameScreens::Message, "Desc"), "Your request to join was declined");
  EXPECT_FALSE(c.Running());
  Settle(all);

  ask(b);
  ASSERT_TRUE(a.Tap(InGameScreens::JoinRequest_msg, "Dual/Yes"));
  ASSERT_TRUE(RunUntil(all, [&] { return b.Friends() && b.Friends()->GetActiveScreen() == PlayWithFriendsScreens::RoomDetails; }))
      << "the approval never led Ravi to the table";
  EXPECT_EQ(b.Game()->roomCode, a.Game()->roomCode) << "the approval gives the code";
  Settle(all);
  ASSERT_TRUE(b.Tap(InGameScreens::PlayWithFriends, "RoomDetails/Buttons/play_details"));
  ASSERT_TRUE(RunUntil(all, [&] { return a.Running() && b.Running(); })) << "Ravi was never seated";
  EXPECT_FALSE(c.Running());
  EXPECT_EQ(Balance(mira.userId), 10000) << "a declined request costs nothing";
}

}  // namespace
}  // namespace ludo
