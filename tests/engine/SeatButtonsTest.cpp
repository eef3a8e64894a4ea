#include <gtest/gtest.h>

#include <string>

#include "MatchFixture.h"
#include "OnlineMatchFixture.h"
#include "runtime/Node.h"

namespace ludo {
namespace {

bool Shown(World& world, int seat, const char* button) {
  const Node* node = world.Find("InGame/PlayerBoards/PlayerBoard" + std::to_string(seat) + "/" + button);
  EXPECT_NE(node, nullptr) << seat << " " << button;
  return node && node->ActiveInHierarchy();
}

// At a server table only the user's own seat keeps its chat and gift buttons, the ones wired to
// the chat and gift screens; the other seats show none, since tapping them would do nothing.
TEST(SeatButtons, OnlyTheUsersSeatAtAServerTableHasChatAndGift) {
  OnlineMatchFixture f;
  f.Start();
  const int mine = f.manager->SeatIndexOf(f.manager->GetPlayerObject("me"));
  ASSERT_GE(mine, 0);
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(Shown(f.app.world, seat, "Chat"), seat == mine) << seat;
    EXPECT_EQ(Shown(f.app.world, seat, "Gift"), seat == mine) << seat;
  }
}

// On one device nobody chats or sends gifts: no seat shows either button.
TEST(SeatButtons, DeviceModesShowNeitherButtonOnAnySeat) {
  for (GameMode mode : {GameMode::OFFLINE, GameMode::LOCAL_PLAYER}) {
    MatchFixture m(mode, 4);
    // Every one of the four players has a seat whose buttons are looked at.
    ASSERT_EQ(m.host.match.playerDetails.size(), 4u) << static_cast<int>(mode);
    for (const PlayerDetails& player : m.host.match.playerDetails) {
      const int seat = m.manager->SeatIndexOf(m.manager->GetPlayerObject(player.userId));
      ASSERT_GE(seat, 0) << static_cast<int>(mode) << " player " << player.userId;
      EXPECT_FALSE(Shown(m.app.world, seat, "Chat")) << static_cast<int>(mode) << " seat " << seat;
      EXPECT_FALSE(Shown(m.app.world, seat, "Gift")) << static_cast<int>(mode) << " seat " << seat;
    }
  }
}

}  // namespace
}  // namespace ludo
