/*
 * Plays whole matches without a window and gathers their statistics. Run builds the templates,
 * behaviours, resources and store once, lends them to a fresh Match per game and adds each outcome
 * to one Summary. A Match owns a manual clock and a world; Play moves the clock, runs a frame,
 * checks whether the winner screen was shown and then lets DriveLocalSeats tap for seats that wait
 * for a person. SimHost stands in for the game state and the screens, and its winner flag is what
 * ends a match. Run does not check its options, so Validate has to be called first.
 */
#include "app/MatchSimulator.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <vector>

#include "contracts/MatchController.h"
#include "contracts/MatchState.h"
#include "contracts/MatchUi.h"
#include "engine/DiceScript.h"
#include "engine/EngineBehaviours.h"
#include "engine/EngineTemplates.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "host/KeyValueStore.h"
#include "realtime/RealtimeBehaviours.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Clock.h"
#include "runtime/Random.h"
#include "runtime/Resources.h"
#include "runtime/TemplateLibrary.h"
#include "runtime/World.h"

namespace ludo {
namespace {

constexpr const char* SIM_USER_ID = "sim-user";
// How long a simulated person takes to tap the die or a token.
constexpr double MIN_THINK_SECONDS = 0.3;
constexpr double MAX_THINK_SECONDS = 1.0;

// The game state and the in-game screens as far as a headless match needs them.
class SimHost final : public MatchState, public MatchUi {
 public:
  // Owns the match details for the whole game; GetMatchDetails hands out a reference to this copy,
  // so changes made through it are seen here.
  explicit SimHost(MatchDetails details) : match(std::move(details)) {}

  MatchDetails& GetMatchDetails() override { return match; }
  void SetMatchDetails(const MatchDetails& details) override {
    // A caller may hand back the very object it got from GetMatchDetails, in which case there is
    // nothing to copy.
    if (&details != &match) match = details;
  }
  [[nodiscard]] std::string UserId() const override { return SIM_USER_ID; }
  [[nodiscard]] std::string MobileNumber() const override { return "9800000000"; }
  [[nodiscard]] bool IsTimerGame() const override { return false; }
  [[nodiscard]] std::vector<std::string> PlayersName() const override { return {"Player 1", "Player 2", "Player 3", "Player 4"}; }
  void LoadMainMenu(int) override {}

  // Tokens stop taking taps as soon as the result has been shown.
  [[nodiscard]] bool CanClickOnToken() const override { return !winnerShown; }
  void ShowWinnerScreen() override {
    // The flag is set before StopGame runs, so whatever that call triggers already sees the winner
    // screen as open. Play reads the same flag after the frame.
    winnerShown = true;
    // The result screen ends play when it opens.
    if (controller) controller->StopGame();
  }
  [[nodiscard]] bool IsWinnerScreenOpen() const override { return winnerShown; }
  void ToggleLeaveRoomButton(bool) override {}
  void RemoveBoardCover(double) override {}
  void ShowLoadingScreen() override {}
  void HideSharedDiceGlow() override {}
  void PlaySound(std::string_view soundName) override {
    // Captures are counted by their sound: the name must match the one the engine plays, or the
    // count stays at zero.
    if (soundName == "TokenKill") ++captures;
  }

  MatchDetails match;
  // Null until Play has found the manager, hence the check in ShowWinnerScreen.
  MatchController* controller = nullptr;
  bool winnerShown = false;
  long long captures = 0;
};

}  // namespace

// One match in a world of its own, so that nothing of one match leaks into the next.
class MatchSimulator::Match {
 public:
  // The world gets references to the clock, the random source and this host, so all three are
  // declared before it. The game's services and the simulated taps draw from the same random
  // sequence, so one more or one fewer draw anywhere changes the rest of the match.
  Match(const Options& options, std::uint32_t seed, TemplateLibrary& templates, BehaviourRegistry& registry,
        Resources& resources, KeyValueStore& store)
      : random(seed),
        host(MakeDetails(options)),
        frame(SecondsToMicros(options.frameSeconds)),
        limit(SecondsToMicros(options.matchTimeLimitSeconds)),
        world(clock, templates, registry, resources) {
    ServiceRegistry& services = world.Services();
    services.Provide(store);
    services.Provide(random);
    services.Provide<MatchState>(host);
    services.Provide<MatchUi>(host);
  }

