#include <gtest/gtest.h>

#include "OnlineMatchFixture.h"

namespace ludo {
namespace {

// A program restarted between its roll and its move is handed the server's roll once the board is
// rebuilt, with no tap of its own: the die shows it and the tokens it opens may be moved.
TEST(RejoinedRoll, TheServersRollOfTheUserMarksItsTokensWithoutATap) {
  for (const bool serverDice : {true, false}) {
    SCOPED_TRACE(serverDice ? "server dice" : "device dice");
    OnlineMatchFixture m(GameMode::ONLINE, 4, serverDice);
    m.Start(OnlineMatchFixture::Table("me"));
    m.manager->OnDiceResultFound(OnlineMatchFixture::Event({{"userId", "me"}, {"diceNumber", 6}, {"rollIndex", 4}}));
    m.app.RunFor(1);
    // Under the devices' dice the user's own roll is the device's, never one the server sends.
    EXPECT_EQ(m.Seat(0).GetDiceResult() == DiceNumber::SIX, serverDice);
    EXPECT_EQ(m.Token(0, 0).IsActive(), serverDice);
  }
}

}  // namespace
}  // namespace ludo
