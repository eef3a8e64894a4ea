#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/GameParts.h"
#include "contracts/MatchSocket.h"
#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "host/BeastSocketIoClient.h"
#include "host/SocketHttpClient.h"
#include "host/ServerSession.h"
#include "host/SideSocketIoClient.h"
#include "menu/MainMenuController.h"
#include "realtime/CheckPreviousGameStatus.h"
#include "realtime/menuSocketController.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "state/PlayerPrefsData.h"
#include "support/DevServer.h"
#include "support/TestApp.h"
#include "TestAccounts.h"

namespace ludo {
namespace {

using nlohmann::json;
using WallClock = std::chrono::steady_clock;

// A paid table of two people: 5.00 each, 9.00 to the winner.
constexpr const char* ROOM = "2p-5";
constexpr int START_PAISE = 10000;
constexpr int ENTRY_PAISE = 500;
constexpr int PRIZE_PAISE = 900;
// The device of every program of this process (TestApp's), which the menu's login refresh names.
constexpr const char* DEVICE = "test-device-id";
// The clients' requests wait on real answers while their clocks run ahead of real time.
constexpr const char* SETTINGS = R"({"webServices":{"timeOutLimitMs":3600000}})";
constexpr double REAL_LIMIT_SECONDS = 180;
constexpr long long CLOCK_STEP_MS = 250;
// The programs' clocks run at most this many times as fast as real time, so that what the servers
// answer in real time still comes within the programs' own waits (a table silent for 20 s is given
// up, for one).
constexpr double CLIENT_SPEED = 4;

// Holds a program's frames back to CLIENT_SPEED times real time.
class Pace {
 public:
  explicit Pace(double clientSeconds) : clientStart(clientSeconds) {}
  void Before(double clientSeconds) const {
    const auto due = realStart + std::chrono::duration<double>((clientSeconds - clientStart) / CLIENT_SPEED);
    if (WallClock::now() < due) std::this_thread::sleep_until(due);
  }

 private:
  WallClock::time_point realStart = WallClock::now();
  double clientStart;
};

// One whole program as a player runs it: real HTTP, the game's connection and the menu's own
// one, its preferences in a store file of its own, which a restarted program opens again.
class Program {
 public:
  Program(const DevServer& server, const Account& account, const std::string& storeFile)
      : app(std::string(LUDO_SOURCE_DIR) + "/assets/templates", storeFile) {
    app.config = server.Config(SETTINGS);
    // The credential file of a real program outlives it; this one is given the session again.
    app.credentials.Set(ServerSession::CREDENTIAL, account.token);
    ServiceRegistry& services = app.world.Services();
    services.Provide<HttpClient>(http);
    services.Provide<SocketIoClient>(socket);
    services.Provide(side);
    app.beforeFrame.push_back([this] { http.Poll(); });
    app.beforeFrame.push_back([this] { socket.Poll(); });
    app.beforeFrame.push_back([this] { sideSocket.Poll(); });
    app.skipIdleFrames = false;
    // The user a signed-in program has kept since its sign-in; a restarted one finds it there.
    PlayerPrefsData prefs(app.store, app.credentials);
    if (prefs.GetPlayerPersonalDetails().record.userId.empty()) {
      PlayerPersonalDetails user;
      user.userId = account.userId;
      user.loginType = LoginType::google;
      user.socialId = account.socialId;
      prefs.SavePlayerPersonalDetails(user);
    }
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
    // Past the splash to the home screen, once the start-up's requests (the login refresh, which
    // renews the session, among them) are answered.
    const WallClock::time_point start = WallClock::now();
    while (!(AtHome() && http.InFlight() == 0) && WallClock::now() - start < std::chrono::seconds(30)) Frame();
  }

  [[nodiscard]] bool AtHome() const {
    const MainMenuController* menu = app.Service<MainMenuController>();
    return menu && menu->IsScreenActive(MainMenuScreens::MainMenu);
  }


