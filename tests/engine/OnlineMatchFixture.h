#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MatchFixture.h"
#include "RecordingMatchSocket.h"
#include "contracts/MatchMakingScreen.h"
#include "runtime/Text.h"

namespace ludo {

class RecordingMatchMaking : public MatchMakingScreen {
 public:
  void OnPlayerDataFound(const std::string&) override { ++reports; }
  void SetMessage(std::string_view message) override { messages.emplace_back(message); }
  void SetRemainingTime(std::string_view remainingTime) override { times.emplace_back(remainingTime); }
  void Close() override { closed = true; }

  int reports = 0;
  std::vector<std::string> messages;
  std::vector<std::string> times;
  bool closed = false;
};

// An in-game scene of a server mode waiting for the game server, with the client and the
// matchmaking screen replaced by recording doubles. The local user is "me".
struct OnlineMatchFixture {
  using json = nlohmann::json;

  TestApp app;
  FakeMatchHost host;
  Random random{7};
  RecordingMatchSocket socket;
  RecordingMatchMaking matchMaking;
  InGameManager* manager = nullptr;

  // `serverDice`: the servers' settings say that the server rolls.
  explicit OnlineMatchFixture(GameMode mode = GameMode::ONLINE, int players = 4, bool serverDice = false) {
    RegisterEngineTemplates(app.templates);
    RegisterEngineBehaviours(app.registry);
    // The recording socket stands in for the scene's game-server controller, so the controller's
    // place in the scene gets a behaviour that does nothing.
    app.registry.Register("SocketController", [](Node& node) -> Behaviour& { return node.Add<Behaviour>(); });
    RegisterEngineResources(app.resources);
    host.match.gameMode = mode;
    host.match.numberOfPlayers = players;
    host.serverDice = serverDice;
    ServiceRegistry& services = app.world.Services();
    services.Provide<MatchState>(host);
    services.Provide<MatchUi>(host);
    services.Provide(random);
    services.Provide<MatchSocket>(socket);
    services.Provide<MatchMakingScreen>(matchMaking);
    app.world.Instantiate("InGame", app.world.SceneRoot());
    manager = app.Service<InGameManager>();
    app.RunFor(0.1);
  }

  // One "playerObject" entry: active, three lives, all tokens in the yard.
  static json Entry(const std::string& userId, bool isturn = false) {
    json tokens = json::array();
    for (int t = 0; t < 4; ++t) tokens.push_back({{"tokenIndex", t}, {"position", 0}});
    return {{"userId", userId}, {"userName", "Name " + userId}, {"image", ""},     {"totalLifes", 3},
            {"Score", "0"},     {"isOneKill", 0},            {"status", "Active"}, {"isturn", isturn},
            {"isWin", false},   {"fourToken", tokens},       {"randomBooster", 0}, {"choiseBooster", 0}};
  }
  // The four players in seat order, "me" first; `turn` names whose turn it is.
  static json Table(const std::string& turn = "me") {
    json entries = json::array();
    for (const char* id : {"me", "p2", "p3", "p4"}) entries.push_back(Entry(id, turn == id));
    entries[0]["isStart"] = true;
    entries[0]["tableId"] = "T1";
    return entries;
  }
  // The argument list of an event with the one argument.
  static std::string Event(const json& argument) { return json::array({argument}).dump(); }

  void Start(const json& table = Table()) {
    manager->OnPlayerDataFound(Event(table));
    app.RunFor(1.0);
  }

  [[nodiscard]] PlayerScript& Seat(int index) const { return *manager->GetAllPlayers()[static_cast<std::size_t>(index)]; }
  [[nodiscard]] TokenScript& Token(int seat, int id) const { return *Seat(seat).GetAllTokens()[static_cast<std::size_t>(id)]; }
  [[nodiscard]] int CurrentSeat() const { return manager->SeatIndexOf(manager->GetCurrentPlayer()); }
  [[nodiscard]] std::vector<int> Positions(int seat) const {
    std::vector<int> positions;
    for (int t = 0; t < 4; ++t) positions.push_back(Token(seat, t).GetCurrentPos());
    return positions;
  }
};

}  // namespace ludo
