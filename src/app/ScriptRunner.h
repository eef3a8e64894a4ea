#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

class World;

// A scripted session: taps, typing, waits, the back key and screenshots, one step a line.
// A line is either text ("tap Menu/Play", "type Login/Mobile 9876543210", "wait 1.5", "back",
// "shot home.png", "waitfor InGame/InGameUi/WinnerScreen 600", "autoplay 7", "autoplay off", "mark";
// '#' starts a comment) or a JSON object ({"do": "type", "path": "Login/Mobile", "text": "98"},
// {"do": "wait", "seconds": 2}, {"do": "shot", "file": "a.png"}, {"do": "autoplay", "seed": 7},
// {"do": "autoplay", "off": true}, {"do": "waitfor", "path": "A/B", "seconds": 60}, {"do": "mark"}).
// A mark tells the program around the runner that the script got there (a benchmark measures the
// stretch between two marks).
// While autoplay is on, every waiting frame plays the device user's seat by tapping its die and
// its marked tokens.
class ScriptRunner {
 public:
  struct Step {
    enum class Kind { Tap, Type, Wait, WaitFor, Back, Shot, Autoplay, Mark } kind = Kind::Wait;
    std::string path;  // node path, or the screenshot file
    std::string text;
    double seconds = 0;  // how long to wait, or how long at most for waitfor
    bool on = true;      // autoplay: started (with the seed) or stopped
    unsigned seed = 1;
    int line = 0;
  };

  // What the runner needs of the program around it.
  struct Host {
    // Runs the next frame, sleeping until something is due, or returns without one once the
    // clock reaches `latest` (seconds, infinite for no limit); false when the program was asked to quit.
    std::function<bool(double latest)> runFrame;
    std::function<double()> now;     // seconds on the world's clock
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<void()> mark;
  };

  struct Result {
    bool ok = true;
    std::string error;  // "line N: ..." when not ok
  };

  static constexpr double MAX_WAIT_SECONDS = 3600;

  [[nodiscard]] static Result Parse(std::string_view script, std::vector<Step>& steps);
  [[nodiscard]] static Result Run(const std::vector<Step>& steps, World& world, const Host& host);

  // "sprite at node path" for every active picture whose name has no art; written to the log
  // with each screenshot, so that a scripted session shows what would be drawn as nothing.
  [[nodiscard]] static std::vector<std::string> MissingPictures(World& world);

 private:
  [[nodiscard]] static Result Tap(const Step& step, World& world, const Host& host);
};

}  // namespace ludo