  void Frame() {
    pace.Before(app.Now());
    app.RunFrame();
  }
  [[nodiscard]] InGameManager* Manager() const { return app.Service<InGameManager>(); }
  [[nodiscard]] GlobalGameManager* Game() const { return app.Service<GlobalGameManager>(); }
  [[nodiscard]] bool AtTable() const {
    const InGameManager* manager = Manager();
    return manager && manager->IsBoardInitialised();
  }
  [[nodiscard]] bool Moving() const {
    const InGameManager* manager = Manager();
    if (!manager) return false;
    for (PlayerScript* seat : manager->GetAllPlayers())
      if (seat && seat->IsMovingAnyToken()) return true;
    return false;
  }
  [[nodiscard]] std::string TurnOf() const {
    const PlayerScript* current = AtTable() ? Manager()->GetCurrentPlayer() : nullptr;
    return current ? current->playerDetails.userId : std::string();
  }

  // Takes the paid two-seat table, as table selection leaves the match record.
  void SitDown() {
    MatchDetails match;
    match.gameMode = GameMode::ONLINE;
    match.roomId = ROOM;
    match.numberOfPlayers = 2;
    match.entryAmount = "5.00";
    match.winnigAmount = "9.00";
    Game()->SetMatchDetails(match);
    Game()->LoadScene(GameScenes::InGame);
  }

  // Plays the own seat: rolls when the die is offered and taps the first token that may move.
  // Returns whether it rolled.
  bool PlayOwnSeat() {
    PlayerScript* current = AtTable() && !Manager()->IsGameEnded() ? Manager()->GetCurrentPlayer() : nullptr;
    if (!current || !current->IsMe() || Moving()) return false;
    if (DiceScript* dice = current->GetDice(); dice && dice->IsDiceRollAvailable() && !dice->IsDiceAnimationRunning())
      return app.Tap(dice->GetNode().Path());
    for (TokenScript* token : current->GetAllTokens()) {
      if (!token || !token->IsActive()) continue;
      // Board tokens take clicks through the click detector's colliders, not the UI hit test.
      token->OnClickOnToken(false);
      break;
    }
    return false;
  }

  // Every seat's token positions by user, as this program's board shows them.
  [[nodiscard]] json Board() const {
    json board = json::object();
    if (!AtTable()) return board;
    for (PlayerScript* seat : Manager()->GetAllPlayers()) {
      if (!seat || seat->playerDetails.userId.empty()) continue;
      for (TokenScript* token : seat->GetAllTokens()) board[seat->playerDetails.userId].push_back(token->GetCurrentPos());
    }
    return board;
  }

  [[nodiscard]] std::string MenuMessage() const {
    const MainMenuController* menu = app.Service<MainMenuController>();
    Node* screen = menu ? menu->GetScreen(MainMenuScreens::Message) : nullptr;
    Node* desc = screen ? screen->FindDeep("Desc") : nullptr;
    return desc && desc->Get<Text>() ? desc->Get<Text>()->text : std::string();
  }
  bool TapMenuMessage(const std::string& button) {
    const MainMenuController* menu = app.Service<MainMenuController>();
    Node* screen = menu ? menu->GetScreen(MainMenuScreens::Message) : nullptr;
    Node* node = screen ? screen->FindDeep(button) : nullptr;
    return node && app.Tap(node->Path());
  }
  [[nodiscard]] std::string HomeText(const char* name) const {
    const MainMenuController* menu = app.Service<MainMenuController>();
    Node* home = menu ? menu->GetScreen(MainMenuScreens::MainMenu) : nullptr;
    Node* node = home ? home->FindDeep(name) : nullptr;
    return node && node->Get<Text>() ? node->Get<Text>()->text : std::string();
  }

  TestApp& App() { return app; }

