#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/MatchState.h"
#include "contracts/MatchUi.h"
#include "engine/AIManager.h"
#include "engine/DiceScript.h"
#include "engine/EngineBehaviours.h"
#include "engine/EngineTemplates.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "realtime/RealtimeBehaviours.h"
#include "runtime/Random.h"
#include "support/TestApp.h"

namespace ludo {

// The game state and the screen manager as the match sees them, recording what it was asked.
class FakeMatchHost : public MatchState, public MatchUi {
 public:
  MatchDetails& GetMatchDetails() override { return match; }
  void SetMatchDetails(const MatchDetails& details) override {
    ++saves;
    if (&details != &match) match = details;
  }
  [[nodiscard]] std::string UserId() const override { return "me"; }
  [[nodiscard]] std::string MobileNumber() const override { return "9876543210"; }
  [[nodiscard]] bool IsTimerGame() const override { return timerGame; }
  [[nodiscard]] std::vector<std::string> PlayersName() const override { return {"Asha", "Ravi", "Meena", "Kiran"}; }
  [[nodiscard]] bool ServerDice() const override { return serverDice; }
  void LoadMainMenu(int screen) override { menuScreens.push_back(screen); }

  [[nodiscard]] bool CanClickOnToken() const override { return tokensTappable; }
  void ShowWinnerScreen() override { ++winnerScreens; }
  [[nodiscard]] bool IsWinnerScreenOpen() const override { return winnerScreens > 0; }
  void ToggleLeaveRoomButton(bool show) override { leaveRoomShown = show; }
  void RemoveBoardCover(double) override {}
  void ShowLoadingScreen() override {}
  void HideSharedDiceGlow() override {}
  void PlaySound(std::string_view name) override { sounds.emplace_back(name); }

  MatchDetails match;
  bool timerGame = false;
  bool serverDice = false;
  bool tokensTappable = true;
  int saves = 0;
  int winnerScreens = 0;
  bool leaveRoomShown = false;
  std::vector<int> menuScreens;
  std::vector<std::string> sounds;
};

// A built in-game scene for the given mode and player count, run up to the first turn.
struct MatchFixture {
  TestApp app;
  FakeMatchHost host;
  Random random{7};
  InGameManager* manager = nullptr;

  // `addPictures` registers further pictures before the seats are set up, for seats that look them up.
  explicit MatchFixture(GameMode mode = GameMode::LOCAL_PLAYER, int players = 4, bool quick = false, bool timer = false,
                        const std::function<void(Resources&)>& addPictures = {}) {
    RegisterEngineTemplates(app.templates);
    RegisterEngineBehaviours(app.registry);
    // The scene names the game-server controller too; in a device mode it removes itself.
    RegisterRealtimeBehaviours(app.registry);
    RegisterEngineResources(app.resources);
    if (addPictures) addPictures(app.resources);
    host.match.gameMode = mode;
    host.match.numberOfPlayers = players;
    host.match.isQuickMode = quick;
    host.timerGame = timer;
    app.world.Services().Provide<MatchState>(host);
    app.world.Services().Provide<MatchUi>(host);
    app.world.Services().Provide(random);
    app.world.Instantiate("InGame", app.world.SceneRoot());
    manager = app.Service<InGameManager>();
    app.RunFor(0.1);
  }

  [[nodiscard]] PlayerScript& Seat(int index) const { return *manager->GetAllPlayers()[static_cast<std::size_t>(index)]; }
  [[nodiscard]] TokenScript& Token(int seat, int id) const { return *Seat(seat).GetAllTokens()[static_cast<std::size_t>(id)]; }
  [[nodiscard]] int CurrentSeat() const { return manager->SeatIndexOf(manager->GetCurrentPlayer()); }

  // Hands a roll to the seat as the end of its die animation would.
  void Roll(int seat, DiceNumber number) { Seat(seat).OnDiceNumberFound(number); }
  // Runs until no token of any seat moves (and the regrouping after it has run).
  void Settle() {
    app.RunUntil([this] {
      for (PlayerScript* s : manager->GetAllPlayers())
        if (s && s->IsMovingAnyToken()) return false;
      return true;
    }, 30);
    app.RunFor(0.5);
  }
};

}  // namespace ludo
