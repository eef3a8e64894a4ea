#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "app/NodeRenderer.h"
#include "runtime/Image.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// The software renderer keeps the frame in the window's own surface; a resized window gets a new,
// blank surface, and the next frame must then be drawn whole although the tree did not change.
class FrameSurface : public SdlCanvas {
 protected:
  std::unique_ptr<PngImage> Draw(bool& drew, bool force = false) {
    return DrawAndCapture(*renderer, *window, app.world, force, &drew);
  }

  TestApp app;
};

TEST_F(FrameSurface, AResizedWindowIsDrawnWholeAgain) {
  Node& node = app.world.SceneRoot().AddChild("Panel");
  node.localPosition = {270, 480};
  node.size = {200, 200};
  node.Add<Image>().color = Color::FromRgba(250, 120, 10);
  app.RunFrame();
  bool drew = false;
  (void)Draw(drew);
  ASSERT_TRUE(drew);
  (void)Draw(drew);
  ASSERT_FALSE(drew) << "an unchanged tree is not drawn again";

  SDL_SetWindowSize(window->Window(), 270, 480);
  auto half = Draw(drew);
  EXPECT_TRUE(drew);
  ASSERT_TRUE(half->Ok());
  ASSERT_EQ(half->Width(), 270);
  EXPECT_TRUE(Near(half->At(135, 240), 250, 120, 10)) << "the panel, at the new scale";
  // Away from every node too, the frame is what a full redraw gives.
  auto full = Draw(drew, true);
  ASSERT_TRUE(full->Ok());
  int differing = 0;
  for (int y = 0; y < full->Height(); y += 3)
    for (int x = 0; x < full->Width(); x += 3)
      if (!Near(half->At(x, y), full->At(x, y).r, full->At(x, y).g, full->At(x, y).b, 2)) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace ludo
