/*
 * Feeds JSON node templates to a test app, instantiates them under the scene root and looks the
 * resulting nodes up by path. The fixture registers the behaviour class and adds two templates,
 * one including the other, before a test body runs. The tests cover included members, root names,
 * malformed input, text generated on first use and the template files in the source tree. The
 * fixture is built anew for each test, so templates added by one test are not seen by another.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "support/TestApp.h"
#include "runtime/Behaviour.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/TemplateProps.h"
#include "runtime/Text.h"

namespace ludo {
namespace {

// A behaviour that looks its children up in Awake, as screens do.
struct ScreenProbe : Behaviour {
  // Stays null if Awake runs before the children exist, which is how the test notices a wrong
  // build order.
  Node* mobile = nullptr;
  // The default here and the fallback in Configure are both -1, so a 3 can only have come from the
  // template's props.
  int screenType = -1;
  void Configure(const TemplateProps& props) override { screenType = props.GetInt("screenType", -1); }
  void Awake() override { mobile = GetNode().Find("Bg/Mobile"); }
};

// Submit gives its own position and text but no font size, so the tests can tell members set by
// the including node from those left to PrimaryButton.
constexpr const char* REGISTRATION = R"({
  "name": "Registration", "size": [540, 960], "pos": [270, 480],
  "image": {"color": "#102030"},
  "behaviours": [{"class": "ScreenProbe", "screenType": 3}],
  "children": [
    {"name": "Bg", "children": [
      {"name": "Mobile", "size": [300, 60], "input": {"contentType": "integer", "limit": 10, "placeholder": "Mobile"}},
      {"name": "Submit", "template": "PrimaryButton", "pos": [0, 200], "text": {"text": "Submit"}}
    ]},
    {"name": "Hidden", "active": false}
  ]
})";

constexpr const char* PRIMARY_BUTTON = R"({
  "name": "Button", "size": [200, 60], "image": {"color": "#ff8800", "radius": 12}, "button": {},
  "text": {"text": "OK", "size": 28}
})";

struct TemplateTest : ::testing::Test {
  TestApp app;
  void SetUp() override {
    app.registry.Register<ScreenProbe>("ScreenProbe");
    // Registration is added before the PrimaryButton it includes and must still be accepted:
    // includes are resolved when a template is built, not when it is added.
    ASSERT_TRUE(app.templates.Add("Registration", REGISTRATION));
    ASSERT_TRUE(app.templates.Add("PrimaryButton", PRIMARY_BUTTON));
  }
};

TEST_F(TemplateTest, BuildsNamedChildrenWidgetsAndBehaviours) {
  Node* root = app.world.Instantiate("Registration", app.world.SceneRoot());
  ASSERT_NE(root, nullptr);
  auto* probe = root->Get<ScreenProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->screenType, 3);
  EXPECT_EQ(probe->mobile, app.Find("Registration/Bg/Mobile")) << "children exist when Awake runs";

  auto* field = app.Find("Registration/Bg/Mobile")->Get<InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->contentType, ContentType::IntegerNumber);
  EXPECT_EQ(field->characterLimit, 10);

  Node* submit = app.Find("Registration/Bg/Submit");
  ASSERT_NE(submit, nullptr) << "an included template takes the including node's name";
  EXPECT_EQ(submit->Get<Text>()->text, "Submit");
  EXPECT_EQ(submit->Get<Text>()->fontSize, 28) << "the included template's other members stay";
  EXPECT_EQ(submit->localPosition, (Vec2{0, 200}));
  EXPECT_NE(submit->Get<Button>(), nullptr);
  EXPECT_FALSE(app.Find("Registration/Hidden")->ActiveSelf());
}

TEST_F(TemplateTest, AnUnnamedTemplateInAFolderIsNamedByItsLastPart) {
  // The slash in the template name also separates the parts of a node path, so a root named
  // "menu/Wallet" could not be found as a single part. The root is therefore expected to be called
  // just "Wallet".
  ASSERT_TRUE(app.templates.Add("menu/Wallet", R"({"children": [{"name": "Back"}]})"));
  ASSERT_NE(app.world.Instantiate("menu/Wallet", app.world.SceneRoot()), nullptr);
  EXPECT_NE(app.Find("Wallet/Back"), nullptr) << "the node must be reachable by path";
}

TEST_F(TemplateTest, BadTemplatesAreReportedAndNeverCrash) {
  EXPECT_FALSE(app.templates.Add("Broken", "{not json"));
  EXPECT_EQ(app.world.Instantiate("Missing", app.world.SceneRoot()), nullptr);
  // Valid JSON with members of the wrong kind: Add accepts it, and the build falls back member by
  // member. The numeric name gives way to the template's name, the word given as position to {0,
  // 0} and the word given as fill to 1.
  ASSERT_TRUE(app.templates.Add("Odd", R"({"name": 5, "pos": "left", "children": [7, {"behaviours": ["Nope", 3]}],
                                           "image": {"color": "#zz0000", "fill": "full"}})"));
  Node* odd = app.world.Instantiate("Odd", app.world.SceneRoot());
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->Name(), "Odd");
  EXPECT_EQ(odd->localPosition, (Vec2{0, 0}));
  EXPECT_EQ(odd->Get<Image>()->fillAmount, 1.0f);
  // Neither text is wrong by itself, so both are accepted; the circle only shows while building,
  // which must then give null instead of recursing without end.
  ASSERT_TRUE(app.templates.Add("Loop", R"({"template": "Loop2"})"));
  ASSERT_TRUE(app.templates.Add("Loop2", R"({"template": "Loop"})"));
  EXPECT_EQ(app.world.Instantiate("Loop", app.world.SceneRoot()), nullptr);
}

TEST_F(TemplateTest, AGeneratedTemplateIsWrittenOnceWhenFirstUsedUnderAnyOfItsNames) {
  int written = 0;
  app.templates.AddGenerated({"Scene", "Scene0"}, [&written] {
    ++written;
    return std::string(R"({"children": [{"name": "Board"}]})");
  });
  EXPECT_EQ(written, 0) << "nothing is written while the program starts";
  // The first use goes through the second name and the next one through the first. A count of 1
  // afterwards shows that both names share a single run of the generator.
  ASSERT_NE(app.world.Instantiate("Scene0", app.world.SceneRoot()), nullptr);
  ASSERT_NE(app.world.Instantiate("Scene", app.world.SceneRoot()), nullptr);
  EXPECT_EQ(written, 1);
  EXPECT_NE(app.Find("Scene/Board"), nullptr);

  // Generated text cannot be judged before it is written, so the failure appears at first use.
  // Using "Bad2" also settles the other name, "Bad".
  app.templates.AddGenerated({"Bad", "Bad2"}, [] { return std::string("[1, 2]"); });
  EXPECT_EQ(app.world.Instantiate("Bad2", app.world.SceneRoot()), nullptr);
  EXPECT_FALSE(app.templates.Has("Bad")) << "a tree that is not an object names nothing";
}

TEST(ShippedTemplates, EveryTemplateFileParsesAndBuilds) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(LUDO_SOURCE_DIR) / "assets" / "templates";
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    // No template is added by hand here: the file's stem is the name asked for, and the app has to
    // find the text itself. A new app per file keeps one template's nodes away from the next, and
    // EXPECT lets a single run list all the files that fail.
    TestApp app;
    const std::string name = entry.path().stem().string();
    EXPECT_NE(app.world.Instantiate(name, app.world.SceneRoot()), nullptr) << name;
  }
}

}  // namespace
}  // namespace ludo
