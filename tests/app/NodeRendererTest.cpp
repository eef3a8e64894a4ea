/*
 * Draws node trees into a real window and judges the result by the pixels of a screenshot. A test
 * builds panels, text or an input field under the scene root, usually runs a frame of the app,
 * then calls Render, which captures the window and records whether anything was drawn. Forced
 * renders check where things land. Unforced ones check that the renderer notices changes by
 * itself, repaints no more often than needed and leaves the same picture as a full redraw. A final
 * test looks for the rupee sign in the font that the cache finds.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <tuple>

#include "SdlFixture.h"
#include "app/FontCache.h"
#include "app/NodeRenderer.h"
#include "app/SdlWindow.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Text.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

class NodeRendererTest : public SdlCanvas {
 protected:
  // Draws the app's tree into a fresh window and decodes the screenshot of it.
  std::unique_ptr<PngImage> Render(bool force = true) {
    // With force false the renderer may skip drawing, and lastDrew then tells the test whether it
    // did. The capture is returned either way.
    return DrawAndCapture(*renderer, *window, app.world, force, &lastDrew);
  }

  // The position is the centre of the panel: one at (120, 120) sized 200 x 100 covers x 20 to 220
  // and y 70 to 170. Sample points in the tests are worked out this way.
  Image& Panel(const char* name, Vec2 position, Vec2 size, Color color) {
    Node& node = app.world.SceneRoot().AddChild(name);
    node.localPosition = position;
    node.size = size;
    auto& image = node.Add<Image>();
    image.color = color;
    return image;
  }

  TestApp app;
  bool lastDrew = false;
};

PicturePtr SolidPicture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  auto picture = std::make_shared<Picture>();
  picture->name = "solid";
  picture->width = picture->height = 4;
  // Sixteen pixels of four bytes each fill the 4 x 4 picture, so the buffer matches the width and
  // height set above.
  for (int i = 0; i < 16; ++i) picture->rgba.insert(picture->rgba.end(), {r, g, b, a});
  picture->revision = 1;
  return picture;
}

TEST_F(NodeRendererTest, PanelTextAndPictureLandWhereTheTreeSays) {
  Panel("Backdrop", {270, 480}, {540, 960}, Color::FromRgba(255, 255, 255));
  Image& rounded = Panel("Rounded", {120, 120}, {200, 100}, Color::FromRgba(220, 30, 30));
  rounded.cornerRadius = 30;
  Image& picture = Panel("Picture", {400, 120}, {100, 100}, colors::WHITE);
  picture.SetPicture(SolidPicture(20, 40, 230, 255));
  Node& half = app.world.SceneRoot().AddChild("Faded");
  half.localPosition = {400, 300};
  half.alpha = 0.5f;
  Image& faded = Panel("Inner", {0, 0}, {100, 100}, Color::FromRgba(0, 0, 0));
  // The panel is created under the root and then moved. Its local position (0, 0) now counts from
  // the new parent, which puts its centre at (400, 300), where the blend is sampled.
  app.world.SceneRoot().Find("Inner")->SetParent(half);
  (void)faded;
  Node& label = app.world.SceneRoot().AddChild("Label");
  label.localPosition = {270, 600};
  label.size = {400, 80};
  auto& text = label.Add<Text>();
  text.text = "\xe2\x82\xb9 500";
  text.fontSize = 60;
  text.color = Color::FromRgba(0, 0, 0);
  app.RunFrame();

  auto png = Render();
  ASSERT_TRUE(png->Ok());
  ASSERT_EQ(png->Width(), 540);
  EXPECT_TRUE(Near(png->At(120, 120), 220, 30, 30));
  // The pixel is 2 in from both edges of the panel. The corner's circle has its centre at (50,
  // 100) and radius 30, and the pixel is about 39.6 away, so the white backdrop shows.
  EXPECT_TRUE(Near(png->At(22, 72), 255, 255, 255)) << "the rounded corner is cut away";
  EXPECT_TRUE(Near(png->At(400, 120), 20, 40, 230));
  EXPECT_TRUE(Near(png->At(400, 300), 128, 128, 128, 4)) << "half alpha of the parent blends black over white";
  int inked = 0;
  // The loops cover exactly the label's box, 400 x 80 around (270, 600). Red below 100 counts as
  // ink, which leaves out the faint edges of the glyphs.
  for (int y = 560; y < 640; ++y)
    for (int x = 70; x < 470; ++x) inked += png->At(x, y).r < 100 ? 1 : 0;
  EXPECT_GT(inked, 400) << "the text is drawn";
}

TEST_F(NodeRendererTest, FillBarsRotationAndHiddenNodes) {
  Panel("Backdrop", {270, 480}, {540, 960}, Color::FromRgba(0, 0, 0));
  Image& bar = Panel("Bar", {270, 100}, {400, 40}, Color::FromRgba(0, 255, 0));
  bar.fillMethod = FillMethod::Horizontal;
  // The bar spans x 70 to 470, so half of it ends at x 270, between the two sampled points 120 and
  // 420.
  bar.fillAmount = 0.5f;
  Image& column = Panel("Column", {100, 400}, {40, 200}, Color::FromRgba(0, 0, 255));
  column.fillMethod = FillMethod::Vertical;
  // A quarter of the 200-pixel column is 50 pixels, y 450 to 500, so y 490 is filled and y 320 is
  // not.
  column.fillAmount = 0.25f;
  Image& turned = Panel("Turned", {400, 400}, {200, 20}, Color::FromRgba(255, 0, 0));
  // Turned about its centre, the bar covers y 300 to 500 and x 390 to 410. The point (480, 400)
  // would be red if the rotation were ignored.
  turned.GetNode().localRotation = 90;
  Image& hidden = Panel("Hidden", {270, 800}, {100, 100}, Color::FromRgba(255, 255, 255));
  hidden.GetNode().SetActive(false);
  app.RunFrame();

  auto png = Render();
  ASSERT_TRUE(png->Ok());
  EXPECT_TRUE(Near(png->At(120, 100), 0, 255, 0)) << "left half filled";
  EXPECT_TRUE(Near(png->At(420, 100), 0, 0, 0)) << "right half empty";
  EXPECT_TRUE(Near(png->At(100, 490), 0, 0, 255)) << "vertical fill grows from the bottom";
  EXPECT_TRUE(Near(png->At(100, 320), 0, 0, 0));
  EXPECT_TRUE(Near(png->At(400, 480), 255, 0, 0)) << "turned a quarter, the bar stands upright";
  EXPECT_TRUE(Near(png->At(480, 400), 0, 0, 0));
  EXPECT_TRUE(Near(png->At(270, 800), 0, 0, 0));
}

TEST_F(NodeRendererTest, OnlyChangesAreDrawnAndAMovedNodeLeavesNoTrace) {
  Panel("Backdrop", {270, 480}, {540, 960}, Color::FromRgba(0, 0, 0));
  Image& panel = Panel("Panel", {100, 100}, {100, 100}, colors::WHITE);
  Image& other = Panel("Other", {400, 700}, {100, 100}, Color::FromRgba(0, 0, 255));
  app.RunFrame();
  // Nothing has been drawn yet, so even an unforced render must paint. It also gives the following
  // renders a picture to compare with.
  Render(false);
  EXPECT_TRUE(lastDrew);
  Render(false);
  EXPECT_FALSE(lastDrew) << "nothing changed";
  // No app frame runs between this change and the render, so the renderer has to find the move by
  // looking at the tree.
  panel.GetNode().localPosition = {300, 400};
  auto moved = Render(false);
  EXPECT_TRUE(lastDrew);
  EXPECT_TRUE(Near(moved->At(100, 100), 0, 0, 0)) << "the old place is painted over ";
  EXPECT_TRUE(Near(moved->At(300, 400), 255, 255, 255));
  EXPECT_TRUE(Near(moved->At(400, 700), 0, 0, 255)) << "what did not change is still there";
  other.color = Color::FromRgba(255, 0, 0);
  auto recoloured = Render(false);
  EXPECT_TRUE(lastDrew);
  EXPECT_TRUE(Near(recoloured->At(400, 700), 255, 0, 0));
  EXPECT_TRUE(Near(recoloured->At(300, 400), 255, 255, 255));
}

// Whatever changed between two frames, drawing only the changed patches must leave exactly the
// picture a full redraw gives, whether the kept canvas is the window's surface or our own texture.
struct TreeChange {
  const char* name;
  // A plain function pointer, so the lambdas cannot capture anything and reach their nodes by the
  // names the test gives them.
  void (*apply)(World& world);
};

class PatchedFrameMatchesFullRedraw
    : public NodeRendererTest,
      public ::testing::WithParamInterface<std::tuple<TreeChange, NodeRenderer::KeptCanvas>> {};

TEST_P(PatchedFrameMatchesFullRedraw, AfterTheChange) {
  const auto& [change, canvas] = GetParam();
  // Replaces the fixture's renderer before the first draw, so that every frame of the test uses
  // the chosen canvas.
  renderer = std::make_unique<NodeRenderer>(window->Renderer(), canvas);
  Panel("Backdrop", {270, 480}, {540, 960}, Color::FromRgba(20, 20, 20));
  Panel("Under", {150, 200}, {160, 160}, Color::FromRgba(255, 0, 0));
  // Half transparent and overlapping Under at x 120 to 230, y 170 to 280. Repainting it without
  // first restoring what lies beneath would blend it twice and show up as a difference.
  Panel("Over", {200, 250}, {160, 160}, Color::FromRgba(0, 255, 0, 128)).cornerRadius = 20;
  Panel("Far", {420, 800}, {120, 120}, Color::FromRgba(0, 0, 255));
  Node& label = app.world.SceneRoot().AddChild("Label");
  label.localPosition = {270, 500};
  label.size = {300, 40};
  label.Add<Text>().text = "Score 12";
  app.RunFrame();
  // Sets the kept picture that the change is patched into. The patched frame must be captured
  // before the full one, since a full redraw would wipe out any mistake in the patch.
  Render(false);
  change.apply(app.world);
  app.RunFrame();
  auto patched = Render(false);
  EXPECT_TRUE(lastDrew);
  auto full = Render(true);
  ASSERT_TRUE(patched->Ok() && full->Ok());
  int differing = 0;
  // Every second pixel in both directions is compared, a quarter of the picture, with a tolerance
  // of 2 per channel for rounding.
  for (int y = 0; y < full->Height(); y += 2)
    for (int x = 0; x < full->Width(); x += 2)
      if (!Near(patched->At(x, y), full->At(x, y).r, full->At(x, y).g, full->At(x, y).b, 2)) ++differing;
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PatchedFrameMatchesFullRedraw,
    ::testing::Combine(::testing::Values(
        TreeChange{"RemovedUnderAnother", [](World& w) { w.Find("Under")->Destroy(); }},
        TreeChange{"Hidden", [](World& w) { w.Find("Over")->SetActive(false); }},
        TreeChange{"Added", [](World& w) {
                     Node& node = w.SceneRoot().AddChild("New");
                     // The new node covers x 150 to 210 and y 200 to 260, inside both Under and
                     // Over, so its patch involves all three.
                     node.localPosition = {180, 230};
                     node.size = {60, 60};
                     node.Add<Image>().color = Color::FromRgba(255, 255, 0);
                   }},
        TreeChange{"TwoFarApartChanges", [](World& w) {
                     // Under and Far lie at opposite ends of the screen, so this needs two
                     // separate areas repainted in one frame.
                     w.Find("Under")->localPosition.x += 30;
                     w.Find("Far")->Get<Image>()->color = Color::FromRgba(255, 0, 255);
                   }},
        TreeChange{"TextChanged", [](World& w) { w.Find("Label")->Get<Text>()->text = "Score 1234567"; }},
        TreeChange{"OrderSwapped", [](World& w) { w.Find("Under")->drawOrder = 5; }}),
                       ::testing::Values(NodeRenderer::KeptCanvas::Automatic, NodeRenderer::KeptCanvas::OwnTexture)),
    [](const ::testing::TestParamInfo<PatchedFrameMatchesFullRedraw::ParamType>& param) {
      const bool own = std::get<1>(param.param) == NodeRenderer::KeptCanvas::OwnTexture;
      // Each change runs once per canvas, so the suffix is needed to keep the test names unique.
      return std::string(std::get<0>(param.param).name) + (own ? "_OwnTexture" : "_WindowSurface");
    });

TEST_F(NodeRendererTest, InputFieldShowsPlaceholderThenTypedText) {
  Panel("Backdrop", {270, 480}, {540, 960}, Color::FromRgba(255, 255, 255));
  ASSERT_TRUE(app.templates.Add("Form", R"({"name": "Form", "pos": [270, 480], "children": [
    {"name": "Mobile", "size": [400, 70], "image": {}, "input": {"placeholder": "Mobile number"}}]})"));
  app.world.Instantiate("Form", app.world.SceneRoot());
  app.RunFrame();
  // Counts pixels with red below the limit: 220 catches anything clearly darker than the white
  // backdrop, 90 just the dark ink of typed text.
  auto count = [](const PngImage& png, int darkest) {
    int n = 0;
    for (int y = 450; y < 510; ++y)
      for (int x = 80; x < 460; ++x) n += png.At(x, y).r < darkest ? 1 : 0;
    return n;
  };
  auto placeholder = Render();
  EXPECT_GT(count(*placeholder, 220), 50);
  EXPECT_EQ(count(*placeholder, 90), 0) << "the placeholder is grey, not ink";
  EXPECT_EQ(renderer->NextRepaintTime(app.world), Scheduler::NEVER) << "nothing blinks without the focus";
  ASSERT_TRUE(app.Type("Form/Mobile", "9876543210"));
  auto typed = Render();
  EXPECT_GT(count(*typed, 90), 100);

  // A loop that sleeps while nothing happens must still wake for the caret's blinks.
  for (int blink = 0; blink < 2; ++blink) {
    // An absolute time on the test's clock, in microseconds, at most half a second ahead.
    // Rendering before it must draw nothing and rendering exactly at it must draw, so a time given
    // too early fails too. The second round checks that a new time follows each blink.
    const Micros next = renderer->NextRepaintTime(app.world);
    ASSERT_GT(next, app.clock.Now());
    ASSERT_LE(next, app.clock.Now() + 500'000);
    Render(false);
    EXPECT_FALSE(lastDrew) << "nothing changed before the blink";
    app.clock.Set(next);
    Render(false);
    EXPECT_TRUE(lastDrew) << "the caret blinked at " << next;
  }
  renderer->Invalidate();
  EXPECT_LE(renderer->NextRepaintTime(app.world), app.clock.Now()) << "a forgotten frame is due at once";
}

// A server's notice of thousands of lines, or one endless word, stays inside its box: ink only there.
TEST_F(NodeRendererTest, ATextFromTheServerNeverReachesPastItsBox) {
  std::string notice;
  for (int i = 0; i < 5000; ++i) notice += "The game is under maintenance, please come back later\n";
  Panel("Backdrop", {270, 480}, {540, 960}, Color::FromRgba(255, 255, 255));
  Node& box = app.world.SceneRoot().AddChild("Notice");
  box.localPosition = {270, 480};
  box.size = {400, 200};
  auto& text = box.Add<Text>();
  text.fontSize = 28;
  text.color = Color::FromRgba(0, 0, 0);
  // The first text has far too many lines for the box, the second has no space to break at, so
  // both height and width are put to the test.
  for (const std::string& shown : {notice, std::string(100000, 'W')}) {
    text.text = shown;
    app.RunFrame();
    auto png = Render();
    ASSERT_TRUE(png->Ok());
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 960; y += 2)
      for (int x = 0; x < 540; x += 2) {
        // The box is 400 x 200 around (270, 480), with the right and bottom edges excluded.
        const bool inBox = x >= 70 && x < 470 && y >= 380 && y < 580;
        (inBox ? inside : outside) += png->At(x, y).r < 128 ? 1 : 0;
      }
    // Without this a renderer that drew no text at all would pass the check for ink outside.
    EXPECT_GT(inside, 100) << shown.size();
    EXPECT_EQ(outside, 0) << shown.size();
  }
}

TEST(FontCache, FindsAFontWithTheRupeeSign) {
  const std::string file = FontCache::FindFontFile(false);
  ASSERT_FALSE(file.empty());
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont(file.c_str(), 20);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x20B9));
  // The font has to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
}  // namespace ludo