  // Plays to the result; false when the match stalled or ran past the time limit.
  bool Play(Summary& summary) {
    if (!world.Instantiate("InGame", world.SceneRoot())) return false;
    InGameManager* found = world.Services().Find<InGameManager>();
    if (!found) return false;
    InGameManager& manager = *found;
    host.controller = &manager;
    // A turn is a seat's time at the table; its extra rolls belong to the same turn.
    const Subscription turns = manager.TurnStarted.Subscribe([&summary, last = -1](int seat) mutable {
      if (seat != last) ++summary.turns;
      last = seat;
    });
    const Subscription rolls = manager.DiceRolled.Subscribe([&summary](int, DiceNumber number) {
      ++summary.rolls;
      if (number == DiceNumber::SIX) ++summary.sixes;
    });
    bool finished = false;
    // Time moves by at least one frame and jumps over idle stretches. With a frame of 16,667
    // microseconds at time 0, a wake due at 500,000 sets the clock straight to 500,000, while one
    // due at 5,000 is served at 16,667.
    while (clock.Now() < limit) {
      Micros next = clock.Now() + frame;
      const Micros wake = world.NextWakeTime();
      // With no wake scheduled nothing could happen any more, so the match counts as stalled. This
      // test has to come before the jump, or the clock would be set to NEVER.
      if (wake == Scheduler::NEVER) break;
      if (wake > next) next = wake;
      clock.Set(next);
      world.Frame();
      if (host.winnerShown) {
        finished = true;
        break;
      }
      DriveLocalSeats(manager);
    }
    // Captures and simulated time are added for stalled matches too, as turns and rolls already
    // were by the subscriptions.
    summary.captures += host.captures;
    summary.simulatedSeconds += MicrosToSeconds(clock.Now());
    // Only the first entry of the winners list scores. A finished match whose list is missing or
    // empty adds to no seat, so the seat counts can sum to less than the matches played.
    if (finished && host.match.winnersList && !host.match.winnersList->empty())
      if (PlayerScript* winner = manager.GetPlayerObject(host.match.winnersList->front()))
        ++summary.winnersBySeat[static_cast<std::size_t>(manager.SeatIndexOf(winner))];
    return finished;
  }

 private:
  static MatchDetails MakeDetails(const Options& options) {
    MatchDetails details;
    details.gameMode = options.mode;
    details.numberOfPlayers = options.players;
    return details;
  }

  // Seats of the person at the device wait for taps: a roll when the die is offered, a choice
  // when several tokens are marked. Both come after a short, seeded thinking time.
  void DriveLocalSeats(InGameManager& manager) {
    // Runs after every frame, so this flag keeps a second tap from being scheduled while one is
    // still being thought about.
    if (actionPending) return;
    PlayerScript* seat = manager.GetCurrentPlayer();
    if (!seat || !seat->IsMe() || manager.IsGameEnded()) return;
    DiceScript* dice = seat->GetDice();
    const bool wantsRoll = dice && dice->IsDiceRollAvailable();
    // A single marked token is not tapped from here; only a real choice between two or more is.
    const bool wantsToken = !wantsRoll && !seat->IsMovingAnyToken() && MarkedTokens(*seat).size() > 1;
    if (!wantsRoll && !wantsToken) return;
    actionPending = true;
    // The tap runs on simulated time, later than this check. The die or the marks may have changed
    // by then, so the callback looks at both again before it acts.
    world.GetScheduler().Invoke(this, random.Uniform(MIN_THINK_SECONDS, MAX_THINK_SECONDS), [this, seat, wantsRoll] {
      // Cleared first, so that the seat can be served again even when the tap turns out to have
      // nothing to do.
      actionPending = false;
      if (wantsRoll) {
        if (seat->GetDice() && seat->GetDice()->IsDiceRollAvailable()) seat->GetDice()->OnClickOnDice(false, false, DiceNumber::ONE);
        return;
      }
      const std::vector<TokenScript*> marked = MarkedTokens(*seat);
      if (!marked.empty()) marked[static_cast<std::size_t>(random.Range(0, static_cast<int>(marked.size()) - 1))]->OnClickOnToken(false);
    });
  }

