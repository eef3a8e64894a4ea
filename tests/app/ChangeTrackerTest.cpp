/*
 * Checks which parts of the screen are redrawn between frames. The fixture's Frame runs the app,
 * describes each node in the draw list, compares these records with those of the previous call and
 * keeps them for the next. The tests therefore call Frame once to set the ground, change a node,
 * and look at the patches of the following call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/ChangeTracker.h"
#include "runtime/Image.h"
#include "runtime/Text.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// The tracker on its own, with texts measured as 10 pixels a character and 20 high.
struct TrackerFixture {
  TrackerFixture()
      : tracker([](const Text& text, Vec2, float) { return Vec2{10.0f * static_cast<float>(text.text.size()), 20}; }) {}

  Image& Panel(const char* name, Vec2 position, Vec2 size) {
    Node& node = app.world.SceneRoot().AddChild(name);
    node.localPosition = position;
    node.size = size;
    return node.Add<Image>();
  }
  // Describes the draw list and returns what changed since the last call.
  std::vector<PixelRect> Frame() {
    app.RunFrame();
    std::vector<ChangeTracker::Record> records;
    // The records follow the draw order, which is how a change of stacking alone can be noticed.
    for (Node* node : app.world.DrawList()) records.push_back(tracker.Describe(app.world, *node, box));
    std::vector<PixelRect> patches = tracker.FindChanges(records);
    // Must come after FindChanges; kept earlier, the new records would be compared with themselves
    // and nothing would ever change.
    tracker.Keep(std::move(records));
    return patches;
  }

  TestApp app;
  Letterbox box;
  ChangeTracker tracker;
};

TEST(ChangeTracker, OnlyWhatChangedIsDrawnAgain) {
  TrackerFixture f;
  Image& a = f.Panel("A", {100, 100}, {40, 40});
  f.Panel("B", {400, 400}, {40, 40});
  EXPECT_EQ(f.Frame().size(), 2u) << "the first frame draws each node that appeared";
  EXPECT_TRUE(f.Frame().empty()) << "an idle frame draws nothing";

  a.color = Color::FromRgba(255, 0, 0);
  const std::vector<PixelRect> recoloured = f.Frame();
  ASSERT_EQ(recoloured.size(), 1u);
  EXPECT_TRUE(recoloured[0].Intersects({100, 100, 1, 1}));
  EXPECT_FALSE(recoloured[0].Intersects({400, 400, 1, 1})) << "the node that stayed is not drawn again";

  a.GetNode().localPosition = {300, 100};
  const std::vector<PixelRect> moved = f.Frame();
  // The node is 40 wide and moved by 200, so its old and new places are too far apart to join into
  // one patch.
  ASSERT_EQ(moved.size(), 2u) << "where it was and where it is, apart";
  a.GetNode().Destroy();
  const std::vector<PixelRect> gone = f.Frame();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_TRUE(gone[0].Intersects({300, 100, 1, 1}));
}

TEST(ChangeTracker, ATextReachesAsFarAsItsMeasureAndAFlippedStackingIsDrawnAgain) {
  TrackerFixture f;
  Node& label = f.app.world.SceneRoot().AddChild("Label");
  label.localPosition = {200, 300};
  label.size = {20, 20};
  label.Add<Text>().text = "a long line of text";
  const ChangeTracker::Record text = f.tracker.Describe(f.app.world, label, f.box);
  // The text has 19 characters and measures 190, far more than its node's width of 20; the bounds
  // have to be at least twice the measure.
  EXPECT_GE(text.bounds.w, 2 * 190) << "the bounds cover the measured text, not only its rectangle";

  Image& under = f.Panel("Under", {100, 100}, {40, 40});
  f.Panel("Over", {110, 100}, {40, 40});
  f.Frame();
  // Neither panel moves or changes colour, only their order does, and the patch has to cover the
  // place where they overlap.
  under.GetNode().SetAsLastSibling();
  const std::vector<PixelRect> flipped = f.Frame();
  ASSERT_FALSE(flipped.empty());
  EXPECT_TRUE(flipped[0].Intersects({105, 100, 1, 1}));
}

TEST(ChangeTracker, ManyPatchesBecomeTheirUnion) {
  std::vector<PixelRect> patches;
  // The patches are 40 pixels apart and do not touch, yet nine are enough to be merged. The last
  // runs from 400 to 410, hence the width of 410.
  for (int i = 0; i < 9; ++i) ChangeTracker::AddPatch(patches, {i * 50, 0, 10, 10});
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0], (PixelRect{0, 0, 410, 10}));
  std::vector<PixelRect> touching;
  ChangeTracker::AddPatch(touching, {0, 0, 10, 10});
  ChangeTracker::AddPatch(touching, {10, 0, 10, 10});
  EXPECT_EQ(touching, (std::vector<PixelRect>{{0, 0, 20, 10}})) << "neighbours join";
}

}  // namespace
}  // namespace ludo
