/*
 * Node trees and the behaviours on them are taken through activation, destruction, lookup,
 * reparenting and scene switches. A logging behaviour writes each hook it receives into a list
 * owned by the fixture, and the tests compare that list with the expected order. Destroying a node
 * hides it from lookups at once, but its hooks run at the end of the frame, so tests run a frame
 * before checking the teardown.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "runtime/Behaviour.h"

namespace ludo {
namespace {

struct Lifecycle : Behaviour {
  std::vector<std::string>* log = nullptr;
  std::string label;
  void Note(const char* what) const {
    // The log pointer is null until Attach sets it, after Add has returned. A hook that runs
    // inside Add therefore notes nothing instead of following a null pointer.
    if (log) log->push_back(label + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Has no hooks of its own; it serves as an owner for tasks and delayed calls.
struct Quiet : Behaviour {};

struct NodeTest : ::testing::Test {
  std::vector<std::string> log;  // outlives the app, whose teardown still logs
  TestApp app;
  Lifecycle& Attach(Node& node, std::string label) {
    auto& b = node.Add<Lifecycle>();
    b.log = &log;
    b.label = std::move(label);
    return b;
  }
};

TEST_F(NodeTest, LifecycleRunsInEngineOrder) {
  app.RunFrame();
  Node& node = app.world.SceneRoot().AddChild("A");
  // Deactivating first holds back Awake until the log is connected, so the list below can start
  // with it.
  node.SetActive(false);
  Attach(node, "a");
  EXPECT_TRUE(log.empty()) << "nothing runs on an inactive object";
  node.SetActive(true);
  app.RunFrame();
  app.RunFrame();
  node.SetActive(false);
  // The node is already inactive here, so OnDisable is not logged a second time before OnDestroy.
  node.Destroy();
  app.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update",
                                           "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(NodeTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
  Node& parent = app.world.SceneRoot().AddChild("Parent");
  Node& child = parent.AddChild("Child");
  Attach(child, "child");
  app.RunFrame();
  log.clear();
  parent.Destroy();
  EXPECT_EQ(app.Find("Parent"), nullptr) << "a destroyed node is no longer found";
  EXPECT_TRUE(log.empty()) << "hooks wait for the end of the frame";
  app.RunFrame();
  // The child still gets its Update in this frame, because the teardown comes after the updates.
  EXPECT_EQ(log, (std::vector<std::string>{"child:Update", "child:OnDisable", "child:OnDestroy"}));
  EXPECT_EQ(app.world.SceneRoot().ChildCount(), 0u);
}

TEST_F(NodeTest, FindFollowsNamedPathsAndSkipsMissingOnes) {
  Node& bg = app.world.SceneRoot().AddChild("Bg");
  bg.AddChild("Mobile").AddChild("Text");
  bg.AddChild("Mobile");  // a second child of the same name: the first one wins
  EXPECT_EQ(app.Find("Bg/Mobile/Text")->Name(), "Text");
  EXPECT_EQ(app.Find("Bg/Mobile"), bg.Child(0));
  EXPECT_EQ(app.Find("Bg/Nothing"), nullptr);
  EXPECT_EQ(app.Find("Bg/Mobile/Text/Deeper"), nullptr);
  EXPECT_EQ(app.Find("Bg/Mobile/Text")->Path(), "Bg/Mobile/Text");
}

TEST_F(NodeTest, WorldPositionComposesParentsAndReparentingCanKeepIt) {
  Node& a = app.world.SceneRoot().AddChild("A");
  a.localPosition = {100, 200};
  a.localScale = {2, 2};
  Node& b = a.AddChild("B");
  b.localPosition = {10, -5};
  // The parent's scale applies to the child's offset before its position is added: 100 + 2 * 10 =
  // 120 and 200 + 2 * -5 = 190.
  EXPECT_EQ(b.WorldPosition(), (Vec2{120, 190}));
  Node& c = app.world.SceneRoot().AddChild("C");
  c.localPosition = {50, 50};
  // Passing true keeps the world position, so the local one has to change: under C at (50, 50) it
  // becomes about (70, 140).
  b.SetParent(c, true);
  EXPECT_EQ(b.Parent(), &c);
  EXPECT_NEAR(b.WorldPosition().x, 120, 1e-3);
  EXPECT_NEAR(b.WorldPosition().y, 190, 1e-3);
}

TEST_F(NodeTest, DeactivatingAnObjectStopsItsTasks) {
  Node& node = app.world.SceneRoot().AddChild("A");
  auto& quiet = node.Add<Quiet>();
  bool resumed = false;
  // The flag is a parameter because a coroutine copies its parameters into its own frame, while
  // captures stay in the lambda object.
  auto waiting = [](bool* flag) -> Task {
    co_await WaitForSeconds(1.0);
    *flag = true;
  };
  quiet.StartTask(waiting(&resumed));
  node.SetActive(false);
  // Activating the node again does not revive the task, even though the run below lasts longer
  // than its one second wait.
  node.SetActive(true);
  app.RunFor(2.0);
  EXPECT_FALSE(resumed);
}

TEST_F(NodeTest, DestroyingABehaviourCancelsItsDelayedCalls) {
  Node& node = app.world.SceneRoot().AddChild("A");
  auto& quiet = node.Add<Quiet>();
  int calls = 0;
  quiet.InvokeRepeating(0.1, 0.1, [&] { ++calls; });
  // Calls fall due at 0.1 and 0.2, which makes two before the behaviour goes.
  app.RunFor(0.25);
  quiet.Destroy();
  app.RunFor(1.0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(node.Get<Quiet>(), nullptr);
}

TEST_F(NodeTest, ASceneSwitchDestroysTheOldSceneAndKeepsThePersistentRoot) {
  ASSERT_TRUE(app.templates.Add("SceneA", R"({"name": "MenuScene", "children": [{"name": "Title"}]})"));
  ASSERT_TRUE(app.templates.Add("SceneB", R"({"name": "GameScene"})"));
  Node& keeper = app.world.PersistentRoot().AddChild("GlobalGameManager");
  Attach(keeper, "keeper");
  // LoadScene takes the template's name, while Find uses the name of the root node inside it.
  app.world.LoadScene("SceneA");
  app.RunFrame();
  ASSERT_NE(app.Find("MenuScene/Title"), nullptr);
  Attach(*app.Find("MenuScene"), "menu");
  bool loaded = false;
  app.world.LoadScene("SceneB", [&] { loaded = app.Find("GameScene") != nullptr; });
  app.RunFrame();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(app.Find("MenuScene"), nullptr);
  EXPECT_NE(app.Find("GlobalGameManager"), nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "menu:OnDestroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "keeper:OnDestroy"), log.end());
}

}  // namespace
}  // namespace ludo
