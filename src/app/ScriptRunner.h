#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

class World;

// A scripted session: taps, typing, waits, the back key and screenshots, one step a line.
// A line is either text ("tap Menu/Play", "type Login/Mobile 9876543210", "wait 1.5", "back",
// "shot home.png"; '#' starts a comment) or a JSON object
// ({"do": "type", "path": "Login/Mobile", "text": "98"}, {"do": "wait", "seconds": 2}, {"do": "shot", "file": "a.png"}).
class ScriptRunner {
 public:
  struct Step {
    enum class Kind { Tap, Type, Wait, Back, Shot } kind = Kind::Wait;
    std::string path;  // node path, or the screenshot file
    std::string text;
    double seconds = 0;
    int line = 0;
  };

  // What the runner needs of the program around it.
  struct Host {
    std::function<bool()> runFrame;  // false when the program was asked to quit
    std::function<double()> now;     // seconds on the world's clock
    std::function<bool(const std::string& file, std::string& error)> screenshot;
  };

  struct Result {
    bool ok = true;
    std::string error;  // "line N: ..." when not ok
  };

  static constexpr double MAX_WAIT_SECONDS = 3600;

  [[nodiscard]] static Result Parse(std::string_view script, std::vector<Step>& steps);
  [[nodiscard]] static Result Run(const std::vector<Step>& steps, World& world, const Host& host);

 private:
  [[nodiscard]] static Result Tap(const Step& step, World& world, const Host& host);
};

}  // namespace ludo
