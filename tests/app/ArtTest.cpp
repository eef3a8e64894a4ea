/*
 * Checks the drawn art in two ways: by sampling pixels of finished pictures, and by comparing the
 * board layout with the nodes of the built match scene. The pixel tests read through PixelOf,
 * which takes a position as a fraction of the picture, so they do not depend on its size. The
 * catalogue tests first call RegisterArt on a fresh Resources and then ask for pictures by name.
 * The scene tests register the engine templates before they build "InGame", and measure the
 * "Board" node found in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/art/ArtCatalog.h"
#include "app/art/BoardArt.h"
#include "app/art/BoardLayout.h"
#include "app/art/Palette.h"
#include "app/art/ResultArt.h"
#include "engine/BoardGeometry.h"
#include "engine/EngineTemplates.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Both fractions have to stay below 1, because 1.0 gives a column or row one past the last. Rows
// count from the top: on a board 300 wide and high, (0.02, 0.8) is column 6 of row 240, which
// starts at byte (240 * 300 + 6) * 4 = 288024.
Color PixelOf(const Picture& picture, Vec2 fraction) {
  const int x = static_cast<int>(fraction.x * static_cast<float>(picture.width));
  const int y = static_cast<int>(fraction.y * static_cast<float>(picture.height));
  const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  return Color::FromRgba(p[0], p[1], p[2], p[3]);
}

// Alpha is not compared. A channel may differ by a little under 0.1, about 25 steps of 255, which
// leaves room for shading.
bool Close(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}

// The first field is the index of the colour whose seat is at the bottom-left, both for drawing
// the board and for its name.
struct BoardCase {
  int bottomLeft;
  std::array<int, 4> cornerColors;  // bottom-left, top-left, top-right, bottom-right
};

class BoardCorners : public ::testing::TestWithParam<BoardCase> {};

// The colour of seat s sits in its quadrant; seats 1 and 3 own quadrants 3 and 1, so the colours
// follow c, c+1, c+2, c+3 clockwise round the corners from the bottom-left.
TEST_P(BoardCorners, EachYardHasItsSeatColour) {
  const BoardCase& c = GetParam();
  PicturePtr board = BoardArt::Board(c.bottomLeft, 300);
  ASSERT_EQ(board->width, 300);
  // The points are in the order of cornerColors. They lie 2% in from the left or right side, and
  // since y grows downwards the bottom yards are at 0.8 and the top ones at 0.2.
  const std::array<Vec2, 4> yardEdges{{{0.02f, 0.8f}, {0.02f, 0.2f}, {0.98f, 0.2f}, {0.98f, 0.8f}}};
  for (int q = 0; q < 4; ++q)
    EXPECT_TRUE(Close(PixelOf(*board, yardEdges[q]), palette::SEAT_COLORS[c.cornerColors[q]])) << "quadrant " << q;
  // The board is named after its bottom-left colour alone, which is enough because the other three
  // corners follow from it.
  EXPECT_EQ(board->name, "Boards/" + std::string(palette::COLOR_NAMES[c.bottomLeft]));
}

// Each row counts on from its first colour and wraps after 3, so a board with colour 3 at the
// bottom-left has 3, 0, 1, 2.
INSTANTIATE_TEST_SUITE_P(Colors, BoardCorners,
                         ::testing::Values(BoardCase{0, {0, 1, 2, 3}}, BoardCase{1, {1, 2, 3, 0}},
                                           BoardCase{3, {3, 0, 1, 2}}));

TEST(BoardLayout, TrackIsAClosedLoopOfNeighbouringCellsWithHomeLanesOffIt) {
  // In the last round k + 1 equals TRACK_CELLS, so TrackCellGrid must accept an index one past the
  // end and give a cell beside the last one. That is what closes the loop.
  for (int k = 0; k < BoardLayout::TRACK_CELLS; ++k) {
    const Vec2 a = BoardLayout::TrackCellGrid(k);
    const Vec2 b = BoardLayout::TrackCellGrid(k + 1);
    // Sums the steps along both axes: a shared side gives 1 + 0 = 1, a diagonal touch 1 + 1 = 2.
    // Cell centres lie on halves, which floats hold exactly, so comparing with == works.
    const float step = std::abs(a.x - b.x) + std::abs(a.y - b.y);
    // Neighbours share a side, except at the three inner corners of each arm, which touch diagonally.
    EXPECT_TRUE(step == 1 || step == 2) << "between " << k << " and " << k + 1;
  }
  // These two cells pin the start of the track and its direction. They are a quarter turn apart
  // around (7.5, 7.5): the offset (-6, 1) of cell 0 becomes (1, 6) at cell 13.
  EXPECT_EQ(BoardLayout::TrackCellGrid(0), (Vec2{1.5f, 8.5f}));
  EXPECT_EQ(BoardLayout::TrackCellGrid(13), (Vec2{8.5f, 13.5f}));
  // Local position 51 of seat 0 is the last track cell before its lane; the lane starts beside it.
  const Vec2 lastTrack = BoardLayout::TrackCellGrid(50);
  const Vec2 laneStart = BoardLayout::HomeCellGrid(0, 0);
  EXPECT_FLOAT_EQ(std::abs(lastTrack.x - laneStart.x) + std::abs(lastTrack.y - laneStart.y), 1);
  // The lanes of the other quadrants are the lane of quadrant 0 turned round the board. The
  // comparison is exact, so both sides have to come out of the same rotation.
  EXPECT_EQ(BoardLayout::HomeCellGrid(2, 5), BoardLayout::RotateToQuadrant(BoardLayout::HomeCellGrid(0, 5), 2));
}

// Tokens walk on the match scene's cells and wait on its yard spots; the drawn board has to put
// every cell, lane and yard right under them or the pieces stand beside the squares.
TEST(BoardLayout, DrawnCellsLieUnderTheCellsTheMatchUses) {
  TestApp app;
  RegisterEngineTemplates(app.templates);
  Node* scene = app.templates.Build(app.world, "InGame", app.world.SceneRoot());
  ASSERT_NE(scene, nullptr);
  Node* board = scene->Find("Board");
  ASSERT_NE(board, nullptr);
  const float side = board->size.x;
  // Node positions count from the board's centre, drawn positions from its corner. Dividing by the
  // side and adding 0.5 maps -side/2 to 0 and side/2 to 1.
  auto fraction = [side](Vec2 local) { return Vec2{local.x / side + 0.5f, local.y / side + 0.5f}; };
  // The tolerance is a fraction of the board's side: on a board 1000 units wide a cell may be off
  // by 0.1 unit.
  auto expectAt = [&](const Node& cell, Vec2 drawn, const std::string& what) {
    const Vec2 walked = fraction(cell.localPosition);
    EXPECT_NEAR(walked.x, drawn.x, 1e-4) << what;
    EXPECT_NEAR(walked.y, drawn.y, 1e-4) << what;
  };
  // The children must be stored in walking order, as child k is compared with track cell k. The
  // size is asserted first so that the loop cannot index past the end.
  const auto& track = board->Find("mainWayPoints")->Children();
  ASSERT_EQ(track.size(), static_cast<std::size_t>(BoardLayout::TRACK_CELLS));
  for (int k = 0; k < BoardLayout::TRACK_CELLS; ++k)
    expectAt(*track[static_cast<std::size_t>(k)], BoardLayout::TrackCell(k), "track cell " + std::to_string(k));
  for (int q = 0; q < 4; ++q) {
    const auto& lane = board->Find("childWayPoint/" + std::to_string(q))->Children();
    ASSERT_EQ(lane.size(), static_cast<std::size_t>(BoardLayout::HOME_CELLS));
    for (int i = 0; i < BoardLayout::HOME_CELLS; ++i)
      expectAt(*lane[static_cast<std::size_t>(i)], BoardLayout::HomeCell(q, i),
               "home cell " + std::to_string(i) + " of quadrant " + std::to_string(q));
  }
  for (int seat = 0; seat < 4; ++seat) {
    // Token nodes are grouped by seat but yard spots by quadrant, so the seat has to be converted.
    // Using the seat directly would compare the tokens of seat 1 with the yard of quadrant 1,
    // though seat 1 sits in quadrant 3.
    const std::array<Vec2, 4> spots = BoardLayout::YardSpotsGrid(board::QuadrantOfSeat(seat));
    for (int t = 0; t < 4; ++t) {
      Node* token = board->Find("Seats/Player" + std::to_string(seat) + "/" + std::to_string(t));
      ASSERT_NE(token, nullptr);
      // YardSpotsGrid answers in grid cells, while TrackCell and HomeCell are compared as
      // fractions directly, hence the division by GRID here.
      expectAt(*token, spots[static_cast<std::size_t>(t)] * (1.0f / BoardLayout::GRID),
               "token " + std::to_string(t) + " of seat " + std::to_string(seat));
    }
  }
}

// A board picture larger than its node is scaled down on every draw (through a temporary the size
// of the board) and holds pixels nobody sees; a smaller one is stretched into a blur.
TEST(ArtCatalog, TheBoardIsMadeAtTheSizeTheWindowDrawsIt) {
  TestApp app;
  RegisterEngineTemplates(app.templates);
  Node* scene = app.templates.Build(app.world, "InGame", app.world.SceneRoot());
  ASSERT_NE(scene, nullptr);
  const float drawnSide = scene->Find("Board")->size.x;
  struct Case {
    float pixelScale;
    float expectedScale;
  };
  // A scale of zero or less is no usable window scale and has to count as 1, so the last two cases
  // expect the unscaled size.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0.75f, 0.75f}, Case{0, 1}, Case{-3, 1}}) {
    SCOPED_TRACE(c.pixelScale);
    Resources resources;
    float scale = c.pixelScale;
    // The scale is passed as a function that reads the local by reference, so the local has to
    // stay alive for as long as the resources may call it.
    RegisterArt(resources, [&scale] { return scale; });
    PicturePtr board = resources.GetPicture("Boards/GREEN");
    ASSERT_NE(board, nullptr);
    // The side is rounded, not cut off: a node 810 wide at scale 0.75 would need 607.5 pixels and
    // get 608.
    EXPECT_EQ(board->width, static_cast<int>(std::lround(drawnSide * c.expectedScale)));
    EXPECT_EQ(board->height, board->width);
  }
  Resources unscaled;
  // Without a scale function the board is made at the node's own size, one pixel per unit.
  RegisterArt(unscaled);
  EXPECT_EQ(unscaled.GetPicture("Boards/RED")->width, static_cast<int>(drawnSide));
}

TEST(ArtCatalog, EveryNameTheGameLoadsGivesAPicture) {
  Resources resources;
  RegisterArt(resources);
  // Tokens are asked for with and without a style number, since both forms of the name have to
  // resolve.
  const std::vector<std::string> names{"Boards/BLUE",     "Board/SplashDot",        "Tokens/RED",       "Tokens/2/GREEN",
                                       "PlayerLeft/YELLOW", "ScorePlate/BLUE",      "InGame/LifeFilled", "InGame/LifeEmpty",
                                       "Gift/rose",       "user_icon/user",          "user_icon/avatar_8", "UI/Button/Green",
                                       "UI/Background/Menu", "Tokens/ActiveTokenEffect", "Theme/NameBg0",
                                       "rank/1",          "rank/4",                  "winner_profilebg_orange",
                                       "winner_profilebg_yellow"};
  for (const std::string& name : names) {
    PicturePtr picture = resources.GetPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_FALSE(picture->Empty()) << name;
    // The picture must carry the very name it was asked for, not that of a shared or fallback
    // picture.
    EXPECT_EQ(picture->name, name);
  }
  // The faces have to come back in the order of their numbers, 0 first and 5 last, so that an
  // index into the list picks the right face.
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
          // Adding half a pixel aims at the pixel's centre. PixelOf cuts fractions off, so aiming
          // at the left edge could land on the neighbour after float rounding.
          const Color p = PixelOf(*token, {(x + 0.5f) / token->width, (y + 0.5f) / token->height});
          const Color seat = palette::SEAT_COLORS[c];
          // Compares the direction of the two colours instead of their distance, so a darker shade
          // of the seat colour still counts. For pure red, (0.5, 0, 0) gives 0.5 / 0.5 = 1, while
          // white gives 1 / 1.73 = 0.58 and fails the 0.97 limit.
          const float dot = p.r * seat.r + p.g * seat.g + p.b * seat.b;
          const float norms = std::sqrt((p.r * p.r + p.g * p.g + p.b * p.b) * (seat.r * seat.r + seat.g * seat.g + seat.b * seat.b));
          // The test for norms comes before the division, so a black pixel is not counted and
          // never divides by zero.
          seatColoured += p.a > 0.9f && norms > 0 && dot / norms > 0.97f ? 1 : 0;
        }
      // More than an eighth of the whole picture, clear surroundings included, must show the seat
      // colour: over 512 pixels for a 64 by 64 token.
      EXPECT_GT(seatColoured, token->width * token->height / 8) << "style " << style << " colour " << c;
    }
  }
}

// The result rows are told apart by their medals' numerals, so each rank must ink a different
// shape: inside the disc, the dark numeral strokes of any two medals differ over a good part of
// their area.
TEST(ResultArt, EachRankMedalCarriesItsOwnNumeral) {
  // One mask per rank, stored at rank - 1. The masks are compared entry by entry below, so the
  // medals need to have the same size.
  std::array<std::vector<bool>, ResultArt::RANKS> ink;
  for (int rank = 1; rank <= ResultArt::RANKS; ++rank) {
    PicturePtr medal = ResultArt::RankMedal(rank);
    ASSERT_EQ(medal->name, "rank/" + std::to_string(rank));
    auto& mask = ink[static_cast<std::size_t>(rank - 1)];
    // Only a window in the middle is read, to leave out the rim. On a medal 100 pixels wide and
    // high it spans rows 28 to 64 and columns 32 to 67, which makes 37 * 36 = 1332 entries.
    for (int y = medal->height * 28 / 100; y < medal->height * 65 / 100; ++y)
      for (int x = medal->width * 32 / 100; x < medal->width * 68 / 100; ++x) {
        const Color p = PixelOf(*medal, {(x + 0.5f) / medal->width, (y + 0.5f) / medal->height});
        // Ink is an opaque pixel whose three channels add up to less than 1, which tells the dark
        // strokes from a brighter disc.
        mask.push_back(p.a > 0.9f && p.r + p.g + p.b < 1.0f);
      }
  }
  for (std::size_t a = 0; a < ink.size(); ++a)
    for (std::size_t b = a + 1; b < ink.size(); ++b) {
      std::size_t differing = 0;
      std::size_t inked = 0;
      for (std::size_t i = 0; i < ink[a].size(); ++i) {
        // Counts ink present in one medal but not in the other, in either direction. With 300
        // inked entries in the first medal, at least 101 have to differ.
        differing += ink[a][i] != ink[b][i] ? 1 : 0;
        inked += ink[a][i] ? 1 : 0;
      }
      EXPECT_GT(inked, 60u) << "rank " << a + 1 << " has no numeral";
      EXPECT_GT(differing, inked / 3) << "ranks " << a + 1 << " and " << b + 1 << " look alike";
    }
}

}  // namespace
}  // namespace ludo
