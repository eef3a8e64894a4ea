#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "app/FontCache.h"
#include "runtime/Text.h"
#include "runtime/TextLayout.h"

namespace ludo {
namespace {

using nlohmann::json;

class TextFitTest : public SdlCanvas {};

// Texts are fitted to their boxes, so a designed text whose box is too small would show cut off:
// every text the screen templates give, in its box, at its size, is shown whole.
TEST_F(TextFitTest, EveryDesignedTextFitsItsBox) {
  FontCache fonts(window->Renderer());
  ASSERT_TRUE(fonts.Ok());
  std::vector<std::string> cut;
  int checked = 0;
  const std::filesystem::path folder = std::filesystem::path(LUDO_SOURCE_DIR) / "assets" / "templates";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const json tree = json::parse(in, nullptr, false);
    ASSERT_FALSE(tree.is_discarded()) << entry.path();
    std::vector<const json*> nodes{&tree};
    while (!nodes.empty()) {
      const json& node = *nodes.back();
      nodes.pop_back();
      if (!node.is_object()) continue;
      if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const json& child : *children) nodes.push_back(&child);
      const auto text = node.find("text");
      if (text == node.end() || !text->is_object() || text->value("text", "").empty()) continue;
      const std::string designed = text->value("text", "");
      const json size = node.value("size", json::array({0, 0}));
      const TextLayout::Box box{size[0].get<float>(), size[1].get<float>()};
      const std::string shown = TextLayout::FitText(designed, text->value("size", Text{}.fontSize),
                                                    text->value("bold", false), text->value("wrap", true), box, fonts);
      ++checked;
      if (shown.find(TextLayout::ELLIPSIS) != std::string::npos)
        cut.push_back(entry.path().filename().string() + " " + node.value("name", "") + ": " + shown);
    }
  }
  EXPECT_GT(checked, 100) << "the templates were not found";
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

}  // namespace
}  // namespace ludo
