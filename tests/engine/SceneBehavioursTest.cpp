#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "realtime/SocketController.h"
#include "runtime/Node.h"

namespace ludo {
namespace {

// Keeps what is logged at error level while it lives.
class ErrorCapture {
 public:
  ErrorCapture() : previous(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(text);
    sink->set_level(spdlog::level::err);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("errors", sink));
  }
  ~ErrorCapture() { spdlog::set_default_logger(previous); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  [[nodiscard]] std::string Text() const { return text.str(); }

 private:
  std::shared_ptr<spdlog::logger> previous;
  std::ostringstream text;
};

// The table scene, built with what the program registers for the match, keeps its game-server
// controller only in the modes that play against the server. (The fixture's host stands in for the
// in-game screen manager, so that one name stays unknown here.)
TEST(TableScene, EveryBehaviourItNamesIsKnownAndTheControllerStaysOnlyForServerModes) {
  struct Case {
    GameMode mode;
    bool keepsController;
  };
  const std::vector<Case> cases = {{GameMode::OFFLINE, false},
                                   {GameMode::LOCAL_PLAYER, false},
                                   {GameMode::ONLINE, true},
                                   {GameMode::PlAY_WITH_FRIENDS, true},
                                   {GameMode::TOURNAMENT, true}};
  for (const Case& c : cases) {
    const int mode = static_cast<int>(c.mode);
    ErrorCapture errors;
    {
      MatchFixture f(c.mode);
      f.app.RunFor(0.5);
      Node* holder = f.app.world.Find("InGame/SocketController");
      ASSERT_NE(holder, nullptr) << mode;
      EXPECT_EQ(holder->Get<SocketController>() != nullptr, c.keepsController) << mode;
      EXPECT_EQ(SocketController::instance != nullptr, c.keepsController) << mode;
    }
    EXPECT_EQ(errors.Text().find("unknown behaviour 'SocketController'"), std::string::npos) << mode << ": " << errors.Text();
  }
}

}  // namespace
}  // namespace ludo
