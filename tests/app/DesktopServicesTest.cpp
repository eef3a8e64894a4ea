/*
 * Checks that a timed message shows over a live scene without blocking it, and which addresses
 * count as web addresses. The toast test steps a TestApp through frames and inspects nodes, draw
 * order and taps; the address test only asks a static predicate, once per table row.
 */
#include <gtest/gtest.h>
#include <string>

#include "app/SdlUrlOpener.h"
#include "app/ToastOverlay.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/Text.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

TEST(ToastOverlay, ShowsOverTheSceneForItsTimeWithoutTakingTapsAndANewTextRestartsIt) {
  TestApp app;
  ToastOverlay toast(app.world);
  Node& button = app.world.SceneRoot().AddChild("Under");
  button.localPosition = {270, 840};
  button.size = {500, 100};
  button.Add<Image>();
  int clicks = 0;
  const Subscription taps = button.Add<Button>().onClick.Subscribe([&clicks] { ++clicks; });

  toast.Show("Copied");
  app.RunFrame();
  // This pointer is used again after the second Show, so the toast must reuse its node, not
  // rebuild it.
  Node* strip = app.Find(ToastOverlay::NODE_NAME);
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->ActiveInHierarchy());
  EXPECT_EQ(strip->Find("Text")->Get<Text>()->text, "Copied");
  const auto drawn = app.world.DrawList();
  // The last node drawn is a child of the strip, not the strip itself.
  EXPECT_EQ(drawn.back()->Parent(), strip) << "the toast is drawn last, over the scene";
  EXPECT_TRUE(app.Tap("Under"));
  EXPECT_EQ(clicks, 1);

  app.RunFor(1.5);
  toast.Show("Saved");
  // Now 3.0 s after "Copied" but 1.5 s after "Saved"; a timer not restarted would have hidden the
  // strip. The next 0.6 s makes 2.1, just past two seconds.
  app.RunFor(1.5);
  EXPECT_TRUE(strip->ActiveInHierarchy()) << "the second text gets its own two seconds";
  EXPECT_EQ(strip->Find("Text")->Get<Text>()->text, "Saved");
  app.RunFor(0.6);
  EXPECT_FALSE(strip->ActiveInHierarchy());
}

struct AddressCase {
  const char* url;
  bool opened;
};

class UrlOpenerAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(UrlOpenerAddresses, OnlyWebAddressesReachTheBrowser) {
  EXPECT_EQ(SdlUrlOpener::IsWebAddress(GetParam().url), GetParam().opened) << GetParam().url;
}

// Covers an upper-case scheme, a scheme with no host, a host with no scheme, and a line break
// inside an otherwise valid address.
INSTANTIATE_TEST_SUITE_P(
    Schemes, UrlOpenerAddresses,
    ::testing::Values(AddressCase{"https://example.com/contact", true}, AddressCase{"HTTP://127.0.0.1:3001/", true},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"steam://run/1", false}, AddressCase{"https://", false},
                      AddressCase{"example.com", false}, AddressCase{"https://a.com/\n--flag", false},
                      AddressCase{"", false}));

}  // namespace
}  // namespace ludo
