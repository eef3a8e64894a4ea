#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "OnlineMatchFixture.h"
#include "runtime/Image.h"
#include "runtime/Node.h"
#include "state/GlobalGameManager.h"

namespace ludo {
namespace {

// Registers the default avatar and `count` built-in ones as one-pixel stand-ins.
void AddAvatars(Resources& resources, int count) {
  std::vector<std::string> names{GlobalGameManager::DEFAULT_AVATAR_PICTURE};
  for (int i = 1; i <= count; ++i) names.push_back(std::string(PlayerScript::AVATAR_PREFIX) + std::to_string(i));
  for (const std::string& name : names)
    resources.AddPicture(name, [name] {
      auto picture = std::make_shared<Picture>();
      picture->name = name;
      picture->width = picture->height = 1;
      picture->rgba = {200, 100, 50, 255};
      return picture;
    });
}

struct SeatPictureCase {
  const char* what;
  GameMode mode;
  int players;
  int avatars;
  std::vector<std::string> pictures;  // by seat, in the order the seats were dealt the players
};

class SeatPicture : public ::testing::TestWithParam<SeatPictureCase> {};

// Without the game state the user's picture is the default avatar; every other seat gets a
// built-in avatar of its own, and the photo shows it untinted.
TEST_P(SeatPicture, DeviceSeatsShowTheUsersPictureOrADistinctAvatar) {
  const SeatPictureCase& c = GetParam();
  MatchFixture m(c.mode, c.players, false, false, [&c](Resources& resources) { AddAvatars(resources, c.avatars); });
  std::vector<std::string> shown;
  for (const PlayerDetails& player : m.host.match.playerDetails) {
    PlayerScript* seat = m.manager->GetPlayerObject(player.userId);
    ASSERT_NE(seat, nullptr) << player.userId;
    const int index = m.manager->SeatIndexOf(seat);
    Node* photo = m.app.Find("InGame/PlayerBoards/PlayerBoard" + std::to_string(index) + "/PhotoBG/Photo");
    ASSERT_NE(photo, nullptr);
    const Image* image = photo->Get<Image>();
    ASSERT_NE(image->picture, nullptr) << player.userName << " shows an empty grey frame";
    EXPECT_EQ(image->color, colors::WHITE) << player.userName << "'s picture is tinted";
    EXPECT_EQ(seat->playerDetails.profileImage, image->picture) << "the result screen shows the seat's picture too";
    shown.push_back(image->picture->name);
  }
  EXPECT_EQ(shown, c.pictures);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SeatPicture,
    ::testing::Values(
        SeatPictureCase{"PracticeFour", GameMode::OFFLINE, 4, 8,
                        {"user_icon/user", "user_icon/avatar_1", "user_icon/avatar_2", "user_icon/avatar_3"}},
        SeatPictureCase{"PracticeTwo", GameMode::OFFLINE, 2, 8, {"user_icon/user", "user_icon/avatar_1"}},
        SeatPictureCase{"SharedDeviceEveryoneAnAvatar", GameMode::LOCAL_PLAYER, 4, 8,
                        {"user_icon/avatar_1", "user_icon/avatar_2", "user_icon/avatar_3", "user_icon/avatar_4"}},
        SeatPictureCase{"FewerAvatarsThanSeatsRepeat", GameMode::LOCAL_PLAYER, 3, 2,
                        {"user_icon/avatar_1", "user_icon/avatar_2", "user_icon/avatar_1"}},
        SeatPictureCase{"NoAvatarsGivesTheDefault", GameMode::OFFLINE, 2, 0, {"user_icon/user", "user_icon/user"}}),
    [](const ::testing::TestParamInfo<SeatPictureCase>& param) { return std::string(param.param.what); });

// Online players' pictures are downloaded during the match; until then, and for a player without
// one, the seat shows a built-in avatar of its own rather than an empty grey frame.
TEST(OnlineSeatPicture, OpponentsShowADistinctAvatarUntilTheirPictureArrives) {
  OnlineMatchFixture m;
  AddAvatars(m.app.resources, 8);
  m.Start();
  std::vector<std::string> shown;
  for (const char* userId : {"me", "p2", "p3", "p4"}) {
    PlayerScript* seat = m.manager->GetPlayerObject(userId);
    ASSERT_NE(seat, nullptr) << userId;
    Node* photo = m.app.Find("InGame/PlayerBoards/PlayerBoard" + std::to_string(m.manager->SeatIndexOf(seat)) + "/PhotoBG/Photo");
    ASSERT_NE(photo, nullptr);
    const Image* image = photo->Get<Image>();
    ASSERT_NE(image->picture, nullptr) << userId << " shows an empty grey frame";
    EXPECT_EQ(image->color, colors::WHITE) << userId;
    shown.push_back(image->picture->name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"user_icon/user", "user_icon/avatar_1", "user_icon/avatar_2", "user_icon/avatar_3"}));
}

// The avatar the user shows is never handed to another seat, even when it is the only one.
TEST(SeatAvatar, BuiltInAvatarsPassOverTheUsersOwn) {
  struct Case {
    int slot;
    int avatars;
    const char* own;
    const char* expected;
  };
  for (const Case& c : {Case{0, 8, "user_icon/user", "user_icon/avatar_1"}, Case{0, 8, "user_icon/avatar_1", "user_icon/avatar_2"},
                        Case{2, 8, "user_icon/avatar_2", "user_icon/avatar_4"}, Case{7, 8, "user_icon/avatar_8", "user_icon/avatar_1"},
                        Case{1, 1, "user_icon/avatar_1", "user_icon/user"}, Case{-1, 8, "", "user_icon/user"}})
    EXPECT_EQ(PlayerScript::BuiltInAvatarName(c.slot, c.avatars, c.own), c.expected) << c.slot << " " << c.own;
}

}  // namespace
}  // namespace ludo
