#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OnlineMatchFixture.h"
#include "runtime/Node.h"

namespace ludo {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return std::abs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
         std::abs(a.center.y - b.center.y) * 2 < a.size.y + b.size.y;
}

// Every part of a seat panel that shows something of its own: texts by their boxes, the die where
// it appears on the seat's turn. The name plate is left out, it is the name's background.
const std::vector<std::string> PANEL_PARTS = {
    "UserName", "mobile", "Life_Container/0", "Life_Container/1", "Life_Container/2",
    "PhotoBG",  "Timer",  "dice/Image",       "Chat",             "Gift",
};

TEST(SeatPanel, NoPartCoversAnotherAtAnySeat) {
  OnlineMatchFixture f;
  f.Start();
  for (int seat = 0; seat < 4; ++seat) {
    const Node* panel = f.app.world.Find("InGame/PlayerBoards/PlayerBoard" + std::to_string(seat));
    ASSERT_NE(panel, nullptr) << seat;
    // The online seat shows its masked number and its lives.
    ASSERT_TRUE(panel->Find("mobile")->ActiveInHierarchy()) << seat;
    ASSERT_TRUE(panel->Find("Life_Container")->ActiveInHierarchy()) << seat;
    for (std::size_t i = 0; i < PANEL_PARTS.size(); ++i) {
      const Node* a = panel->Find(PANEL_PARTS[i]);
      ASSERT_NE(a, nullptr) << PANEL_PARTS[i];
      for (std::size_t j = i + 1; j < PANEL_PARTS.size(); ++j) {
        const Node* b = panel->Find(PANEL_PARTS[j]);
        ASSERT_NE(b, nullptr) << PANEL_PARTS[j];
        EXPECT_FALSE(Overlap(a->WorldRect(), b->WorldRect()))
            << "seat " << seat << ": " << PANEL_PARTS[i] << " covers " << PANEL_PARTS[j];
      }
    }
  }
}

}  // namespace
}  // namespace ludo
