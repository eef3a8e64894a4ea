/*
 * Checks the ranking-list layout of the result screen: the order of the rows, their prizes and
 * pictures, the tournament message and the counted result. RankingTable puts the layout in place
 * and starts a match, ShowResult stores the winners and opens the screen, and Rows turns the built
 * list back into comparable values. The winners have to be stored before the screen opens, because
 * the list is made from them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PracticeTable.h"
#include "ingame_screens/WinnerScreenManager.h"
#include "runtime/Image.h"
#include "state/PlayerPrefsData.h"

namespace ludo {
namespace {

// One row of the ranking list as the user sees it; an empty text or sprite means hidden.
struct Row {
  std::string name;
  // Holds the prize, the text "Loser", or nothing for a finisher behind the first, who has
  // neither.
  std::string coins;
  std::string rankSprite;
  bool crown;
  std::string background;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this operator through Row's namespace and uses it to print rows when a
// comparison fails, in place of their raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << "{" << r.name << ", coins '" << r.coins << "', " << r.rankSprite << (r.crown ? " crown" : " no crown")
             << ", bg '" << r.background << "'}";
}

struct ListCase {
  const char* what;
  GameMode mode;
  std::vector<std::string> winners;
  std::vector<Row> rows;
  // The one counter that must go from 0 to 1 for the signed-in user.
  MatchCounters counted;
};

// Device modes play for "0" and get no player list; their seats appear as "You" and "CPU_1" to
// "CPU_3" in the results. The other modes name four players, with "me" matching the id
// RankingTable signs in.
MatchDetails FourPlayers(GameMode mode) {
  MatchDetails match;
  match.gameMode = mode;
  match.numberOfPlayers = 4;
  match.entryAmount = IsDeviceMode(mode) ? "0" : "10.00";
  match.winnigAmount = IsDeviceMode(mode) ? "0" : "36.00";
  if (!IsDeviceMode(mode))
    match.playerDetails = {PlayerDetails{.userId = "me", .userName = "Asha"}, PlayerDetails{.userId = "p2", .userName = "Ravi"},
                           PlayerDetails{.userId = "p3", .userName = "Meena"}, PlayerDetails{.userId = "p4", .userName = "Kiran"}};
  return match;
}

// A table whose result screen uses the ranking-list layout, at the end of the given match.
struct RankingTable : PracticeTable {
  explicit RankingTable(GameMode mode) {
    // The ranking layout is registered under the name "WinnerScreen" before the table opens, so
    // ShowWinnerScreen builds this one.
    app.templates.Add("WinnerScreen", R"({"template": "WinnerScreenRanking"})");
    SignIn("me", "Asha");
    Open(FourPlayers(mode));
  }

  void ShowResult(const std::vector<std::string>& winners) {
    game->matchDetails.winnersList = winners;
    ui->ShowWinnerScreen();
    app.RunFrame();
  }

  [[nodiscard]] std::vector<Row> Rows() const {
    std::vector<Row> rows;
    Node* content = app.Find(WinnerScreenPath("List/Content"));
    // Without a list the result is empty, so the caller's comparison fails with a message and no
    // null node is used.
    if (!content) return rows;
    for (const auto& row : content->Children()) {
      // A missing node counts as hidden here, but the two helpers below dereference their node and
      // need it to exist. The rank sprite is read even when its "Crwon" parent is switched off, as
      // rows without a crown still carry a rank.
      const auto shown = [&row](const char* path) { return row->Find(path) && row->Find(path)->ActiveSelf(); };
      const auto sprite = [&row](const char* path) { return row->Find(path)->Get<Image>()->spriteName; };
      const auto text = [&row](const char* path) { return row->Find(path)->Get<Text>()->text; };
      EXPECT_EQ(shown("CoinIcon"), shown("Coins") && text("Coins") != "Loser")
          << text("Name") << ": the coin icon goes with a prize, never with the loser's text";
      rows.push_back({text("Name"), shown("Coins") ? text("Coins") : "", sprite("Crwon/Image"), shown("Crwon"),
                      shown("Bg") ? sprite("Bg") : ""});
    }
    return rows;
  }
};

TEST(RankingList, ListsFinishersFirstThenThePlayersWhoDidNotFinish) {
  // Finishers come first in the given order, then the rest in seat order, and ranks run on without
  // gaps. In practice, "-98", "me", "-97" give CPU_2, You and CPU_3 a crown each, only the first
  // shows a prize, and CPU_1 is left as the loser; the user, being second, is counted as a loss.
  // The id "gone" uses up no rank, so Ravi follows Asha as rank/2.
  const ListCase cases[] = {
      {"online, one declared winner",
       GameMode::ONLINE,
       {"p3"},
       {{"Meena", "36.00", "rank/1", true, "winner_profilebg_orange"},
        {"Asha", "Loser", "rank/2", false, "winner_profilebg_yellow"},
        {"Ravi", "Loser", "rank/3", false, "winner_profilebg_yellow"},
        {"Kiran", "Loser", "rank/4", false, "winner_profilebg_yellow"}},
       MatchCounters::ClassicLose},
      {"practice, the finishing order",
       GameMode::OFFLINE,
       {"-98", "me", "-97"},
       {{"CPU_2", "0", "rank/1", true, "winner_profilebg_orange"},
        {"You", "", "rank/2", true, ""},
        {"CPU_3", "", "rank/3", true, ""},
        {"CPU_1", "Loser", "rank/4", false, "winner_profilebg_yellow"}},
       MatchCounters::ClassicLose},
      {"an id no seat has is left out",
       GameMode::PlAY_WITH_FRIENDS,
       {"me", "gone"},
       {{"Asha", "36.00", "rank/1", true, "winner_profilebg_orange"},
        {"Ravi", "Loser", "rank/2", false, "winner_profilebg_yellow"},
        {"Meena", "Loser", "rank/3", false, "winner_profilebg_yellow"},
        {"Kiran", "Loser", "rank/4", false, "winner_profilebg_yellow"}},
       MatchCounters::ClassicWin},
  };
  for (const ListCase& c : cases) {
    RankingTable table(c.mode);
    table.ShowResult(c.winners);
    ASSERT_TRUE(table.ui->IsWinnerScreenOpen()) << c.what;
    EXPECT_EQ(table.Rows(), c.rows) << c.what;
    EXPECT_FALSE(table.app.Find(table.WinnerScreenPath("MessageToShow"))->ActiveSelf()) << c.what;
    EXPECT_EQ(table.game->playerProgressData.Counter(c.mode, c.counted), 1) << c.what;
    // A second PlayerPrefsData on the same store reads the record back, so the check does not rely
    // on the game's copy in memory.
    const auto stored = PlayerPrefsData(table.app.store, table.app.credentials).GetPlayerProgressData();
    EXPECT_EQ(stored.record.Counter(c.mode, c.counted), 1) << c.what << ": the statistics are stored";
    EXPECT_TRUE(table.manager->IsGameEnded()) << c.what;
  }
}

TEST(RankingList, EachRowShowsItsOwnPlayersPicture) {
  RankingTable table(GameMode::ONLINE);
  // The two pictures come from different places: the user's from the game state, Ravi's from his
  // seat. Both are set before ShowResult, as the rows are filled when the screen opens.
  table.game->userProfileSprite = std::make_shared<Picture>(Picture{.name = "mine"});
  table.manager->GetPlayerObject("p2")->playerDetails.profileImage = std::make_shared<Picture>(Picture{.name = "ravi"});
  table.ShowResult({"me", "p2"});
  const std::string rows = table.WinnerScreenPath("List/Content");
  Node* content = table.app.Find(rows);
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->ChildCount(), 4u);
  const auto photo = [content](std::size_t i) { return content->Child(i)->Find("Profile/Mask/Photo")->Get<Image>()->spriteName; };
  EXPECT_EQ(photo(0), "mine");
  EXPECT_EQ(photo(1), "ravi") << "the winner's picture is not repeated on the others' rows";
  // Row 2 is Meena, the first player behind the two finishers; she was given no picture.
  EXPECT_EQ(photo(2), "user_icon/user") << "a picture not downloaded yet keeps the placeholder";
}

TEST(RankingList, AComputerPlayersRowIsMarkedAsOne) {
  RankingTable table(GameMode::ONLINE);
  table.manager->GetPlayerObject("p4")->playerDetails.isBot = true;
  table.ShowResult({"p4"});
  Node* content = table.app.Find(table.WinnerScreenPath("List/Content"));
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->ChildCount(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    Node& row = *content->Child(i);
    // The row is recognised by its name and not by its position, so the check covers both sides:
    // Kiran's row has the mark and the other three do not.
    const bool computer = row.Find("Name")->Get<Text>()->text == "Kiran";
    EXPECT_EQ(row.Find("Computer")->ActiveSelf(), computer) << i;
    if (computer) {
      EXPECT_EQ(row.Find("Computer")->Get<Text>()->text, "Computer");
    }
  }
}

TEST(RankingList, ATournamentShowsTheRoundsOutcomeInsteadOfTheList) {
  for (const bool won : {true, false}) {
    RankingTable table(GameMode::TOURNAMENT);
    // The outcome depends on whether the first winner is the user; "p2" winning is a loss for
    // "me", in the message as well as in the counter.
    table.ShowResult({won ? "me" : "p2"});
    EXPECT_FALSE(table.app.Find(table.WinnerScreenPath("List"))->ActiveSelf());
    EXPECT_TRUE(table.app.Find(table.WinnerScreenPath("MessageToShow"))->ActiveSelf());
    EXPECT_EQ(table.TextOf(table.WinnerScreenPath("MessageToShow")),
              won ? "You won this round. Go ahead in same contest and check status."
                  : "You lost this round. Better luck in next tournament.");
    EXPECT_EQ(table.game->playerProgressData.Counter(GameMode::TOURNAMENT, won ? MatchCounters::ClassicWin : MatchCounters::ClassicLose), 1);
  }
}

TEST(RankingList, HomeLeavesTheTableForTheMenu) {
  RankingTable table(GameMode::OFFLINE);
  table.ShowResult({"me", "-99", "-98"});
  table.app.RunFor(0.6);
  ASSERT_TRUE(table.app.Tap(table.WinnerScreenPath("Home")));
  // The table's manager going away is the sign that its scene is gone; only then is the scene name
  // compared.
  EXPECT_TRUE(table.app.RunUntil([&] { return table.app.Service<InGameManager>() == nullptr; }, 5));
  EXPECT_EQ(table.game->GetSceneName(), GameScenes::MainMenu);
}

}  // namespace
}  // namespace ludo
