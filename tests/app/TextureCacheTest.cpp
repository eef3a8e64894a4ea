#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "SdlFixture.h"
#include "app/NodeRenderer.h"
#include "app/Screenshot.h"
#include "runtime/Image.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

PicturePtr Square(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto picture = std::make_shared<Picture>();
  picture->name = name;
  picture->width = picture->height = 4;
  for (int i = 0; i < 16; ++i) picture->rgba.insert(picture->rgba.end(), {r, g, b, 255});
  picture->revision = 1;
  return picture;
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
    Node& own = app.world.SceneRoot().AddChild("Own");
    own.localPosition = {100, 100};
    own.size = {80, 80};
    own.Add<Image>().SetSprite("Art/Green");
    Node& other = app.world.SceneRoot().AddChild("Downloaded");
    other.localPosition = {300, 100};
    other.size = {80, 80};
    other.Add<Image>().SetPicture(downloaded);
    app.RunFrame();
  }

  std::unique_ptr<PngImage> Draw(NodeRenderer& with) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("texture_cache_" + std::to_string(::getpid()) + ".png")).string();
    const Letterbox box = window->DrawableBox();
    with.Draw(app.world, box, true);
    std::string error;
    EXPECT_TRUE(SaveScreenshot(window->Renderer(), box, file, error)) << error;
    auto image = std::make_unique<PngImage>(file);
    std::filesystem::remove(file);
    return image;
  }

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
  EXPECT_EQ(makings, 2);
  EXPECT_TRUE(app.resources.GetPicture("Art/Green")->rgba.empty()) << "released again once uploaded";
}

}  // namespace
}  // namespace ludo
