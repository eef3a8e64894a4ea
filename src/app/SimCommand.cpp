/*
 * Ties the command line to the match simulator: the constructor declares the options, parsing
 * fills the members, and Run checks them, plays the matches and prints the result. Problems go to
 * standard error with status 2.
 */
#include "app/SimCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <string_view>

namespace ludo {
namespace {

constexpr int BAD_ARGUMENTS = 2;

}  // namespace

// The parser keeps references to these members and writes to them while parsing, so this object
// must stay alive and in place until then.
SimCommand::SimCommand(CLI::App& cli) {
  command = cli.add_subcommand("sim", "Play device-mode matches headless and print a JSON summary");
  command->add_option("--players", options.players, "Players per match (2 to 4)")->required();
  command->add_option("--matches", options.matches, "Number of matches")->required();
  command->add_option("--seed", options.seed, "Seed of the first match")->required();
  command->add_option("--mode", mode, "offline (computer seats) or local (same-device seats)");
}

bool SimCommand::Chosen() const { return command->parsed(); }

// The parser's own exit code is 0 for a help request, which is no error and so is left to it even
// for sim.
int SimCommand::OnParseError(CLI::App& cli, const CLI::ParseError& error, int argc, char** argv) const {
  const bool forSim = argc > 1 && std::string_view(argv[1]) == "sim";
  if (!forSim || error.get_exit_code() == 0) return cli.exit(error);
  std::fprintf(stderr, "ludo sim: %s\n", error.what());
  return BAD_ARGUMENTS;
}

int SimCommand::Run() const {
  // A copy, since Run is const and the mode still has to be filled in from its text.
  MatchSimulator::Options chosen = options;
  if (mode == "offline") {
    chosen.mode = GameMode::OFFLINE;
  } else if (mode == "local") {
    chosen.mode = GameMode::LOCAL_PLAYER;
  } else {
    std::fprintf(stderr, "ludo sim: --mode must be offline or local\n");
    return BAD_ARGUMENTS;
  }
  if (const std::string problem = MatchSimulator::Validate(chosen); !problem.empty()) {
    std::fprintf(stderr, "ludo sim: %s\n", problem.c_str());
    return BAD_ARGUMENTS;
  }
  // Standard output carries only the summary, so that callers can parse it.
  // Not registered by name, so that a second run in one process does not throw.
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("sim", std::make_shared<spdlog::sinks::stderr_sink_mt>()));
  const MatchSimulator::Summary summary = MatchSimulator(chosen).Run();
  std::printf("%s\n", summary.ToJson(chosen).c_str());
  // One stalled match is enough for status 1, though the summary is printed either way.
  return summary.stalledMatches == 0 ? 0 : 1;
}

}  // namespace ludo
