#include <gtest/gtest.h>

#include <memory>

#include "app/AssetPrefetch.h"
#include "app/art/ArtCatalog.h"
#include "app/audio/SoundCatalog.h"
#include "runtime/Resources.h"

namespace ludo {
namespace {

// The splash's pictures are made ahead; once no screen shows them they and their textures must go
// like any other picture, not stay for the whole run because the prefetch still holds them.
TEST(AssetPrefetch, APictureMadeAheadLivesOnlyWhileSomeoneHoldsIt) {
  Resources resources;
  RegisterArt(resources);
  AssetPrefetch prefetch({"UI/Logo"}, {});
  prefetch.Install(resources);
  std::weak_ptr<const Picture> handedOut;
  int width = 0;
  {
    const PicturePtr logo = resources.GetPicture("UI/Logo");
    ASSERT_NE(logo, nullptr);
    ASSERT_FALSE(logo->Empty());
    width = logo->width;
    handedOut = logo;
  }
  EXPECT_TRUE(handedOut.expired());
  EXPECT_EQ(resources.GetMadePicture("UI/Logo"), nullptr);
  const PicturePtr again = resources.GetPicture("UI/Logo");
  ASSERT_NE(again, nullptr) << "made anew once the first is gone";
  EXPECT_EQ(again->width, width);
}

TEST(AssetPrefetch, SoundsMadeAheadAreTheCataloguesSounds) {
  Resources resources;
  SoundCatalog::Register(resources);
  AssetPrefetch prefetch({}, {"Sounds/Click", std::string(SoundCatalog::MUSIC_RESOURCE)});
  prefetch.Install(resources);
  const SoundPtr click = resources.GetSound("Sounds/Click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->samples, SoundCatalog::Make("Click")->samples);
  const SoundPtr music = resources.GetSound(SoundCatalog::MUSIC_RESOURCE);
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(resources.SoundReady(SoundCatalog::MUSIC_RESOURCE));
  EXPECT_EQ(music->Length(), SoundCatalog::Make("Music")->Length());
}

}  // namespace
}  // namespace ludo
