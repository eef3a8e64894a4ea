#pragma once

#include <string>

#include "app/MatchSimulator.h"

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace ludo {

// The `sim` subcommand: headless device-mode matches on simulated time, summed up as JSON.
class SimCommand {
 public:
  // Adds the subcommand and its options to the command line.
  explicit SimCommand(CLI::App& cli);

  [[nodiscard]] bool Chosen() const;
  // Exit status for a command line that did not parse: 2 (with the reason) when it was meant
  // for `sim`, otherwise what the parser says.
  [[nodiscard]] int OnParseError(CLI::App& cli, const CLI::ParseError& error, int argc, char** argv) const;
  // Runs the matches and prints the summary; 2 on unusable arguments.
  [[nodiscard]] int Run() const;

 private:
  CLI::App* command = nullptr;
  MatchSimulator::Options options;
  std::string mode = "offline";
};

}  // namespace ludo
