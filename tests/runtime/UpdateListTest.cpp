/*
 * Checks when behaviours get their Start and Update calls, and when the world may sleep because no
 * active behaviour needs a frame. Tickers write their calls to a shared log, which is compared
 * frame by frame while nodes and behaviours are switched off, created or destroyed, between frames
 * or in the middle of an update pass. The later tests compare NextWakeTime with the scheduler's
 * present time, meaning a frame is due now, or with NEVER.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "runtime/Behaviour.h"

namespace ludo {
namespace {

// Notes its Start and Update calls; an Update may act on the scene through `onUpdate`.
struct Ticker : Behaviour {
  // Start and Update write through this without a null check, so it must be set before the first
  // frame; Scene::Make does that.
  std::vector<std::string>* log = nullptr;
  std::string label;
  std::function<void()> onUpdate;
  void Start() override { log->push_back(label + ":Start"); }
  void Update() override {
    log->push_back(label);
    // The action is taken out of the member before it is called, so it runs in one frame only.
    // Otherwise the case that creates a ticker would add another one in the second frame.
    if (onUpdate) std::exchange(onUpdate, {})();
  }
};

// An input-driven behaviour: it updates, but an idle frame may be skipped for it.
struct Idle : Behaviour {
  void Update() override {}
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }
};

// Keeps the default answer of NeedsEveryFrame, which the wake tests show to be true while the
// behaviour is active.
struct EveryFrame : Behaviour {
  void Update() override {}
};

// Three tickers a, b, c created in that order on nodes A, B (under the parent P) and C; no frame
// has run yet.
struct Scene {
  std::vector<std::string> log;  // outlives the app, whose teardown may still log
  TestApp app;
  // Members are initialised in the order they are declared: log and app first, then the nodes,
  // then the tickers that are put on them. The tickers' order is the creation order the tests rely
  // on, so moving a line changes the expected logs.
  Node* nodeA = &app.world.SceneRoot().AddChild("A");
  Node* parentP = &app.world.SceneRoot().AddChild("P");
  Node* nodeB = &parentP->AddChild("B");
  Node* nodeC = &app.world.SceneRoot().AddChild("C");
  Ticker* a = &Make(*nodeA, "a");
  Ticker* b = &Make(*nodeB, "b");
  Ticker* c = &Make(*nodeC, "c");

  Ticker& Make(Node& node, std::string label) {
    // The log and label are set after Add returns. That is early enough because Start waits for a
    // frame and does not run inside Add.
    auto& t = node.Add<Ticker>();
    t.log = &log;
    t.label = std::move(label);
    return t;
  }
  // What one frame logged.
  std::vector<std::string> Frame() {
    // Cleared first, so the copy returned holds the calls of this one frame.
    log.clear();
    app.RunFrame();
    return log;
  }
};

using Strings = std::vector<std::string>;

TEST(UpdateList, ABehaviourBackFromInactivityUpdatesInCreationOrder) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> off;
    std::function<void(Scene&)> on;
    Strings whileOff;
  };
  const std::vector<Case> cases = {
      {"own node deactivated", [](auto& t) { t.nodeA->SetActive(false); }, [](auto& t) { t.nodeA->SetActive(true); },
       {"b", "c"}},
      {"behaviour disabled", [](auto& t) { t.a->SetEnabled(false); }, [](auto& t) { t.a->SetEnabled(true); },
       {"b", "c"}},
      {"parent deactivated", [](auto& t) { t.parentP->SetActive(false); },
       [](auto& t) { t.parentP->SetActive(true); }, {"a", "c"}},
      {"off and on again between frames",
       [](auto& t) {
         // Going off and on without a frame in between must leave c in the list exactly once,
         // neither lost nor updated twice.
         t.nodeC->SetActive(false);
         t.nodeC->SetActive(true);
       },
       [](auto&) {}, {"a", "b", "c"}},
  };
  // One scene serves the whole table, so each case has to leave all three tickers running again.
  // Their Starts are used up by the first frame, and a second one would show in the log.
  Scene scene;
  // A behaviour's Start comes right before its own first Update; the pass does not start
  // everything first and update afterwards.
  EXPECT_EQ(scene.Frame(), (Strings{"a:Start", "a", "b:Start", "b", "c:Start", "c"}));
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    step.off(scene);
    EXPECT_EQ(scene.Frame(), step.whileOff);
    step.on(scene);
    EXPECT_EQ(scene.Frame(), (Strings{"a", "b", "c"})) << "no second Start, and the creation order holds";
  }
}

TEST(UpdateList, ChangesDuringTheUpdatePassFollowCreationOrder) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> prepare;  // before the first logged frame
    Strings thisFrame;
    Strings nextFrame;
  };
  // The pass goes through behaviours in creation order, and one whose turn has gone by waits for
  // the next frame. The last two cases differ: destroying the behaviour b skips it at once, while
  // destroying its node still lets b start and update in this frame, and it is gone from the next.
  const std::vector<Case> cases = {
      {"a later behaviour enabled by an earlier one runs in the same frame",
       [](auto& t) {
         // Disabled before the first frame, c has not started yet. Since a runs before it, c is
         // enabled in time to get both Start and Update in the same pass.
         t.c->SetEnabled(false);
         t.a->onUpdate = [&t] { t.c->SetEnabled(true); };
       },
       {"a:Start", "a", "b:Start", "b", "c:Start", "c"}, {"a", "b", "c"}},
      {"an earlier behaviour enabled by a later one waits for the next frame",
       [](auto& t) {
         // When c switches A back on, a's turn is already over, so even a's Start has to wait for
         // the next frame.
         t.nodeA->SetActive(false);
         t.c->onUpdate = [&t] { t.nodeA->SetActive(true); };
       },
       {"b:Start", "b", "c:Start", "c"}, {"a:Start", "a", "b", "c"}},
      {"a behaviour created during the pass waits for the next frame",
       [](auto& t) { t.a->onUpdate = [&t] { t.Make(t.app.world.SceneRoot().AddChild("D"), "d"); }; },
       {"a:Start", "a", "b:Start", "b", "c:Start", "c"}, {"a", "b", "c", "d:Start", "d"}},
      {"a later behaviour deactivated by an earlier one is skipped",
       [](auto& t) { t.a->onUpdate = [&t] { t.parentP->SetActive(false); }; },
       {"a:Start", "a", "c:Start", "c"}, {"a", "c"}},
      {"a later behaviour destroyed by an earlier one is skipped, then freed",
       [](auto& t) { t.a->onUpdate = [&t] { t.b->Destroy(); }; },
       {"a:Start", "a", "c:Start", "c"}, {"a", "c"}},
      {"a node destroyed by an earlier behaviour lives to the end of the frame",
       [](auto& t) { t.a->onUpdate = [&t] { t.nodeB->Destroy(); }; },
       {"a:Start", "a", "b:Start", "b", "c:Start", "c"}, {"a", "c"}},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    // A new scene for each case, because the actions must fire in the very first frame, with the
    // Starts still due. The actions hold `t` by reference, so it has to live through both frames.
    Scene t;
    step.prepare(t);
    EXPECT_EQ(t.Frame(), step.thisFrame);
    EXPECT_EQ(t.Frame(), step.nextFrame);
  }
}

TEST(UpdateListWake, IdleFramesAreSkippableUnlessAnActiveBehaviourNeedsEveryFrame) {
  struct Case {
    const char* name;
    std::function<void(Node& parent, Node& child)> arrange;  // child holds an every-frame behaviour
    bool wakesNow;
  };
  const std::vector<Case> cases = {
      {"every-frame behaviour active", [](Node&, Node&) {}, true},
      {"its parent inactive", [](Node& parent, Node&) { parent.SetActive(false); }, false},
      {"its parent inactive, then active again",
       [](Node& parent, Node&) {
         parent.SetActive(false);
         parent.SetActive(true);
       },
       true},
      {"the behaviour disabled", [](Node&, Node& child) { child.Get<EveryFrame>()->SetEnabled(false); }, false},
      {"the behaviour destroyed", [](Node&, Node& child) { child.Get<EveryFrame>()->Destroy(); }, false},
      {"the child moved under an inactive node",
       [](Node& parent, Node& child) {
         // Hidden is a sibling of Parent. The child's own active flag is not touched: the inactive
         // node above it is what puts its behaviour to rest.
         Node& hidden = parent.Parent()->AddChild("Hidden");
         hidden.SetActive(false);
         child.SetParent(hidden);
       },
       false},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    TestApp app;
    Node& parent = app.world.SceneRoot().AddChild("Parent");
    Node& child = parent.AddChild("Child");
    child.Add<EveryFrame>();
    child.Add<Idle>();
    // This Idle stays active in all the cases. Where NEVER is expected, it therefore also shows
    // that an active behaviour can update without asking for frames.
    app.world.SceneRoot().AddChild("Button").Add<Idle>();
    // A Start still due asks for a frame by itself, as the next test shows, and would hide what is
    // measured here.
    app.RunFor(0.1);  // everything has started
    step.arrange(parent, child);
    app.RunFrame();  // a destroyed behaviour goes at the end of a frame
    const Micros now = app.world.GetScheduler().Now();
    EXPECT_EQ(app.world.NextWakeTime(), step.wakesNow ? now : Scheduler::NEVER);
  }
}

TEST(UpdateListWake, ABehaviourThatHasNotStartedWakesTheNextFrameOnlyOnceActive) {
  TestApp app;
  app.RunFrame();
  Node& node = app.world.SceneRoot().AddChild("Late");
  // Switched off before the behaviour is added, so there is no moment at which Start could become
  // due.
  node.SetActive(false);
  node.Add<Idle>();
  EXPECT_EQ(app.world.NextWakeTime(), Scheduler::NEVER) << "an inactive behaviour cannot start";
  node.SetActive(true);
  EXPECT_EQ(app.world.NextWakeTime(), app.world.GetScheduler().Now()) << "Start is due";
  app.RunFrame();
  // Start was the one reason to wake; once it has run, Idle does not need further frames.
  EXPECT_EQ(app.world.NextWakeTime(), Scheduler::NEVER);
}

}  // namespace
}  // namespace ludo
