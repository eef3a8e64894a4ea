/*
 * Checks which socket events a backlog gives up when they arrive faster than they can be shown. Up
 * to PACED_EVENTS everything is kept. Beyond that, events that a later one stands for go first,
 * then chat and gifts, then the table's own events, and losing one of the last is reported once
 * through TakeTableLost. Connection events and server verdicts may exceed the paced length but not
 * CAPACITY. The helpers build events with a readable label, and Drain turns what is left into a
 * list that can be compared with the expectation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "realtime/SocketBacklog.h"

namespace ludo {
namespace {

using nlohmann::json;
using Kind = SocketEvetns;

// An event whose argument carries `label`, so that a test can tell which events were kept.
SocketResponse Event(Kind kind, json argument) { return {kind, json::array({std::move(argument)}).dump()}; }

// Builds a table report with two players. The label sits in the first player's userId, where Label
// finds it; starts adds isStart there and names marks that player as the winner. The second player
// never wins, so a report without names has no winner at all.
SocketResponse Report(const std::string& label, bool starts = false, bool names = false) {
  json first = {{"userId", label}, {"isWin", names}};
  if (starts) first["isStart"] = true;
  return Event(Kind::PLAY_GAME, json::array({first, {{"userId", "other"}, {"isWin", false}}}));
}
// The title separates the two kinds: "m" is a chat line, which the sender's next line replaces,
// and "c" is a gift, which is not replaced.
SocketResponse Chat(const std::string& from, const std::string& label, const std::string& title = "m") {
  return Event(Kind::ON_MESSAGE_FOUND, {{"from", from}, {"title", title}, {"desc", label}});
}

// What an event is called in the expectations: its kind and what its argument says.
std::string Label(const SocketResponse& response) {
  // Parsing with exceptions turned off yields a discarded value for bad text, which is not an
  // array. CONNECT and DISCONNECT carry empty data and so end up with their bare name.
  const json arguments = json::parse(response.data, nullptr, false);
  if (!arguments.is_array() || arguments.empty()) return SocketEvetnsName(response.eventType);
  const json& argument = arguments[0];
  // The default is the argument as JSON, which keeps the quotes around a text: a roll labelled d2
  // reads ON_DICE_RESULT_FOUND "d2". Reports and chat lines replace it below with a plain label.
  std::string what = argument.dump();
  if (argument.is_array() && !argument.empty()) what = argument[0].value("userId", "");
  if (argument.is_object() && argument.contains("desc")) what = argument["desc"].get<std::string>();
  return std::string(SocketEvetnsName(response.eventType)) + " " + what;
}

// Pops until the backlog gives nothing more, so it is empty afterwards. The time 0 matches the
// time of the pushes.
std::vector<std::string> Drain(SocketBacklog& backlog) {
  std::vector<std::string> labels;
  while (std::optional<SocketResponse> next = backlog.Pop(0)) labels.push_back(Label(*next));
  return labels;
}

// Each case's events are followed by events that do nothing until the backlog is one longer than
// it can show in its few seconds; what is left is worked off in arrival order.
TEST(SocketBacklogTest, WhatALaterEventStandsForIsDroppedOnceTheBacklogIsBehind) {
  struct Case {
    const char* what;
    std::vector<SocketResponse> events;
    std::vector<std::string> kept;
  };
  // In each case the kept list is shorter than or equal to the events, and in the same order.
  // Where two events of a kind differ in weight, the lighter one does not replace the heavier: a
  // plain report cannot stand for one that starts the match or names a winner, and a wait of 5
  // cannot stand for one that reached 0.
  const std::vector<Case> cases = {
      {"older table reports give way to the newest",
       {Report("a"), Report("b"), Report("c")},
       {"PLAY_GAME c"}},
      {"the report that starts the match stays until a later one starts it too",
       {Report("start", true), Report("b"), Report("restart", true), Report("c")},
       {"PLAY_GAME restart", "PLAY_GAME c"}},
      {"a report naming the winner stays unless a later one names one too",
       {Report("won", false, true), Report("b")},
       {"PLAY_GAME won", "PLAY_GAME b"}},
      {"rolls and moves give way to a later report, not to each other",
       {Event(Kind::ON_DICE_RESULT_FOUND, "d1"), Event(Kind::ON_TOKEN_MOVE_EVENT_FOUND, "m1"), Report("b"),
        Event(Kind::ON_DICE_RESULT_FOUND, "d2"), Event(Kind::ON_TOKEN_MOVE_EVENT_FOUND, "m2")},
       {"PLAY_GAME b", "ON_DICE_RESULT_FOUND \"d2\"", "ON_TOKEN_MOVE_EVENT_FOUND \"m2\""}},
      {"a countdown gives way to its next tick only",
       {Event(Kind::ROLL_DICE_COUNT_DOWN, 5), Event(Kind::MATCH_MAKING_COUNT_DOWN, 9),
        Event(Kind::ROLL_DICE_COUNT_DOWN, 4), Event(Kind::IS_BOT_WINNER, "No"), Event(Kind::IS_BOT_WINNER, "Yes")},
       {"MATCH_MAKING_COUNT_DOWN 9", "ROLL_DICE_COUNT_DOWN 4", "IS_BOT_WINNER \"Yes\""}},
      {"a matchmaking wait that ran out stays unless a later one ran out too",
       {Event(Kind::MATCH_MAKING_COUNT_DOWN, 0), Event(Kind::MATCH_MAKING_COUNT_DOWN, 5),
        Event(Kind::MATCH_MAKING_COUNT_DOWN, "-1"), Event(Kind::MATCH_MAKING_COUNT_DOWN, 3)},
       {"MATCH_MAKING_COUNT_DOWN \"-1\"", "MATCH_MAKING_COUNT_DOWN 3"}},
      {"a chat line gives way to its sender's next one; gifts all fly",
       {Chat("7", "hi"), Chat("7", "rose", "c"), Chat("8", "hello"), Chat("7", "again"), Chat("7", "lily", "c")},
       {"ON_MESSAGE_FOUND rose", "ON_MESSAGE_FOUND hello", "ON_MESSAGE_FOUND again", "ON_MESSAGE_FOUND lily"}},
      {"connection events and the server's verdicts always stay",
       {SocketResponse{Kind::DISCONNECT, ""}, SocketResponse{Kind::CONNECT, ""},
        Event(Kind::ON_RECONNECTED, "Reconnect Success"), Event(Kind::SESSION_MESSAGE, "Failed"),
        Event(Kind::SESSION_MESSAGE, "Failed")},
       {"DISCONNECT", "CONNECT", "ON_RECONNECTED \"Reconnect Success\"", "SESSION_MESSAGE \"Failed\"",
        "SESSION_MESSAGE \"Failed\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SocketBacklog backlog;
    for (const SocketResponse& event : c.events) backlog.Push(event, 0);
    // The loop includes PACED_EVENTS itself, so the pushes add up to PACED_EVENTS + 1, the
    // smallest backlog that drops anything. With three events it adds PACED_EVENTS - 2 fillers,
    // and none of them appears among the kept events.
    for (std::size_t i = c.events.size(); i <= SocketBacklog::PACED_EVENTS; ++i)
      backlog.Push(Event(Kind::SINGLE_PLAYER_OBJECT, 0), 0);
    EXPECT_EQ(Drain(backlog), c.kept);
    EXPECT_FALSE(backlog.TakeTableLost()) << "nothing of the table went without a stand-in";
  }
}

TEST(SocketBacklogTest, ABacklogWithinItsFewSecondsIsShownWhole) {
  SocketBacklog backlog;
  std::vector<std::string> sent;
  // Countdown ticks would replace each other in a longer backlog. Stopping at exactly PACED_EVENTS
  // shows that the limit itself still counts as within.
  for (std::size_t i = 0; i < SocketBacklog::PACED_EVENTS; ++i) {
    backlog.Push(Event(Kind::ROLL_DICE_COUNT_DOWN, static_cast<int>(i)), 0);
    sent.push_back("ROLL_DICE_COUNT_DOWN " + std::to_string(i));
  }
  EXPECT_EQ(Drain(backlog), sent);
}

// Beyond its few seconds and with nothing later to stand for them, chat and gifts go first, then
// the table's own events, which the backlog then reports as lost; the server's verdicts stay, up
// to the capacity that bounds memory.
TEST(SocketBacklogTest, WhatNothingStandsForIsDroppedMessagesFirstThenTheTable) {
  SocketBacklog backlog;
  // Fifty events in all, ten rolls and forty gifts, with no later report to stand for the rolls.
  // The surplus comes off the gifts alone.
  for (int i = 0; i < 10; ++i) backlog.Push(Event(Kind::ON_DICE_RESULT_FOUND, "early" + std::to_string(i)), 0);
  for (int i = 0; i < 40; ++i) backlog.Push(Chat("7", "gift" + std::to_string(i), "c"), 0);
  EXPECT_EQ(backlog.size(), SocketBacklog::PACED_EVENTS);
  EXPECT_FALSE(backlog.TakeTableLost()) << "gifts went, the table's events stay";

  // Together with the ten rolls this makes fifty table events, more than PACED_EVENTS. Dropping
  // the remaining gifts is no longer enough, so table events have to go and the loss is flagged.
  for (int i = 0; i < 40; ++i) backlog.Push(Event(Kind::ON_TOKEN_MOVE_EVENT_FOUND, "late" + std::to_string(i)), 0);
  EXPECT_TRUE(backlog.TakeTableLost());
  // Taking the flag also resets it, so one loss leads to one reaction by the caller.
  EXPECT_FALSE(backlog.TakeTableLost()) << "reported once";
  std::vector<std::string> kept = Drain(backlog);
  ASSERT_EQ(kept.size(), SocketBacklog::PACED_EVENTS);
  EXPECT_EQ(kept.back(), "ON_TOKEN_MOVE_EVENT_FOUND \"late39\"") << "the newest are kept";

  // Verdicts are kept past PACED_EVENTS, so the hard limit alone can stop this growth; the 100
  // extra pushes must not raise the size.
  for (std::size_t i = 0; i < SocketBacklog::CAPACITY + 100; ++i)
    backlog.Push(Event(Kind::SESSION_MESSAGE, "Failed"), 0);
  EXPECT_EQ(backlog.size(), SocketBacklog::CAPACITY);
  backlog.Clear();
  EXPECT_TRUE(backlog.empty());
}

}  // namespace
}  // namespace ludo
