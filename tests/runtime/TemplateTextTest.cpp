#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestApp.h"
#include "runtime/Node.h"

namespace ludo {
namespace {

// Added text is only checked when it is added and parsed when first built, so the check alone
// must keep out everything that is not an object.
TEST(TemplateTextTest, OnlyJsonObjectsAreAccepted) {
  struct Case {
    std::string text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {R"({"name": "A"})", true},
      {" \n\t{\"name\": \"A\"}", true},
      {"\xEF\xBB\xBF{\"name\": \"A\"}", true},
      {R"([{"name": "A"}])", false},
      {R"("{\"name\": \"A\"}")", false},
      {"", false},
      {"   ", false},
      {R"({"name": "A"} {"name": "B"})", false},
      {R"({"name": "A", })", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestApp app;
    EXPECT_EQ(app.templates.Add("T", c.text), c.accepted);
    Node* built = app.world.Instantiate("T", app.world.SceneRoot());
    EXPECT_EQ(built != nullptr, c.accepted);
    if (built) {
      EXPECT_EQ(built->Name(), "A");
    }
  }
}

TEST(TemplateTextTest, NamesSharingATextStayIndependentWhenOneIsReplaced) {
  TestApp app;
  const std::string scene = R"({"name": "Board", "children": [{"name": "Cell"}]})";
  ASSERT_TRUE(app.templates.Add("Style0", scene));
  ASSERT_TRUE(app.templates.Add("Style1", scene));
  ASSERT_TRUE(app.templates.Add("Style0", R"({"name": "Other"})"));
  ASSERT_NE(app.world.Instantiate("Style1", app.world.SceneRoot()), nullptr);
  EXPECT_NE(app.Find("Board/Cell"), nullptr);
  ASSERT_NE(app.world.Instantiate("Style0", app.world.SceneRoot()), nullptr);
  EXPECT_NE(app.Find("Other"), nullptr);
  // The same text added once the first copy was built (and its text let go) builds as well.
  ASSERT_TRUE(app.templates.Add("Style2", scene));
  ASSERT_NE(app.world.Instantiate("Style2", app.world.SceneRoot()), nullptr);
  EXPECT_EQ(app.world.SceneRoot().ChildCount(), 3u);
}

}  // namespace
}  // namespace ludo