 private:
  // The network clients come before the world, which still uses them while it is torn down.
  SocketHttpClient http;
  BeastSocketIoClient socket;
  BeastSocketIoClient sideSocket;
  SideSocketIoClient side{sideSocket};
  TestApp app;
  Pace pace{app.Now()};
};

class ResumeAndCountsIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.StartWithTestClock()) << server.Error();
    storeDir = std::filesystem::path(::testing::TempDir()) / ("resume-" + std::to_string(::getpid()));
    std::filesystem::create_directories(storeDir);
  }
  void TearDown() override { std::filesystem::remove_all(storeDir); }

  // A verified social account with START_PAISE in its main wallet, signed up on this process's device.
  Account SignUp(const std::string& name, const std::string& mobile) {
    return SignUpWithWallet(server, name, mobile, DEVICE, std::to_string(START_PAISE / 100) + ".00");
  }

  // Runs frames of the programs until `done` holds; the tables' clock goes on with them unless it is
  // held, and never while a token moves. False when the real-time limit or the devserver stops it.
  bool RunUntil(const std::vector<Program*>& programs, const std::function<bool()>& done, bool holdClock = false) {
    const WallClock::time_point start = WallClock::now();
    while (!done()) {
      if (std::chrono::duration<double>(WallClock::now() - start).count() > REAL_LIMIT_SECONDS) return false;
      bool moving = false;
      for (Program* program : programs) {
        program->Frame();
        moving = moving || program->Moving();
      }
      if (holdClock || moving) continue;
      tableMs += TestApp::FRAME_SECONDS * 1000;
      if (tableMs - clockMs < CLOCK_STEP_MS) continue;
      if (!server.AdvanceClock(CLOCK_STEP_MS)) return false;
      clockMs += CLOCK_STEP_MS;
    }
    return true;
  }

  [[nodiscard]] std::string StoreFile(const std::string& name) const { return (storeDir / (name + ".db")).string(); }

  DevServer server;
  std::filesystem::path storeDir;
  double tableMs = 0;
  long long clockMs = 0;
};

// The program of `account` in a child process: it starts, takes the paid table and waits there
// without ever playing, until it is killed (or its parent is gone).
pid_t StartProgramToBeKilled(const DevServer& server, const Account& account, const std::string& storeFile) {
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child != 0) return child;
  spdlog::set_level(spdlog::level::warn);
  {
    Program program(server, account, storeFile);
    program.SitDown();
    const WallClock::time_point start = WallClock::now();
    while (::getppid() == parent && WallClock::now() - start < std::chrono::seconds(600)) program.Frame();
  }
  // No exit handlers of the test program run in its copy.
  ::_exit(0);
}

