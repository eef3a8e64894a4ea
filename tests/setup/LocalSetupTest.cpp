/*
 * Checks the local multiplayer setup screen: how three players' colours follow from one choice,
 * how a change of player count resets the screen, and what Play hands to the match. The first test
 * calls the colour rule directly. The others open the screen through LocalSetup, tap controls by
 * path, and then read either the visible ticks and fields or the game state. Each test, and each
 * table row that plays a match, builds a new fixture, so no choice carries over.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "setup/LocalPlayerSelectionScript.h"

namespace ludo {
namespace {

// The colours go round as blue, yellow, green, red and back to blue, which is also the order of
// the Color0 to Color3 controls.
constexpr BoardColors B = BoardColors::BLUE, Y = BoardColors::YELLOW, G = BoardColors::GREEN, R = BoardColors::RED;

// The player index counts from 0, and the other two seats are found by stepping round the ring
// from the chooser. Index 2 on yellow gives red, blue, yellow: one step back from yellow is blue,
// and a second wraps to red.
TEST(ThreePlayerColours, StayConsecutiveWhoeverChooses) {
  struct Case {
    int player;
    BoardColors color;
    std::array<BoardColors, 3> colors;
  };
  for (const Case& c : {Case{0, B, {B, Y, G}}, Case{0, R, {R, B, Y}}, Case{1, B, {R, B, Y}}, Case{1, G, {Y, G, R}},
                        Case{2, B, {G, R, B}}, Case{2, Y, {R, B, Y}}})
    EXPECT_EQ(LocalPlayerSelectionScript::ConsecutiveColors(c.player, c.color), c.colors)
        << "player " << c.player + 1 << " on " << static_cast<int>(c.color);
}

struct LocalSetup : SetupFixture {
  LocalSetup() {
    game->SetUserId("user-1");
    Open(MainMenuScreens::LocalPlayerSelection, GameMode::LOCAL_PLAYER);
  }
  // Returns every ticked column of a row rather than the first, so a row with no tick or with two
  // fails the comparison.
  [[nodiscard]] std::vector<int> ThreeColourChecks(int row) const {
    std::vector<int> checked;
    for (int c = 0; c < 4; ++c)
      if (Shown("ThreePlayerObject/Row" + std::to_string(row) + "/Color" + std::to_string(c) + "/check"))
        checked.push_back(c);
    return checked;
  }
};

TEST(LocalSetup, ThreePlayersTickConsecutiveColoursAndSeatPlayerOneColour) {
  LocalSetup f;
  f.Tap("PlayerCount/player3");
  EXPECT_FALSE(f.Shown("TwoPlayerObject"));
  EXPECT_EQ(f.ThreeColourChecks(1), std::vector<int>{0});
  f.Tap("ThreePlayerObject/Row2/Color0");
  EXPECT_EQ(f.ThreeColourChecks(1), std::vector<int>{3});
  EXPECT_EQ(f.ThreeColourChecks(2), std::vector<int>{0});
  EXPECT_EQ(f.ThreeColourChecks(3), std::vector<int>{1});
  f.Tap("Footer/Play");
  // Player two made the tap, but the match takes player one's colour, which had moved to column 3.
  EXPECT_EQ(f.game->GetMatchDetails().userChoosenColor, R);
  EXPECT_EQ(f.game->GetMatchDetails().numberOfPlayers, 3);
  ASSERT_TRUE(f.MatchStarted());
  EXPECT_EQ(f.game->GetMatchDetails().playerDetails.size(), 3u);
}

TEST(LocalSetup, SwitchingCountsResetsColoursAndNames) {
  LocalSetup f;
  f.Tap("PlayerCount/player3");
  f.Tap("ThreePlayerObject/Row1/Color2");
  f.app.Type(f.Path("ThreePlayerObject/Row1/Name"), "x");
  f.Tap("PlayerCount/player2");
  f.Tap("PlayerCount/player3");
  EXPECT_EQ(f.ThreeColourChecks(1), std::vector<int>{0});
  EXPECT_EQ(f.ThreeColourChecks(3), std::vector<int>{2});
  for (int p = 1; p <= 3; ++p)
    EXPECT_EQ(f.FieldText("ThreePlayerObject/Row" + std::to_string(p) + "/Name"), "Player " + std::to_string(p));
}

// The names typed for each count reach the game state in player order, with the user's colour.
TEST(LocalSetup, PlayWritesTheTypedNamesAndTheColour) {
  struct Case {
    std::string count;
    std::vector<std::string> taps;
    std::vector<std::string> fields;
    BoardColors color;
  };
  const std::vector<Case> cases{
      {"player2", {"TwoPlayerObject/SecondColor/tick"},
       {"TwoPlayerObject/SecondColor/Player1", "TwoPlayerObject/SecondColor/Player2"}, R},
      {"player2", {}, {"TwoPlayerObject/FirstColor/Player1", "TwoPlayerObject/FirstColor/Player2"}, B},
      {"player4", {}, {"FourPlayerObject/Row1/Name", "FourPlayerObject/Row2/Name", "FourPlayerObject/Row3/Name",
                       "FourPlayerObject/Row4/Name"}, B},
  };
  for (const Case& c : cases) {
    LocalSetup f;
    f.Tap("PlayerCount/" + c.count);
    for (const std::string& tap : c.taps) f.Tap(tap);
    std::vector<std::string> typed;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      EXPECT_EQ(f.FieldText(c.fields[i]), "Player " + std::to_string(i + 1)) << c.fields[i];
      const std::string name = "Ann" + std::to_string(i);
      ASSERT_TRUE(f.app.Type(f.Path(c.fields[i]), "Ann" + std::to_string(i))) << c.fields[i];
      // Typing adds to the default text instead of replacing it, so the first field ends as
      // "Player 1Ann0".
      typed.push_back("Player " + std::to_string(i + 1) + name);
    }
    f.Tap("Footer/Play");
    EXPECT_EQ(f.game->playersName, typed) << c.count;
    EXPECT_EQ(f.game->GetMatchDetails().userChoosenColor, c.color) << c.count;
    ASSERT_TRUE(f.MatchStarted()) << c.count;
    const auto& players = f.game->GetMatchDetails().playerDetails;
    ASSERT_EQ(players.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(players[i].userName, typed[i]);
  }
}

TEST(LocalSetup, TapsWhileTheMenuIsLockedDoNothing) {
  LocalSetup f;
  f.menu->ToggleButtonLock(true);
  // Calls app.Tap directly, because the fixture's Tap would run the program for another 0.6
  // seconds before the checks.
  f.app.Tap(f.Path("PlayerCount/player4"));
  EXPECT_TRUE(f.Shown("TwoPlayerObject"));
  EXPECT_FALSE(f.Shown("FourPlayerObject"));
}

}  // namespace
}  // namespace ludo
