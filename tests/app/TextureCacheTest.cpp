/*
 * Draws picture nodes through a renderer and reads the pixels back, to pin down when a picture's
 * bytes are dropped and when its maker has to run again. The fixture registers one catalogue
 * picture whose maker counts its calls, and hands a second picture straight to a node. Each test
 * then changes what is shown, or which renderer draws, and compares the counts with the captured
 * colours. A frame is run after nodes change and before they are drawn.
 */
#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "app/NodeRenderer.h"
#include "runtime/Image.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Sixteen pixels of four bytes give the 64 bytes that a picture keeping its pixels must still
// have. One opaque colour throughout means that stretching it over the 80 x 80 node cannot change
// the sampled value.
PicturePtr Square(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto picture = std::make_shared<Picture>();
  picture->name = name;
  picture->width = picture->height = 4;
  for (int i = 0; i < 16; ++i) picture->rgba.insert(picture->rgba.end(), {r, g, b, 255});
  picture->revision = 1;
  return picture;
}

// An 80 x 80 picture node under `parent` at (x, y).
Image& AddPictureNode(Node& parent, const std::string& name, float x, float y) {
  Node& node = parent.AddChild(name);
  node.localPosition = {x, y};
  node.size = {80, 80};
  return node.Add<Image>();
}

// Pictures drawn through the renderer: the catalogue's own are held once (in their texture), and
// come back whenever a texture has to be made again.
class PictureTextures : public SdlCanvas {
 protected:
  void SetUp() override {
    SdlCanvas::SetUp();
    app.resources.AddPicture("Art/Green", [this] {
      ++makings;
      return Square("Art/Green", 30, 200, 40);
    });
    AddPictureNode(app.world.SceneRoot(), "Own", 100, 100).SetSprite("Art/Green");
    // Given as a picture and not by name, so there is no maker to call should its pixels be lost.
    AddPictureNode(app.world.SceneRoot(), "Downloaded", 300, 100).SetPicture(downloaded);
    app.RunFrame();
  }

  std::unique_ptr<PngImage> Draw(NodeRenderer& with) { return DrawAndCapture(with, *window, app.world, true); }

  TestApp app;
  PicturePtr downloaded = Square("Avatars/7", 220, 40, 200);
  int makings = 0;
};

TEST_F(PictureTextures, OwnPicturesGiveUpTheirPixelsOnceUploadedAndOthersKeepThem) {
  auto png = Draw(*renderer);
  ASSERT_TRUE(png->Ok());
  EXPECT_TRUE(Near(png->At(100, 100), 30, 200, 40));
  EXPECT_TRUE(Near(png->At(300, 100), 220, 40, 200));
  const PicturePtr own = app.resources.GetPicture("Art/Green");
  EXPECT_TRUE(own->rgba.empty());
  EXPECT_EQ(own->width, 4);
  EXPECT_EQ(downloaded->rgba.size(), 64u) << "a picture the catalogue cannot make again keeps its pixels";

  // The bytes are gone by now, so the right colour with the count still at 1 can only come from
  // the texture made at the first draw.
  png = Draw(*renderer);
  EXPECT_TRUE(Near(png->At(100, 100), 30, 200, 40)) << "the kept texture still draws it";
  EXPECT_EQ(makings, 1);
}

TEST_F(PictureTextures, ANewTextureIsMadeFromThePictureMadeAgain) {
  (void)Draw(*renderer);
  ASSERT_EQ(makings, 1);
  // A second renderer has no textures yet, as after the window's renderer was made anew.
  NodeRenderer fresh(window->Renderer());
  auto png = Draw(fresh);
  ASSERT_TRUE(png->Ok());
  EXPECT_TRUE(Near(png->At(100, 100), 30, 200, 40));
  EXPECT_TRUE(Near(png->At(300, 100), 220, 40, 200));
  // One making for each renderer's texture, 1 + 1. The downloaded picture needed none, as it still
  // had its bytes.
  EXPECT_EQ(makings, 2);
  EXPECT_TRUE(app.resources.GetPicture("Art/Green")->rgba.empty()) << "released again once uploaded";
}

TEST_F(PictureTextures, AScenesPicturesLiveUntilTheSceneIsLeftAndThoseStillShownStay) {
  int blueMakings = 0;
  app.resources.AddPicture("Art/Blue", [&blueMakings] {
    ++blueMakings;
    return Square("Art/Blue", 20, 40, 220);
  });
  // Under the persistent root, so this node outlives the scene change below, while "Own" under the
  // scene root does not.
  AddPictureNode(app.world.PersistentRoot(), "Kept", 100, 300).SetSprite("Art/Blue");
  app.RunFrame();
  for (int frame = 0; frame < 3; ++frame) (void)Draw(*renderer);
  EXPECT_EQ(makings, 1) << "named only by its node, the picture lives while it is shown";
  Node& own = *app.world.Find("Own");
  own.SetActive(false);
  app.RunFrame();
  (void)Draw(*renderer);
  own.SetActive(true);
  app.RunFrame();
  auto png = Draw(*renderer);
  EXPECT_TRUE(Near(png->At(100, 100), 30, 200, 40));
  EXPECT_EQ(makings, 1) << "hidden and shown again within the scene, it is not made again";
  // Holding the pointer keeps this object's address in use, so a picture made anew could not pass
  // the identity check after the scene change.
  const PicturePtr blue = app.resources.GetMadePicture("Art/Blue");
  ASSERT_NE(blue, nullptr);

  ASSERT_TRUE(app.templates.Add("Next", R"({"name": "Next"})"));
  app.world.LoadScene("Next");
  app.RunFrame();
  png = Draw(*renderer);
  ASSERT_TRUE(png->Ok());
  EXPECT_EQ(app.resources.GetMadePicture("Art/Green"), nullptr) << "the scene left behind let go of its picture";
  EXPECT_EQ(app.resources.GetMadePicture("Art/Blue"), blue) << "still shown, so still the same picture";
  EXPECT_EQ(blueMakings, 1);
  EXPECT_TRUE(Near(png->At(100, 300), 20, 40, 220));
  EXPECT_FALSE(Near(png->At(100, 100), 30, 200, 40));

  AddPictureNode(app.world.SceneRoot(), "Back", 100, 100).SetSprite("Art/Green");
  app.RunFrame();
  png = Draw(*renderer);
  EXPECT_TRUE(Near(png->At(100, 100), 30, 200, 40)) << "made again and given a new texture";
  // The first making served the old scene, hiding included; the second came only after that scene
  // had been left and the name was used again.
  EXPECT_EQ(makings, 2);
}

}  // namespace
}  // namespace ludo
