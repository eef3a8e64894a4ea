#include <gtest/gtest.h>

#include <string>

#include "PracticeTable.h"

namespace ludo {
namespace {

// A practice table on the shipped settings screen, opened by its top-bar button.
struct SettingsTable : PracticeTable {
  SettingsTable() {
    MatchDetails match;
    match.gameMode = GameMode::OFFLINE;
    match.numberOfPlayers = 2;
    Open(match);
    app.RunFor(0.6);
  }
  void OpenSettings() {
    ASSERT_TRUE(app.Tap("Table/TopBar/settings"));
    app.RunFor(0.6);
    ASSERT_TRUE(ui->IsScreenActive(InGameScreens::Settings));
  }
  [[nodiscard]] Node* Settings() const { return ui->GetScreen(InGameScreens::Settings); }
};

TEST(InGameSettings, ClosesByItsButtonOrATapBesideThePanelButNotInsideIt) {
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "its button" : "beside the panel");
    SettingsTable table;
    table.OpenSettings();
    Node* screen = table.Settings();
    ASSERT_NE(screen, nullptr);
    const Node* panel = screen->Find("Panel");
    ASSERT_NE(panel, nullptr);
    // A tap on the panel itself is the player reading it, not leaving it.
    const Rect box = panel->WorldRect();
    table.app.TapAt({box.center.x - box.size.x * 0.4f, box.center.y + box.size.y * 0.1f});
    table.app.RunFor(0.6);
    ASSERT_TRUE(table.ui->IsScreenActive(InGameScreens::Settings));

    if (byButton) {
      EXPECT_TRUE(table.app.Tap(screen->Path() + "/Panel/Back"));
    } else {
      table.app.TapAt({box.center.x, box.center.y + box.size.y / 2 + 200});
    }
    table.app.RunFor(0.1);
    EXPECT_FALSE(table.ui->IsScreenActive(InGameScreens::Settings));
  }
}

// Tokens the user may move lie under the settings screen: no tap reaches them while it is open,
// neither through the panel nor with the tap that closes it; afterwards they answer again.
TEST(InGameSettings, NoTapReachesTheBoardWhileItIsOpen) {
  SettingsTable table;
  table.Seat(0).OnDiceNumberFound(DiceNumber::SIX);
  table.app.RunFor(0.2);
  TokenScript& token = table.Token(0, 0);
  ASSERT_TRUE(token.IsActive()) << "a six lets a yard token out";
  table.OpenSettings();
  const Vec2 at = token.GetNode().WorldPosition();
  table.app.TapAt(at);
  table.app.RunFor(1);
  EXPECT_FALSE(table.ui->IsScreenActive(InGameScreens::Settings)) << "the tap beside the panel closed it";
  EXPECT_EQ(token.GetCurrentPos(), 0) << "and did not move the token beneath";
  table.app.TapAt(at);
  table.app.RunUntil([&] { return token.GetCurrentPos() != 0; }, 3);
  EXPECT_EQ(token.GetCurrentPos(), 1) << "with the screen gone the token answers";
}

}  // namespace
}  // namespace ludo
