/*
 * Checks two widgets: what an input field keeps of the text typed into it, and how a scroll list
 * stacks its items and limits dragging. The typing rules are a table of parameterised cases that
 * call the field directly. Another test sends text and a key through the app's input to a field
 * built from a template. The scroll list is laid out and dragged by direct calls, without running
 * a frame.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "runtime/Event.h"
#include "runtime/InputField.h"
#include "runtime/ScrollList.h"

namespace ludo {
namespace {

struct InputCase {
  const char* name;
  ContentType type;
  // Counted in characters; 0 means no limit.
  int limit;
  const char* typed;
  const char* expected;
};

class InputFieldRules : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputFieldRules, KeepOnlyWhatTheContentTypeAndLimitAccept) {
  const InputCase& c = GetParam();
  TestApp app;
  Node& node = app.world.SceneRoot().AddChild("Field");
  auto& field = node.Add<InputField>();
  field.contentType = c.type;
  field.characterLimit = c.limit;
  // The text arrives in one call but is judged character by character. In "-12-3" the first minus
  // is kept, the second is dropped because it is not in front, and the result is "-123".
  field.Type(c.typed);
  EXPECT_EQ(field.GetText(), c.expected);
}

// In the name cases, dropping characters does not start a new word: "r2d2 x" becomes "Rd X", with
// the d still small. A double space shrinks to one. The function at the end supplies the test
// names, which GoogleTest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldRules,
    ::testing::Values(InputCase{"IntegerDropsLetters", ContentType::IntegerNumber, 0, "98a7b6", "9876"},
                      InputCase{"IntegerMinusOnlyFirst", ContentType::IntegerNumber, 0, "-12-3", "-123"},
                      InputCase{"MobileLimitTen", ContentType::IntegerNumber, 10, "987654321012", "9876543210"},
                      InputCase{"AlphanumericDropsSymbols", ContentType::Alphanumeric, 0, "AB-12 c!", "AB12c"},
                      InputCase{"NameCapitalisesWords", ContentType::Name, 0, "rAHUL  kumar", "Rahul Kumar"},
                      InputCase{"NameDropsDigits", ContentType::Name, 0, "r2d2 x", "Rd X"},
                      InputCase{"NameKeepsOtherScripts", ContentType::Name, 0, "\xe0\xa4\xb0\xe0\xa4\xbe\xe0\xa4\xae",
                                "\xe0\xa4\xb0\xe0\xa4\xbe\xe0\xa4\xae"},
                      InputCase{"LimitCountsCharactersNotBytes", ContentType::Standard, 2,
                                "\xe2\x82\xb9\xe2\x82\xb9\xe2\x82\xb9", "\xe2\x82\xb9\xe2\x82\xb9"},
                      InputCase{"StandardDropsControls", ContentType::Standard, 0, "a\tb\x7f", "ab"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(InputField, TypingThroughTheHarnessFocusesTheFieldAndBackspaceRemovesACharacter) {
  TestApp app;
  ASSERT_TRUE(app.templates.Add("Form", R"({"name": "Form", "pos": [270, 480], "children": [
    {"name": "Mobile", "size": [300, 60], "image": {}, "input": {"contentType": "integer", "limit": 10}}]})"));
  app.world.Instantiate("Form", app.world.SceneRoot());
  std::vector<std::string> changes;
  auto* field = app.Find("Form/Mobile")->Get<InputField>();
  // `changes` is declared before the subscription and so is destroyed after it; the listener
  // writes to it by reference.
  const Subscription listening = field->onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
  // The "x" is typed as well, and the field's integer type drops it.
  ASSERT_TRUE(app.Type("Form/Mobile", "98765x"));
  EXPECT_EQ(field->GetText(), "98765");
  // Queuing does not act on the field; the frame that follows delivers the key.
  app.world.GetInput().QueueKeyDown(Key::Backspace);
  app.RunFrame();
  EXPECT_EQ(field->GetText(), "9876");
  EXPECT_EQ(changes.back(), "9876");
  EXPECT_FALSE(app.Type("Form/Nothing", "1"));
}

TEST(ScrollList, StacksItemsAndClampsDragging) {
  TestApp app;
  Node& list = app.world.SceneRoot().AddChild("Rooms");
  list.size = {400, 300};
  auto& scroll = list.Add<ScrollList>();
  scroll.spacing = 10;
  for (int i = 0; i < 5; ++i) scroll.Content().AddChild("Room" + std::to_string(i)).size = {400, 100};
  // The sizes are set after the children were added, so the layout is asked for explicitly before
  // any position is read.
  scroll.Relayout();
  // Five items of 100 and four gaps of 10 make 540; less the 300 in view, 240 are left to scroll.
  EXPECT_FLOAT_EQ(scroll.MaxOffset(), 5 * 100 + 4 * 10 - 300);
  // Measured from the centre: the top edge is at -150, the second item begins 110 below it (100
  // plus the gap), and half its height is 50, which gives 10.
  EXPECT_FLOAT_EQ(scroll.Content().Child(1)->localPosition.y, -150 + 110 + 50);
  scroll.OnPointerDown({});
  // Both drags are far longer than the 240 available, so the first must stop at the end and the
  // second back at 0.
  scroll.OnPointerDrag({}, {0, -1000});
  EXPECT_FLOAT_EQ(scroll.NormalizedPosition(), 1.0f);
  scroll.OnPointerDrag({}, {0, 1000});
  EXPECT_FLOAT_EQ(scroll.Offset(), 0.0f);
}

}  // namespace
}  // namespace ludo
