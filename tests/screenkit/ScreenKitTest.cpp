/*
 * Checks the helpers that screens are built on: a stack that opens and closes screens in layers, a
 * table that sends button events to member functions, and a lock that lapses by itself. A small
 * manager behaviour owns the stack and hands it a callback, which the stack runs again when a
 * screen cannot be made yet. The fixture picks one of two policies for asking for the type already
 * open, and the tests run frames to let closed screens go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Behaviour.h"
#include "screenkit/ButtonWiring.h"
#include "screenkit/SceneButtonLock.h"
#include "screenkit/ScreenKitBehaviours.h"
#include "screenkit/ScreenStack.h"
#include "support/LogCapture.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// A manager with a stack of two layers; screens "A" and "B" (types 0 and 1) live in layer 0.
class StackHolder : public Behaviour {
 public:
  explicit StackHolder(ScreenStack::SameType sameType) : stack(*this, sameType) {}
  // The layers hang below the manager's node and have to exist before the first Show, which puts
  // its screens in layer 0.
  void Awake() override { stack.MakeLayers(GetNode(), 2); }
  ScreenStack::Outcome Show(int type) {
    const char* name = type == 0 ? "A" : "B";
    // When the answer is Later, the stack calls this function afterwards. It asks for the same
    // screen again and may be told Later once more, so `repeated` counts the retries, not the
    // first request. It captures the manager, so it must not run once the manager is gone.
    return stack.Show(0, type, name, [this, type] {
      ++repeated;
      Show(type);
    }).outcome;
  }
  ScreenStack stack;
  int repeated = 0;
};

struct StackFixture {
  explicit StackFixture(ScreenStack::SameType sameType) {
    RegisterScreenKitBehaviours(app.registry);
    // The screen number matches the type that Show pairs with this name: 0 for "A", 1 for "B".
    app.templates.Add("A", R"({"name": "A", "behaviours": [{"class": "ScreenScript", "screen": 0}]})");
    app.templates.Add("B", R"({"name": "B", "behaviours": [{"class": "ScreenScript", "screen": 1}]})");
    holder = &app.world.SceneRoot().AddChild("Manager").Add<StackHolder>(sameType);
    app.RunFrame();
  }
  [[nodiscard]] std::vector<std::string> Layer0() const {
    std::vector<std::string> names;
    for (Node* open : holder->stack.Open(0)) names.push_back(open->Name());
    return names;
  }
  TestApp app;
  // Points to a behaviour that lives in the app's world, so it is valid only as long as the
  // manager's node is.
  StackHolder* holder = nullptr;
};

TEST(ScreenStack, TheMenuKeepsAnOpenScreenAndWaitsAFrameForTheOnesItCloses) {
  StackFixture f(ScreenStack::SameType::Keep);
  EXPECT_EQ(f.holder->Show(0), ScreenStack::Outcome::Created);
  EXPECT_EQ(f.holder->Show(0), ScreenStack::Outcome::AlreadyOpen);
  EXPECT_EQ(f.Layer0(), std::vector<std::string>{"A"});
  // Under Keep, another type closes A but does not create B yet. The layer is empty until a retry
  // finds A gone, hence the two frames below.
  EXPECT_EQ(f.holder->Show(1), ScreenStack::Outcome::Later);
  EXPECT_TRUE(f.Layer0().empty()) << "the old screen closes at once";
  f.app.RunFrame();
  f.app.RunFrame();
  EXPECT_EQ(f.Layer0(), std::vector<std::string>{"B"});
  EXPECT_GE(f.holder->repeated, 1) << "asked again each frame until the old screen is gone";
  EXPECT_EQ(f.holder->stack.TopType(), 1);
}

TEST(ScreenStack, TheTableReopensTheSameScreenFreshAndMakesAnotherAtOnce) {
  StackFixture f(ScreenStack::SameType::Reopen);
  EXPECT_EQ(f.holder->Show(0), ScreenStack::Outcome::Created);
  Node* first = f.holder->stack.Find(0, 0);
  EXPECT_EQ(f.holder->Show(1), ScreenStack::Outcome::Created) << "another type does not wait";
  EXPECT_EQ(f.Layer0(), std::vector<std::string>{"B"});
  // Under Reopen it is the same type that has to wait: the open B is closed first, and the single
  // retry creates a new one.
  EXPECT_EQ(f.holder->Show(1), ScreenStack::Outcome::Later);
  f.app.RunFrame();
  f.app.RunFrame();
  ASSERT_EQ(f.Layer0(), std::vector<std::string>{"B"});
  EXPECT_NE(f.holder->stack.Find(0, 1), first);
  EXPECT_EQ(f.holder->repeated, 1);
}

TEST(ScreenStack, ARepeatWaitingForItsFrameEndsWithTheManager) {
  StackFixture f(ScreenStack::SameType::Keep);
  f.holder->Show(0);
  // Answers Later, which leaves a retry pending when the manager is destroyed on the next line.
  f.holder->Show(1);
  f.holder->GetNode().Destroy();
  // Half a second of frames gives the retry ample time to run; it must have been dropped with the
  // manager whose pointer it holds.
  f.app.RunFor(0.5);
  EXPECT_EQ(f.app.world.Find("Manager"), nullptr);
}

class Screen : public Behaviour {
 public:
  // The table is built on the first call and shared by all instances, which is why Dispatch is
  // told the screen to act on.
  static const ButtonTable<Screen>& Buttons() {
    static const ButtonTable<Screen> table{"Screen", {{"play", &Screen::OnPlay}, {"back", &Screen::OnBack}}};
    return table;
  }
  void OnPlay() { heard.push_back("play"); }
  void OnBack() { heard.push_back("back"); }
  std::vector<std::string> heard;
};

TEST(ButtonTable, EachEventReachesItsOwnHandlerAndAnUnknownOneIsOnlyLogged) {
  TestApp app;
  Screen& screen = app.world.SceneRoot().AddChild("Screen").Add<Screen>();
  LogCapture log(spdlog::level::warn);
  EXPECT_TRUE(Screen::Buttons().Dispatch(screen, "back"));
  EXPECT_TRUE(Screen::Buttons().Dispatch(screen, "play"));
  // Event names are matched with their case: "Play" is not "play", so no handler runs and one
  // warning is logged.
  EXPECT_FALSE(Screen::Buttons().Dispatch(screen, "Play"));
  EXPECT_EQ(screen.heard, (std::vector<std::string>{"back", "play"}));
  EXPECT_EQ(log.Take("UnHandlled Event found in Screen = Play").size(), 1u);
}

// The lock is taken at 0 and again at 0.3. At 0.6 a lock timed from the first call would have
// lapsed at 0.5, but this one holds until 0.8; at 0.9 it is free.
TEST(SceneButtonLock, ALockLapsesHalfASecondAfterItWasLastTaken) {
  TestApp app;
  Screen& owner = app.world.SceneRoot().AddChild("Owner").Add<Screen>();
  SceneButtonLock lock(owner);
  lock.Toggle(true);
  app.RunFor(0.3);
  lock.Toggle(true);
  app.RunFor(0.3);
  EXPECT_TRUE(lock.IsLocked()) << "taking it again starts the half second anew";
  app.RunFor(0.3);
  EXPECT_FALSE(lock.IsLocked());
  lock.Toggle(true);
  // Releasing by hand works at once, without waiting for the time to run out.
  lock.Toggle(false);
  EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
}  // namespace ludo
