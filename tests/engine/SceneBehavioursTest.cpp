#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "realtime/SocketController.h"
#include "runtime/Node.h"
#include "support/LogCapture.h"

namespace ludo {
namespace {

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
    LogCapture errors(spdlog::level::err);
    {
      MatchFixture f(c.mode);
      f.app.RunFor(0.5);
      Node* holder = f.app.world.Find("InGame/SocketController");
      ASSERT_NE(holder, nullptr) << mode;
      EXPECT_EQ(holder->Get<SocketController>() != nullptr, c.keepsController) << mode;
      EXPECT_EQ(f.app.Service<SocketController>() != nullptr, c.keepsController) << mode;
      EXPECT_EQ(f.app.Service<MatchSocket>() != nullptr, c.keepsController) << mode;
    }
    EXPECT_EQ(errors.Text().find("unknown behaviour 'SocketController'"), std::string::npos) << mode << ": " << errors.Text();
  }
}

}  // namespace
}  // namespace ludo
