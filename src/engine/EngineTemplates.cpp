#include "engine/EngineTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/BoardGeometry.h"
#include "runtime/TemplateLibrary.h"

namespace ludo {
namespace {

using nlohmann::json;

constexpr float BOARD_SIZE = board::SIDE;
constexpr float BOARD_X = 270;
constexpr float BOARD_Y = 480;
constexpr int GRID = 15;
constexpr float CELL = BOARD_SIZE / GRID;
constexpr float TOKEN_SIZE = 30;
constexpr int MAX_GROUP = 16;

struct GridCell {
  int col;
  int row;
};

// Quadrant q is quadrant 0 turned q quarter turns, so one quadrant's cells give the whole board.
GridCell Turn(GridCell c, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) c = {c.row, GRID - 1 - c.col};
  return c;
}

// Quadrant 0 sits at the bottom left: its start cell opens the left arm and play runs along it
// toward the centre, down the bottom arm and across its end.
std::array<GridCell, 13> QuadrantTrack() {
  return {{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 9}, {6, 10}, {6, 11}, {6, 12}, {6, 13}, {6, 14}, {7, 14}, {8, 14}}};
}

std::array<GridCell, 6> QuadrantHome() { return {{{1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}}; }

json Pos(float x, float y) { return json::array({x, y}); }

json CellPos(GridCell c) { return Pos(-BOARD_SIZE / 2 + CELL * (c.col + 0.5f), -BOARD_SIZE / 2 + CELL * (c.row + 0.5f)); }

// Cells lower on the screen are drawn later, so a token there overlaps the one above it.
int CellLayer(GridCell c) { return 20 + c.row; }

// Cells are clear: the board picture under them draws the yards, lanes, start cells and safe marks
// in the colours of the seats chosen for the match.
json Cell(GridCell c) {
  return {{"name", std::to_string(CellLayer(c))},
          {"pos", CellPos(c)},
          {"size", Pos(CELL, CELL)},
          {"image", {{"color", "#FFFFFF00"}, {"raycast", false}}},
          {"children",
           json::array({{{"name", "SplashDot"},
                         {"active", false},
                         {"size", Pos(CELL * 0.3f, CELL * 0.3f)},
                         {"image", {{"color", "#FFFFFF"}, {"radius", CELL * 0.15f}, {"raycast", false}}},
                         {"behaviours", json::array({"self_hide_dot"})}}})}};
}

json Board() {
  json track = json::array();
  for (int q = 0; q < 4; ++q)
    for (GridCell c : QuadrantTrack()) track.push_back(Cell(Turn(c, q)));
  json homes = json::array();
  for (int q = 0; q < 4; ++q) {
    json cells = json::array();
    for (GridCell c : QuadrantHome()) cells.push_back(Cell(Turn(c, q)));
    homes.push_back({{"name", std::to_string(q)}, {"children", cells}});
  }
  return {{"name", "Board"},
          {"pos", Pos(BOARD_X, BOARD_Y)},
          {"size", Pos(BOARD_SIZE, BOARD_SIZE)},
          {"image", {{"sprite", ""}, {"color", "#FFFFFF"}, {"raycast", false}}},
          {"children", json::array({{{"name", "mainWayPoints"}, {"children", track}},
                                    {{"name", "childWayPoint"}, {"children", homes}}})}};
}

struct Point {
  float x;
  float y;
};

// A point given in grid units (cell centres at whole numbers) turned like the quadrant's cells.
Point TurnPoint(Point p, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) p = {p.y, GRID - 1 - p.x};
  return p;
}

json GridPos(Point p) { return Pos(-BOARD_SIZE / 2 + CELL * (p.x + 0.5f), -BOARD_SIZE / 2 + CELL * (p.y + 0.5f)); }

json Image(const char* color, float radius = 0) { return {{"color", color}, {"radius", radius}, {"raycast", false}}; }

json Hidden(const char* name, json pos, float size, const char* color) {
  return {{"name", name}, {"active", false}, {"pos", std::move(pos)}, {"size", Pos(size, size)}, {"image", Image(color, size / 2)}};
}

json Token(int id, Point yard) {
  json effect = {{"name", "ActiveTokenEffect"},
                 {"active", false},
                 {"size", Pos(TOKEN_SIZE * 1.3f, TOKEN_SIZE * 1.3f)},
                 {"image", Image("#FFFFFF80", TOKEN_SIZE * 0.65f)},
                 {"children", json::array({{{"name", "Ring"}, {"size", Pos(TOKEN_SIZE, TOKEN_SIZE)}}})}};
  json picture = {{"name", "Token"},
                  {"size", Pos(TOKEN_SIZE, TOKEN_SIZE)},
                  {"image", Image("#FFFFFF", TOKEN_SIZE / 2)},
                  {"children", json::array({effect})}};
  return {{"name", std::to_string(id)},
          {"pos", GridPos(yard)},
          {"tag", "Tokens"},
          {"collider", Pos(TOKEN_SIZE, TOKEN_SIZE)},
          {"drawOrder", board::YARD_LAYER},
          {"behaviours", json::array({"TokenScript"})},
          {"children", json::array({picture})}};
}

