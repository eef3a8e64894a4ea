/*
 * Checks how the two online counters of the home screen follow the answers to PATH, using canned
 * HTTP answers and simulated time. The nontimer member feeds OnlineCount2 and timer feeds
 * OnlineCount4. Both tests start the whole program and pass through Settings, because coming back
 * to the home screen is what makes it ask at once. They then run the clock by multiples of
 * REFRESH_SECONDS to reach the next question; the first test varies the answer, the second its
 * timing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "realtime/MenuStartFixture.h"
#include "realtime/menuSocketController.h"

namespace ludo {
namespace {

constexpr const char* PATH = "/get_Home_players";

// Both values are pasted in as raw JSON, so the caller supplies the quotes: "7" with quotes is a
// text, a bare 9 is a number. The fixed members hold 4, 1 and 5, which the first test never
// expects on screen, so a counter read from the wrong member fails it.
std::string Counts(const std::string& nontimer, const std::string& timer) {
  return R"({"count2player":"4","count4player":"1","timer":)" + timer + R"(,"nontimer":)" + nontimer +
         R"(,"playerCount":"5"})";
}

std::size_t Asked(const TestApp& app) {
  std::size_t asked = 0;
  for (const auto& request : app.http.Requests()) asked += request.url.ends_with(PATH) ? 1 : 0;
  return asked;
}

TEST(OnlineCounts, TheHomeScreenShowsTheCountsOfAnAnswerAndKeepsThemOnABadOne) {
  struct Case {
    const char* name;
    int status;
    std::string answer;
    std::string online2;  // the texts after a good answer of 7 and 8, then this one
    std::string online4;
  };
  const std::vector<Case> cases = {
      {"whole part of each text", 200, Counts(R"("12.0")", R"("3")"), "Player : 12", "Player : 3"},
      {"numbers", 200, Counts("9", "0"), "Player : 9", "Player : 0"},
      {"a member missing", 200, R"({"count2player":"1","nontimer":"2"})", "Player : 7", "Player : 8"},
      {"null", 200, Counts("null", R"("3")"), "Player : 7", "Player : 8"},
      {"negative", 200, Counts(R"("-2")", R"("3")"), "Player : 7", "Player : 8"},
      {"not a count", 200, Counts(R"("many")", R"("3")"), "Player : 7", "Player : 8"},
      {"huge", 200, Counts("\"" + std::string(5000, '9') + "\"", R"("3")"), "Player : 7", "Player : 8"},
      {"wrong type", 200, Counts("[1]", R"({"n":3})"), "Player : 7", "Player : 8"},
      {"not an object", 200, R"(["12","3"])", "Player : 7", "Player : 8"},
      {"not JSON", 200, "<html>", "Player : 7", "Player : 8"},
      {"server error", 500, Counts(R"("1")", R"("1")"), "Player : 7", "Player : 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuStartFixture f("");
    f.app.http.AnswerAfter(PATH, 0, 200, Counts(R"("7")", R"("8")"));
    f.menu->ShowScreen(MainMenuScreens::Settings);
    f.app.RunFor(0.5);
    f.menu->ShowScreen(MainMenuScreens::MainMenu);
    f.app.RunFor(0.5);
    ASSERT_EQ(f.HomeText("OnlineCount2"), "Player : 7");
    ASSERT_EQ(f.HomeText("OnlineCount4"), "Player : 8");
    // An answer counts as a whole or not at all: with nontimer "2" and no timer, both counters
    // stay at 7 and 8 instead of showing 2 beside 8.
    f.app.http.AnswerAfter(PATH, 0, c.status, c.answer);
    f.app.RunFor(menuSocketController::REFRESH_SECONDS + 0.5);
    EXPECT_EQ(f.HomeText("OnlineCount2"), c.online2);
    EXPECT_EQ(f.HomeText("OnlineCount4"), c.online4);
  }
}

TEST(OnlineCounts, TheCountsFollowTheServerWhileTheHomeScreenIsOpenOneQuestionAtATime) {
  MenuStartFixture f("");
  f.app.http.AnswerAfter(PATH, 0, 200, Counts(R"("0")", R"("0")"));
  f.menu->ShowScreen(MainMenuScreens::Settings);
  f.app.RunFor(0.5);
  // The start of the program may already have asked, so the test compares with this baseline and
  // not with zero.
  const std::size_t before = Asked(f.app);
  f.app.RunFor(3 * menuSocketController::REFRESH_SECONDS);
  EXPECT_EQ(Asked(f.app), before) << "not asked while another screen is shown";

  f.menu->ShowScreen(MainMenuScreens::MainMenu);
  f.app.RunFor(0.5);
  EXPECT_EQ(f.HomeText("OnlineCount2"), "Player : 0");
  f.app.http.AnswerAfter(PATH, 0, 200, Counts(R"("2")", R"("4")"));
  f.app.RunFor(menuSocketController::REFRESH_SECONDS);
  EXPECT_EQ(f.HomeText("OnlineCount2"), "Player : 2");
  EXPECT_EQ(f.HomeText("OnlineCount4"), "Player : 4");

  // A server that is slow to answer is not asked again meanwhile.
  f.app.http.AnswerAfter(PATH, SecondsToMicros(5 * menuSocketController::REFRESH_SECONDS), 200,
                         Counts(R"("6")", R"("1")"));
  const std::size_t slowFrom = Asked(f.app);
  // The answer takes five intervals. Four intervals therefore hold the one question that is due
  // and would hold more if a pending question did not block the next; the two after them let the
  // answer arrive.
  f.app.RunFor(4 * menuSocketController::REFRESH_SECONDS);
  EXPECT_EQ(Asked(f.app), slowFrom + 1);
  f.app.RunFor(2 * menuSocketController::REFRESH_SECONDS);
  EXPECT_EQ(f.HomeText("OnlineCount2"), "Player : 6");
}

}  // namespace
}  // namespace ludo