TEST_F(ResumeAndCountsIntegrationTest, AProgramKilledInItsTurnIsOfferedTheTableRejoinsItAndWins) {
  const Account killed = SignUp("Asha", "9876533333");
  const Account other = SignUp("Ravi", "9876544444");
  ASSERT_FALSE(killed.userId.empty());
  ASSERT_FALSE(other.userId.empty());
  const std::string storeFile = StoreFile("asha");

  const pid_t child = StartProgramToBeKilled(server, killed, storeFile);
  ASSERT_GT(child, 0);
  Program ravi(server, other, StoreFile("ravi"));
  ravi.SitDown();
  // Killed during its own turn, once its program has kept the table's id.
  auto storedTable = [&storeFile] {
    KeyValueStore store(storeFile);
    CredentialStore credentials{""};
    return PlayerPrefsData(store, credentials).GetMatchDetails().record.tableId;
  };
  ASSERT_TRUE(RunUntil({&ravi}, [&] {
    ravi.PlayOwnSeat();
    return ravi.TurnOf() == killed.userId && !ravi.Moving();
  })) << "the table never came to the first player's turn";
  const std::string tableId = ravi.Manager()->Match().tableId;
  ASSERT_FALSE(tableId.empty());
  ASSERT_TRUE(RunUntil({&ravi}, [&] { return storedTable() == tableId; }, true));
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(WalletPaise(server, killed.userId), START_PAISE - ENTRY_PAISE) << "the stake stays at the table";

  // Started again, the program offers the table while its turn runs on.
  Program asha(server, killed, storeFile);
  ASSERT_TRUE(RunUntil({&asha, &ravi}, [&] { return asha.MenuMessage() == CheckPreviousGameStatus::OFFER_TEXT; }))
      << "no offer; the menu shows \"" << asha.MenuMessage() << "\"";
  ASSERT_TRUE(asha.TapMenuMessage("Yes"));
  ASSERT_TRUE(RunUntil({&asha, &ravi}, [&] { return !asha.TurnOf().empty(); }));
  // The board takes the server's positions a moment after the turn starts.
  const double synced = asha.App().Now() + asha.Manager()->positionCheckDelay + 0.5;
  ASSERT_TRUE(RunUntil({&asha, &ravi}, [&] { return asha.App().Now() > synced && !asha.Moving() && !ravi.Moving(); }));
  EXPECT_EQ(asha.Manager()->Match().tableId, tableId);
  EXPECT_EQ(asha.Board(), ravi.Board()) << "the board as the server holds it";
  EXPECT_EQ(asha.TurnOf(), killed.userId) << "still in the turn it was killed in";
  EXPECT_EQ(asha.Manager()->Match().winnigAmount, "9") << "the prize, which the restarted record no longer had";

  // It plays on at that table: its rolls reach the other player.
  int rollsSeen = 0;
  Subscription seen = ravi.Manager()->DiceRolled.Subscribe([&](int seat, DiceNumber) {
    const PlayerScript* rolled = ravi.Manager()->GetAllPlayers()[static_cast<std::size_t>(seat)];
    if (rolled && rolled->playerDetails.userId == killed.userId) ++rollsSeen;
  });
  ASSERT_TRUE(RunUntil({&asha, &ravi}, [&] {
    asha.PlayOwnSeat();
    ravi.PlayOwnSeat();
    return rollsSeen >= 2;
  })) << "the rejoined player's rolls never reached the table";

  // The other player leaves; the rejoined one is the winner and is paid.
  ravi.App().Service<MatchSocket>()->LeaveTable();
  ASSERT_TRUE(RunUntil({&asha, &ravi}, [&] { return asha.Manager() && asha.Manager()->IsGameEnded(); }))
      << "the match did not end for the rejoined player";
  const std::vector<std::string> winners = asha.Manager()->Match().winnersList.value_or(std::vector<std::string>{});
  ASSERT_FALSE(winners.empty());
  EXPECT_EQ(winners.front(), killed.userId);
  EXPECT_EQ(WalletPaise(server, killed.userId), START_PAISE - ENTRY_PAISE + PRIZE_PAISE);
  EXPECT_EQ(WalletPaise(server, other.userId), START_PAISE - ENTRY_PAISE);
}

TEST_F(ResumeAndCountsIntegrationTest, TheHomeCountsFollowATableAsItFills) {
  const Account watcher = SignUp("Mira", "9876555555");
  const Account first = SignUp("Kiran", "9876566666");
  const Account second = SignUp("Dev", "9876577777");
  const std::string storeFile = StoreFile("mira");
  Program home(server, watcher, storeFile);
  ASSERT_TRUE(RunUntil({&home}, [&] { return home.HomeText("OnlineCount2") == "Player : 0"; }, true))
      << "the home screen shows \"" << home.HomeText("OnlineCount2") << "\"";
  EXPECT_EQ(home.HomeText("OnlineCount4"), "Player : 0");

  Program kiran(server, first, StoreFile("kiran"));
  Program dev(server, second, StoreFile("dev"));
  kiran.SitDown();
  EXPECT_TRUE(RunUntil({&home, &kiran}, [&] { return home.HomeText("OnlineCount2") == "Player : 1"; }, true))
      << "one player waits at a table";
  dev.SitDown();
  EXPECT_TRUE(RunUntil({&home, &kiran, &dev}, [&] { return home.HomeText("OnlineCount2") == "Player : 2"; }, true))
      << "the table is full";
  EXPECT_EQ(home.HomeText("OnlineCount4"), "Player : 0") << "no timed table is played";
  // The full table starts, and its players still count while they play.
  ASSERT_TRUE(RunUntil({&home, &kiran, &dev}, [&] { return kiran.AtTable() && dev.AtTable(); }));
  const double refreshed = home.App().Now() + menuSocketController::REFRESH_SECONDS + 1;
  ASSERT_TRUE(RunUntil({&home, &kiran, &dev}, [&] { return home.App().Now() > refreshed; }, true));
  EXPECT_EQ(home.HomeText("OnlineCount2"), "Player : 2");
}

}  // namespace
}  // namespace ludo