json Seat(int seat) {
  const int q = board::QuadrantOfSeat(seat);
  const Point yard = TurnPoint({2.5f, 11.5f}, q);
  json children = json::array();
  static constexpr std::array<Point, 4> SPOTS = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
  for (int t = 0; t < 4; ++t) children.push_back(Token(t, {yard.x + SPOTS[t].x, yard.y + SPOTS[t].y}));
  children.push_back(Hidden("TurnGlowEffect", GridPos(yard), CELL * 5, "#FFFFFF40"));
  children.push_back(Hidden("Left_Image", GridPos(yard), CELL * 3, "#00000080"));
  children.push_back(Hidden("scoreimg", GridPos(yard), CELL * 2, "#FFD700"));
  children.push_back(Hidden("Gate", GridPos(TurnPoint({1, 7}, q)), CELL, "#603000"));
  children.push_back(Hidden("WinEffect", GridPos(yard), CELL * 5, "#FFD70080"));
  return {{"name", "Player" + std::to_string(seat)}, {"behaviours", json::array({"PlayerScript"})}, {"children", children}};
}

json Text(const char* name, json pos, float width, float fontSize, const char* color = "#FFFFFF") {
  return {{"name", name},
          {"pos", std::move(pos)},
          {"size", Pos(width, fontSize + 6)},
          {"text", {{"size", fontSize}, {"color", color}}}};
}

// The panel's middle column, between the photo on the left and the die on the right: the name,
// the masked number, the lives and the turn timer each get a row of their own.
constexpr float TEXT_X = -10;
constexpr float TEXT_WIDTH = 108;

json Panel(int seat) {
  json lives = json::array();
  for (int i = 0; i < 3; ++i)
    lives.push_back({{"name", std::to_string(i)}, {"pos", Pos(-16.0f + 16 * i, 0)}, {"size", Pos(14, 14)}, {"image", Image("#E04040", 7)}});
  // The die's picture is a child so that hiding it never stops the roll running on its holder.
  json dice = {{"name", "dice"},
               {"pos", Pos(80, 0)},
               {"behaviours", json::array({"DiceScript"})},
               {"children", json::array({Hidden("DiceGlowEffect", Pos(0, 0), 72, "#FFFF0060"),
                                         {{"name", "Image"},
                                          {"active", false},
                                          {"size", Pos(60, 60)},
                                          {"image", {{"color", "#FFFFFF"}, {"radius", 8}}},
                                          {"button", json::object()}}})}};
  json children = json::array({
      {{"name", "Bg"}, {"size", Pos(250, 90)}, {"image", Image("#20304080", 12)},
       {"children", json::array({{{"name", "Image"}, {"pos", Pos(TEXT_X, -30)}, {"size", Pos(TEXT_WIDTH, 24)}, {"image", Image("#304060")}}})}},
      dice,
      Text("UserName", Pos(TEXT_X, -30), TEXT_WIDTH, 18),
      {{"name", "PhotoBG"}, {"pos", Pos(-95, 0)}, {"size", Pos(56, 56)}, {"image", Image("#FFFFFF", 28)},
       {"children", json::array({{{"name", "Photo"}, {"size", Pos(50, 50)}, {"image", Image("#C0C0C0", 25)}}})}},
      {{"name", "Timer"}, {"pos", Pos(TEXT_X, 30)}, {"size", Pos(TEXT_WIDTH, 8)}, {"image", Image("#00000060", 4)},
       {"children", json::array({{{"name", "Bar"}, {"size", Pos(TEXT_WIDTH, 8)},
                                   {"image", {{"color", "#40E040"}, {"fill", 0}, {"fillMethod", "horizontal"}, {"raycast", false}}}}})}},
      {{"name", "Message"}, {"active", false}, {"pos", Pos(0, -70)}, {"size", Pos(200, 40)}, {"image", Image("#FFFFFF", 10)},
       // Dark letters: the bubble itself is white.
       {"children", json::array({Text("Text", Pos(0, 0), 190, 14, "#3E2723")})}},
      Text("mobile", Pos(TEXT_X, -6), TEXT_WIDTH, 14),
      {{"name", "Boosters"}, {"pos", Pos(40, -30)}, {"size", Pos(20, 20)}},
      {{"name", "Life_Container"}, {"pos", Pos(TEXT_X, 14)}, {"children", lives}},
      {{"name", "Chat"}, {"pos", Pos(-60, 50)}, {"size", Pos(36, 28)}, {"image", {{"sprite", "UI/ChatButton"}, {"color", "#FFFFFF"}}}, {"button", json::object()}},
      {{"name", "Gift"}, {"pos", Pos(-20, 50)}, {"size", Pos(36, 28)}, {"image", {{"sprite", "UI/GiftButton"}, {"color", "#FFFFFF"}}}, {"button", json::object()}},
  });
  return {{"name", "PlayerBoard" + std::to_string(seat)}, {"size", Pos(250, 90)}, {"children", children}};
}

