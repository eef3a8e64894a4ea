/*
 * Opens four-seat online tables and checks the buttons and pictures that sit beside the dice.
 * SeatTable signs the user in, sets the picture and starts the match in its constructor; the tests
 * then look up the user's seat by id, not by a fixed index, and reach its widgets through the
 * die's parent panel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PracticeTable.h"
#include "engine/DiceScript.h"
#include "runtime/Image.h"

namespace ludo {
namespace {

// Device modes get no player list here. In the other modes the first player's id "me" is the one
// SeatTable signs in with, which is how a test can find the user's own seat.
MatchDetails FourPlayers(GameMode mode) {
  MatchDetails match;
  match.gameMode = mode;
  match.numberOfPlayers = 4;
  if (!IsDeviceMode(mode))
    match.playerDetails = {PlayerDetails{.userId = "me", .userName = "Asha"}, PlayerDetails{.userId = "p2", .userName = "Ravi"},
                           PlayerDetails{.userId = "p3", .userName = "Meena"}, PlayerDetails{.userId = "p4", .userName = "Kiran"}};
  return match;
}

struct SeatTable : PracticeTable {
  // The order matters: the default avatar is registered and the user's picture stored before Open,
  // so both are there when the seats are filled. A null ownPicture stands for a user without a
  // picture.
  explicit SeatTable(GameMode mode, PicturePtr ownPicture = nullptr) {
    app.resources.AddPicture(GlobalGameManager::DEFAULT_AVATAR_PICTURE,
                             [] { return std::make_shared<Picture>(Picture{.name = GlobalGameManager::DEFAULT_AVATAR_PICTURE}); });
    SignIn("me", "Asha");
    game->userProfileSprite = std::move(ownPicture);
    Open(FourPlayers(mode));
    // The match start closes the matchmaking screen, which covers the table until then.
    ui->DestroyOldScreen(InGameScreens::SearchingScreen);
    app.RunFor(0.6);
  }
  // The seat panel holds the die; its buttons sit beside it.
  [[nodiscard]] Node* PanelChild(int seat, const std::string& name) const {
    // A seat without a die and a panel without the named child both give null, so callers assert
    // on the result before using it.
    DiceScript* dice = Seat(seat).GetDice();
    Node* panel = dice ? dice->GetNode().Parent() : nullptr;
    return panel ? panel->Find(name) : nullptr;
  }
  [[nodiscard]] int SeatOf(const std::string& userId) const { return manager->SeatIndexOf(manager->GetPlayerObject(userId)); }
};

TEST(SeatPanel, OwnSeatsChatAndGiftButtonsOpenTheirScreens) {
  struct Case {
    const char* button;
    InGameScreens opens;
    bool targetsOwnSeat;
  };
  // Each case gets a new table, so a gift target set by one cannot leak into the other. Gift must
  // point at the user's own seat, while Chat must leave the target null.
  for (const Case& c : {Case{"Chat", InGameScreens::Chat, false}, Case{"Gift", InGameScreens::Gift, true}}) {
    SeatTable table(GameMode::ONLINE);
    const int mine = table.SeatOf("me");
    ASSERT_GE(mine, 0);
    Node* button = table.PanelChild(mine, c.button);
    ASSERT_NE(button, nullptr) << c.button;
    ASSERT_TRUE(button->ActiveInHierarchy()) << c.button;
    EXPECT_TRUE(table.app.Tap(button->Path())) << c.button << " is not covered";
    table.app.RunFor(0.6);
    EXPECT_TRUE(table.ui->IsScreenActive(c.opens)) << c.button;
    EXPECT_EQ(table.manager->targetPlayerForGift, c.targetsOwnSeat ? &table.Seat(mine) : nullptr) << c.button;
  }
}

TEST(SeatPanel, OnlyTheOwnSeatOffersAGiftOnline) {
  SeatTable table(GameMode::ONLINE);
  for (int seat = 0; seat < 4; ++seat) {
    Node* gift = table.PanelChild(seat, "Gift");
    ASSERT_NE(gift, nullptr);
    // The Gift node exists on all four seats and is merely switched off on the others, hence the
    // check of its active flag after the null check.
    EXPECT_EQ(gift->ActiveSelf(), seat == table.SeatOf("me")) << "seat " << seat;
  }
}

TEST(SeatPanel, OwnSeatShowsTheUsersPictureOrTheDefaultAvatar) {
  struct Case {
    const char* what;
    PicturePtr own;
    std::string shown;
  };
  const Case cases[] = {
      {"the picture the game state holds", std::make_shared<Picture>(Picture{.name = "mine"}), "mine"},
      {"no picture yet", nullptr, GlobalGameManager::DEFAULT_AVATAR_PICTURE},
  };
  for (const Case& c : cases) {
    SeatTable table(GameMode::ONLINE, c.own);
    const int mine = table.SeatOf("me");
    ASSERT_GE(mine, 0) << c.what;
    Node* photo = table.PanelChild(mine, "PhotoBG/Photo");
    ASSERT_NE(photo, nullptr) << c.what;
    const Image* image = photo->Get<Image>();
    ASSERT_NE(image, nullptr) << c.what;
    ASSERT_NE(image->picture, nullptr) << c.what;
    EXPECT_EQ(image->picture->name, c.shown) << c.what;
    // The picture has to be in the seat's stored details as well as in the drawn image, so both
    // are compared.
    ASSERT_NE(table.Seat(mine).playerDetails.profileImage, nullptr) << c.what;
    EXPECT_EQ(table.Seat(mine).playerDetails.profileImage->name, c.shown) << c.what;
    for (int seat = 0; seat < 4; ++seat) {
      // In the "mine" case this also shows that the user's own picture is not handed to the other
      // three seats.
      if (seat == mine) continue;
      // With no built-in avatars made, the stand-in the others show until their download is the default one.
      const PicturePtr& standIn = table.Seat(seat).playerDetails.profileImage;
      ASSERT_NE(standIn, nullptr) << c.what;
      EXPECT_EQ(standIn->name, GlobalGameManager::DEFAULT_AVATAR_PICTURE) << c.what;
    }
  }
}

}  // namespace
}  // namespace ludo
