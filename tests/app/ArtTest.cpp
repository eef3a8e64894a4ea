#include <gtest/gtest.h>
#include <string>

#include "app/art/ArtCatalog.h"
#include "app/art/BoardArt.h"
#include "app/art/BoardLayout.h"
#include "app/art/Palette.h"
#include "runtime/Resources.h"

namespace ludo {
namespace {

Color PixelOf(const Picture& picture, Vec2 fraction) {
  const int x = static_cast<int>(fraction.x * static_cast<float>(picture.width));
  const int y = static_cast<int>(fraction.y * static_cast<float>(picture.height));
  const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  return Color::FromRgba(p[0], p[1], p[2], p[3]);
}

bool Close(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}

struct BoardCase {
  int bottomLeft;
  std::array<int, 4> cornerColors;  // bottom-left, top-left, top-right, bottom-right
};

class BoardCorners : public ::testing::TestWithParam<BoardCase> {};

// The colour of seat s sits in its quadrant, and play runs clockwise, so the colours follow
// c, c+3, c+2, c+1 round the corners from the bottom-left.
TEST_P(BoardCorners, EachYardHasItsSeatColour) {
  const BoardCase& c = GetParam();
  PicturePtr board = BoardArt::Board(c.bottomLeft, 300);
  ASSERT_EQ(board->width, 300);
  const std::array<Vec2, 4> yardEdges{{{0.02f, 0.8f}, {0.02f, 0.2f}, {0.98f, 0.2f}, {0.98f, 0.8f}}};
  for (int q = 0; q < 4; ++q)
    EXPECT_TRUE(Close(PixelOf(*board, yardEdges[q]), palette::SEAT_COLORS[c.cornerColors[q]])) << "quadrant " << q;
  EXPECT_EQ(board->name, "Boards/" + std::string(palette::COLOR_NAMES[c.bottomLeft]));
}

INSTANTIATE_TEST_SUITE_P(Colors, BoardCorners,
                         ::testing::Values(BoardCase{0, {0, 3, 2, 1}}, BoardCase{1, {1, 0, 3, 2}},
                                           BoardCase{3, {3, 2, 1, 0}}));

TEST(BoardLayout, TrackIsAClosedLoopOfNeighbouringCellsWithHomeLanesOffIt) {
  for (int k = 0; k < BoardLayout::TRACK_CELLS; ++k) {
    const Vec2 a = BoardLayout::TrackCellGrid(k);
    const Vec2 b = BoardLayout::TrackCellGrid(k + 1);
    const float step = std::abs(a.x - b.x) + std::abs(a.y - b.y);
    // Neighbours share a side, except at the three inner corners of each arm, which touch diagonally.
    EXPECT_TRUE(step == 1 || step == 2) << "between " << k << " and " << k + 1;
  }
  EXPECT_EQ(BoardLayout::TrackCellGrid(0), (Vec2{6.5f, 13.5f}));
  EXPECT_EQ(BoardLayout::TrackCellGrid(13), (Vec2{1.5f, 6.5f}));
  // Local position 51 of seat 0 is the last track cell before its lane; the lane starts beside it.
  const Vec2 lastTrack = BoardLayout::TrackCellGrid(50);
  const Vec2 laneStart = BoardLayout::HomeCellGrid(0, 0);
  EXPECT_FLOAT_EQ(std::abs(lastTrack.x - laneStart.x) + std::abs(lastTrack.y - laneStart.y), 1);
  EXPECT_EQ(BoardLayout::HomeCellGrid(2, 5), BoardLayout::RotateToQuadrant(BoardLayout::HomeCellGrid(0, 5), 2));
}

TEST(ArtCatalog, EveryNameTheGameLoadsGivesAPicture) {
  Resources resources;
  RegisterArt(resources);
  const std::vector<std::string> names{"Boards/BLUE",     "Board/SplashDot",        "Tokens/RED",       "Tokens/2/GREEN",
                                       "PlayerLeft/YELLOW", "ScorePlate/BLUE",      "InGame/LifeFilled", "InGame/LifeEmpty",
                                       "Gift/rose",       "user_icon/user",          "user_icon/avatar_8", "UI/Button/Green",
                                       "UI/Background/Menu", "Tokens/ActiveTokenEffect"};
  for (const std::string& name : names) {
    PicturePtr picture = resources.GetPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->Empty()) << name;
    EXPECT_EQ(picture->name, name);
  }
  const auto faces = resources.GetPicturesIn("Dices/WhiteDice");
  ASSERT_EQ(faces.size(), 6u);
  EXPECT_EQ(faces.front()->name, "Dices/WhiteDice/0");
  EXPECT_EQ(faces.back()->name, "Dices/WhiteDice/5");
  for (const char* color : {"BLUE", "YELLOW", "GREEN", "RED"})
    EXPECT_EQ(resources.GetPicturesIn(std::string("Dices/") + color + "DiceAnimation").size(), 8u) << color;
}

TEST(ArtCatalog, TokensAreMostlyTheirSeatColourAndTransparentAround) {
  Resources resources;
  RegisterArt(resources);
  for (int style = 0; style < 3; ++style) {
    for (int c = 0; c < 4; ++c) {
      PicturePtr token = resources.GetPicture("Tokens/" + std::to_string(style) + "/" + std::string(palette::COLOR_NAMES[c]));
      ASSERT_NE(token, nullptr);
      EXPECT_EQ(PixelOf(*token, {0.01f, 0.01f}).a, 0) << "corners stay clear";
      int seatColoured = 0;
      for (int y = 0; y < token->height; ++y)
        for (int x = 0; x < token->width; ++x) {
          const Color p = PixelOf(*token, {(x + 0.5f) / token->width, (y + 0.5f) / token->height});
          const Color seat = palette::SEAT_COLORS[c];
          const float dot = p.r * seat.r + p.g * seat.g + p.b * seat.b;
          const float norms = std::sqrt((p.r * p.r + p.g * p.g + p.b * p.b) * (seat.r * seat.r + seat.g * seat.g + seat.b * seat.b));
          seatColoured += p.a > 0.9f && norms > 0 && dot / norms > 0.97f ? 1 : 0;
        }
      EXPECT_GT(seatColoured, token->width * token->height / 8) << "style " << style << " colour " << c;
    }
  }
}

}  // namespace
}  // namespace ludo