// Where the panel of the seat owning each quadrant goes: beside its corner of the board.
Point PanelPoint(int seat) {
  static constexpr std::array<Point, 4> BY_QUADRANT = {{{135, 800}, {405, 800}, {405, 160}, {135, 160}}};
  return BY_QUADRANT[static_cast<std::size_t>(board::QuadrantOfSeat(seat))];
}

json Scene() {
  json seats = json::array();
  json panels = json::array();
  json scores = json::array();
  json panelRefs = json::array();
  json scoreRefs = json::array();
  for (int s = 0; s < 4; ++s) {
    seats.push_back(Seat(s));
    panels.push_back(Panel(s));
    scores.push_back(Text(("Score" + std::to_string(s)).c_str(), Pos(0, 0), 120, 16));
    const Point p = PanelPoint(s);
    panelRefs.push_back({{"name", std::to_string(s)}, {"pos", Pos(p.x, p.y)}});
    const float scoreY = p.y > BOARD_Y ? p.y + 62 : p.y - 62;
    scoreRefs.push_back({{"name", std::to_string(s)}, {"pos", Pos(p.x, scoreY)}});
  }
  json board = Board();
  board["children"].push_back({{"name", "Seats"}, {"children", seats}});
  return {{"name", "InGame"},
          {"children",
           json::array({
               {{"name", "Background"}, {"pos", Pos(BOARD_X, BOARD_Y)}, {"size", Pos(540, 960)}, {"image", Image("#1B2A49")}},
               board,
               {{"name", "PlayerBoards"}, {"children", panels}},
               {{"name", "ScoreTexts"}, {"children", scores}},
               {{"name", "UiPosRef"}, {"children", panelRefs}},
               {{"name", "Ui_score_PosRef"}, {"children", scoreRefs}},
               Hidden("TokenAnimation", Pos(BOARD_X, BOARD_Y), 200, "#FFD70080"),
               {{"name", "RoomTimer"}, {"pos", Pos(BOARD_X, 60)}, {"children", json::array({Text("Text", Pos(0, 0), 160, 22)})}},
               {{"name", "GameManager"}, {"behaviours", json::array({"InGameManager", "AIManager", "ClickDetector"})}},
               {{"name", "SocketController"}, {"behaviours", json::array({"SocketController"})}},
               // Last, so that the in-game screens' layers draw above the board.
               {{"name", "InGameUi"}, {"template", "InGameUi"}},
           })}};
}

// Group sizes 1..16 laid out as a grid of up to four rows whose pitch is never smaller than the
// tokens' drawn size, so no token covers another; later tokens get a higher extra draw order.
json Layouts(bool horizontal) {
  constexpr float ALONG = 52;   // room along the lane (a little more than a cell)
  constexpr float ACROSS = 34;  // room across it
  json layouts = json::array();
  for (int n = 1; n <= MAX_GROUP; ++n) {
    const int rows = (n + 3) / 4;
    const int cols = (n + rows - 1) / rows;
    const float pitchAlong = cols > 1 ? ALONG / static_cast<float>(cols) : TOKEN_SIZE;
    const float pitchAcross = rows > 1 ? ACROSS / static_cast<float>(rows) : TOKEN_SIZE;
    const float scale = n == 1 ? 1.0f : std::min(0.8f, std::min(pitchAlong, pitchAcross) / TOKEN_SIZE);
    json slots = json::array();
    for (int i = 0; i < n; ++i) {
      const int r = i / cols;
      const int c = i % cols;
      const int inRow = std::min(cols, n - r * cols);
      const float along = (static_cast<float>(c) - (inRow - 1) / 2.0f) * pitchAlong;
      const float across = (static_cast<float>(r) - (rows - 1) / 2.0f) * pitchAcross;
      const json pos = horizontal ? Pos(along, across) : Pos(across, along);
      slots.push_back({{"name", std::to_string(i)}, {"pos", pos}, {"scale", Pos(scale, scale)}, {"drawOrder", i}});
    }
    layouts.push_back({{"name", std::to_string(n)}, {"children", slots}});
  }
  return {{"name", horizontal ? "HorizontalLayout" : "VerticalLayout"}, {"children", layouts}};
}

}  // namespace

void RegisterEngineTemplates(TemplateLibrary& templates) {
  // The scene is written when a match first needs it, not at every start (it took a tenth of the
  // time to the first frame). The game state loads the variant of the chosen token style; every
  // variant is this one tree.
  templates.AddGenerated({"InGame", "InGame0", "InGame1", "InGame2"}, [] { return Scene().dump(); });
  templates.AddGenerated({"HorizontalLayout"}, [] { return Layouts(true).dump(); });
  templates.AddGenerated({"VerticalLayout"}, [] { return Layouts(false).dump(); });
}

}  // namespace ludo
