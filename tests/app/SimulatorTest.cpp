/*
 * Plays whole matches by computer and checks their totals, first through MatchSimulator itself and
 * then through the built program's sim command, judged by its exit status and the JSON it prints.
 * Summaries are compared without the real time they took, so one seed must repeat exactly and
 * another must differ.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/MatchSimulator.h"

namespace ludo {
namespace {

// The real time changes from run to run even when the play is identical, so it is removed before
// comparing.
nlohmann::json WithoutRealTime(const std::string& text) {
  nlohmann::json json = nlohmann::json::parse(text);
  json.erase("realSeconds");
  return json;
}

TEST(MatchSimulator, FinishesEveryMatchAndRepeatsItselfForOneSeed) {
  struct Case {
    int players;
    GameMode mode;
  };
  for (const Case c : {Case{4, GameMode::OFFLINE}, Case{2, GameMode::OFFLINE}, Case{3, GameMode::LOCAL_PLAYER}}) {
    MatchSimulator::Options options;
    options.players = c.players;
    options.matches = 6;
    options.seed = 11;
    options.mode = c.mode;
    const auto first = MatchSimulator(options).Run();
    EXPECT_EQ(first.matchesPlayed, 6) << c.players;
    EXPECT_EQ(first.stalledMatches, 0) << c.players;
    int wins = 0;
    for (int w : first.winnersBySeat) wins += w;
    // Each match adds one win to one seat, so six matches give six wins in all.
    EXPECT_EQ(wins, 6);
    if (c.players == 2) {
      EXPECT_EQ(first.winnersBySeat[1] + first.winnersBySeat[3], 0) << "two players sit on seats 0 and 2";
    }
    EXPECT_GT(first.captures, 0);
    EXPECT_GT(first.rolls, first.turns / 2);
    // If a share s of rolls are sixes, and a six has chance 0.3 except after a six, then s = 0.3 *
    // (1 - s), about 0.23. The bounds leave 0.05 on each side.
    const double sixRate = static_cast<double>(first.sixes) / static_cast<double>(first.rolls);
    EXPECT_GT(sixRate, 0.18);
    EXPECT_LT(sixRate, 0.28) << "a six never follows a six, so the rate stays near 0.3 / 1.3";
    const auto second = MatchSimulator(options).Run();
    EXPECT_EQ(WithoutRealTime(first.ToJson(options)), WithoutRealTime(second.ToJson(options)));
    options.seed = 12;
    // Both summaries are written with the options of seed 12, so a difference must come from the
    // play and not from a printed seed.
    EXPECT_NE(WithoutRealTime(first.ToJson(options)), WithoutRealTime(MatchSimulator(options).Run().ToJson(options)));
  }
}

TEST(MatchSimulator, RejectsUnusableOptions) {
  MatchSimulator::Options options;
  EXPECT_EQ(MatchSimulator::Validate(options), "");
  for (int players : {1, 5}) {
    options.players = players;
    EXPECT_NE(MatchSimulator::Validate(options), "");
  }
  // Each bad value is put right before the next is tried, so only one fault is tested at a time.
  options.players = 4;
  options.matches = 0;
  EXPECT_NE(MatchSimulator::Validate(options), "");
  options.matches = 1;
  options.mode = GameMode::ONLINE;
  EXPECT_NE(MatchSimulator::Validate(options), "");
}

struct ProcessResult {
  int status;
  std::string out;
};

ProcessResult RunBinary(const std::string& arguments) {
  const std::string command = std::string(LUDO_BINARY) + " " + arguments + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  // release() gives up the pointer, so the pipe is closed once, here, where the exit status can be
  // read.
  const int raw = pclose(pipe.release());
  // A program ended by a signal gives -1, which cannot be mistaken for the 0 or 2 expected below.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

TEST(SimCommand, PlaysTwoHundredMatchesWithoutAStallAndRefusesBadArguments) {
  const ProcessResult run = RunBinary("sim --players 4 --matches 200 --seed 1");
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json summary = nlohmann::json::parse(run.out);
  EXPECT_EQ(summary["matches"], 200);
  EXPECT_EQ(summary["stalled"], 0);
  EXPECT_GT(summary["simulatedSeconds"].get<double>(), summary["realSeconds"].get<double>());
  for (const char* bad : {"sim --players 5 --matches 2 --seed 1", "sim --players two --matches 2 --seed 1",
                          "sim --players 4 --seed 1", "sim --players 4 --matches 2 --seed 1 --mode online"})
    EXPECT_EQ(RunBinary(bad).status, 2) << bad;
}

}  // namespace
}  // namespace ludo
