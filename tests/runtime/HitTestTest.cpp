/*
 * Taps and collider lookups are run against small JSON scenes to pin down which node answers when
 * several share a point. The fixture registers the scene, instantiates it under the scene root and
 * counts clicks. Each test then sends pointer input through the app, or asks the world directly
 * for a collider. A separate test at the end does the same for two toggles that share a group.
 */
#include <gtest/gtest.h>

#include "support/TestApp.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Toggle.h"

namespace ludo {
namespace {

// Two layers as the screen managers build them: a button in layer 1 and, above it, a panel in
// layer 2 that covers part of the screen.
constexpr const char* LAYERS = R"({
  "name": "Canvas", "pos": [270, 480], "size": [540, 960],
  "children": [
    {"name": "Layer1", "children": [
      {"name": "Play", "pos": [0, 0], "size": [200, 80], "image": {}, "button": {}},
      {"name": "Shop", "pos": [0, 300], "size": [200, 80], "image": {}, "button": {}}
    ]},
    {"name": "Layer2", "children": [
      {"name": "Panel", "pos": [0, 0], "size": [400, 200], "image": {"color": "#00000080"}}
    ]},
    {"name": "Board", "children": [
      {"name": "Token0", "pos": [-200, -300], "tag": "Tokens", "collider": [40, 40]},
      {"name": "Token1", "pos": [-200, -300], "tag": "Tokens", "collider": [40, 40], "drawOrder": 5},
      {"name": "Cell", "pos": [-200, -300], "tag": "Cells", "collider": [60, 60], "drawOrder": 9}
    ]}
  ]
})";

struct HitTestTest : ::testing::Test {
  TestApp app;
  int playClicks = 0;
  int shopClicks = 0;
  // Members are destroyed in reverse order, so both subscriptions go before the counters their
  // handlers write to and before the app.
  Subscription playTaps;
  Subscription shopTaps;
  void SetUp() override {
    ASSERT_TRUE(app.templates.Add("Layers", LAYERS));
    ASSERT_NE(app.world.Instantiate("Layers", app.world.SceneRoot()), nullptr);
    playTaps = app.Find("Canvas/Layer1/Play")->Get<Button>()->onClick.Subscribe([this] { ++playClicks; });
    shopTaps = app.Find("Canvas/Layer1/Shop")->Get<Button>()->onClick.Subscribe([this] { ++shopClicks; });
  }
};

TEST_F(HitTestTest, ATapOnAButtonUnderAHigherLayerPanelDoesNotReachIt) {
  // Play and the panel share the centre (270, 480), so the panel takes the tap although it has no
  // button. Shop lies 300 units away, well past the panel's half height of 100, and stays
  // reachable.
  EXPECT_FALSE(app.Tap("Canvas/Layer1/Play"));
  EXPECT_EQ(playClicks, 0);
  EXPECT_TRUE(app.Tap("Canvas/Layer1/Shop"));
  EXPECT_EQ(shopClicks, 1);
  app.Find("Canvas/Layer2/Panel")->Destroy();
  app.RunFrame();
  EXPECT_TRUE(app.Tap("Canvas/Layer1/Play"));
  EXPECT_EQ(playClicks, 1);
}

TEST_F(HitTestTest, AReleaseOutsideThePressedButtonOrOnADisabledOneIsNoClick) {
  const Vec2 shop = app.Find("Canvas/Layer1/Shop")->WorldPosition();
  app.world.GetInput().QueuePointerDown(shop);
  app.RunFrame();
  // Shop is 80 high, so a release 200 units from its centre is outside it.
  app.world.GetInput().QueuePointerUp(shop + Vec2{0, 200});
  app.RunFrame();
  EXPECT_EQ(shopClicks, 0);
  app.Find("Canvas/Layer1/Shop")->Get<Button>()->interactable = false;
  app.Tap("Canvas/Layer1/Shop");
  EXPECT_EQ(shopClicks, 0);
}

TEST_F(HitTestTest, CollidersAreFoundByTagTopmostFirst) {
  const Vec2 point = app.Find("Canvas/Board/Token0")->WorldPosition();
  EXPECT_EQ(app.world.RaycastCollider(point, "Tokens"), app.Find("Canvas/Board/Token1"));
  // The cell has draw order 9 and lies over both tokens, yet it did not hide them above: the tag
  // filters first, then draw order decides.
  EXPECT_EQ(app.world.RaycastCollider(point, "Cells"), app.Find("Canvas/Board/Cell"));
  // A token reaches 20 units from its centre, so 30 misses both.
  EXPECT_EQ(app.world.RaycastCollider(point + Vec2{30, 0}, "Tokens"), nullptr);
  app.Find("Canvas/Board/Token1")->SetActive(false);
  EXPECT_EQ(app.world.RaycastCollider(point, "Tokens"), app.Find("Canvas/Board/Token0"));
}

TEST(ToggleGroup, TurningOneOnTurnsTheOthersOff) {
  TestApp app;
  ASSERT_TRUE(app.templates.Add("Players", R"({"name": "Players", "pos": [270, 480], "children": [
    {"name": "Two", "pos": [-100, 0], "size": [80, 80], "image": {}, "toggle": {"group": "count", "isOn": true}},
    {"name": "Four", "pos": [100, 0], "size": [80, 80], "image": {}, "toggle": {"group": "count"}}]})"));
  app.world.Instantiate("Players", app.world.SceneRoot());
  auto* two = app.Find("Players/Two")->Get<Toggle>();
  auto* four = app.Find("Players/Four")->Get<Toggle>();
  app.Tap("Players/Four");
  EXPECT_TRUE(four->IsOn());
  EXPECT_FALSE(two->IsOn());
  // A second tap would switch off a toggle standing alone.
  app.Tap("Players/Four");
  EXPECT_TRUE(four->IsOn()) << "the chosen one of a group stays on";
}

}  // namespace
}  // namespace ludo