  static std::vector<TokenScript*> MarkedTokens(const PlayerScript& seat) {
    std::vector<TokenScript*> marked;
    for (TokenScript* token : seat.GetAllTokens())
      if (token && token->IsActive()) marked.push_back(token);
    return marked;
  }

  ManualClock clock;
  Random random;
  SimHost host;
  Micros frame;
  Micros limit;
  bool actionPending = false;
  // Last, so that the scene goes before the services it was given.
  World world;
};

// Reports only the first problem it finds, in the order players, matches, mode, times.
std::string MatchSimulator::Validate(const Options& options) {
  if (options.players < 2 || options.players > 4) return "--players must be 2, 3 or 4";
  if (options.matches < 1) return "--matches must be at least 1";
  if (!IsDeviceMode(options.mode)) return "--mode must be offline or local";
  // Written as "not greater than zero" so that NaN is refused as well; a plain "less than or
  // equal" test would let it through.
  if (!(options.frameSeconds > 0) || !(options.matchTimeLimitSeconds > 0)) return "frame length and time limit must be positive";
  return "";
}

MatchSimulator::MatchSimulator(Options simOptions) : options(simOptions) {}

MatchSimulator::Summary MatchSimulator::Run() {
  Summary summary;
  const auto started = std::chrono::steady_clock::now();
  TemplateLibrary templates;
  RegisterEngineTemplates(templates);
  // The simulator plays the board only: no in-game screens, pop-ups or result screen.
  templates.Add("InGameUi", "{}");
  BehaviourRegistry registry;
  RegisterEngineBehaviours(registry);
  RegisterRealtimeBehaviours(registry);
  Resources resources;
  RegisterEngineResources(resources);
  KeyValueStore store(":memory:");
  for (int m = 0; m < options.matches; ++m) {
    // Each match gets its own seed, so any one can be repeated. Starting from seed 1 the matches
    // use 1, 7920, 15839 and so on, wrapping round as unsigned numbers do.
    Match match(options, options.seed + static_cast<std::uint32_t>(m) * 7919u, templates, registry, resources, store);
    if (match.Play(summary)) {
      ++summary.matchesPlayed;
    } else {
      // Also counts a match whose scene or manager could not be set up, since Play returns false
      // for that too.
      ++summary.stalledMatches;
    }
  }
  summary.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return summary;
}

std::string MatchSimulator::Summary::ToJson(const Options& options) const {
  const int played = matchesPlayed + stalledMatches;
  // Divides by finished and stalled matches together, because the totals hold both: 400 turns over
  // 3 finished and 1 stalled match average 100. No matches give 0 rather than a division by zero.
  const auto average = [played](long long total) { return played > 0 ? static_cast<double>(total) / played : 0.0; };
  // The ordered kind keeps the members in the order they are added here instead of sorting them by
  // name.
  nlohmann::ordered_json out;
  out["matches"] = matchesPlayed;
  out["stalled"] = stalledMatches;
  out["players"] = options.players;
  out["mode"] = options.mode == GameMode::LOCAL_PLAYER ? "local" : "offline";
  out["seed"] = options.seed;
  out["winnersBySeat"] = winnersBySeat;
  out["averageTurns"] = average(turns);
  out["averageRolls"] = average(rolls);
  out["sixRate"] = rolls > 0 ? static_cast<double>(sixes) / static_cast<double>(rolls) : 0.0;
  out["captures"] = captures;
  out["simulatedSeconds"] = simulatedSeconds;
  out["realSeconds"] = realSeconds;
  return out.dump();
}

}  // namespace ludo
