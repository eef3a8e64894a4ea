#include <gtest/gtest.h>

#include <algorithm>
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

class TextFitTest : public SdlCanvas {
 protected:
  // The text as it would show in the node's box, at the node's size and weight.
  static std::string Shown(const json& node, const std::string& text, FontCache& fonts) {
    const json size = node.value("size", json::array({0, 0}));
    const TextLayout::Box box{size[0].get<float>(), size[1].get<float>()};
    const json& look = node["text"];
    return TextLayout::FitText(text, look.value("size", Text{}.fontSize), look.value("bold", false),
                               look.value("wrap", true), box, fonts);
  }

  // The node at a path of names below the template's root; null when there is none.
  static const json* NodeAt(const json& tree, const std::string& path) {
    const json* node = &tree;
    std::size_t from = 0;
    while (node && from <= path.size()) {
      const std::size_t slash = std::min(path.find('/', from), path.size());
      const std::string name = path.substr(from, slash - from);
      const json* found = nullptr;
      if (auto children = node->find("children"); children != node->end() && children->is_array())
        for (const json& child : *children)
          if (child.value("name", "") == name) found = &child;
      node = found;
      from = slash + 1;
    }
    return node;
  }

  static json Template(const std::string& relative) {
    std::ifstream in(std::filesystem::path(LUDO_SOURCE_DIR) / "assets" / "templates" / relative);
    return json::parse(in, nullptr, false);
  }
};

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
      const std::string shown = Shown(node, text->value("text", ""), fonts);
      ++checked;
      if (shown.find(TextLayout::ELLIPSIS) != std::string::npos)
        cut.push_back(entry.path().filename().string() + " " + node.value("name", "") + ": " + shown);
    }
  }
  EXPECT_GT(checked, 100) << "the templates were not found";
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// Texts a screen puts into a designed box when it opens are shown whole too.
TEST_F(TextFitTest, TextsSetByScreensFitTheirBoxes) {
  FontCache fonts(window->Renderer());
  ASSERT_TRUE(fonts.Ok());
  struct Case {
    const char* file;
    const char* path;
    const char* text;
  };
  const Case cases[] = {
      {"menu/ColorSelection.json", "TopBar/Header", "Online Tournament"},
      {"menu/ColorSelection.json", "TopBar/Header", "Play With Friends"},
  };
  for (const Case& c : cases) {
    const json tree = Template(c.file);
    const json* node = NodeAt(tree, c.path);
    ASSERT_NE(node, nullptr) << c.file << " " << c.path;
    EXPECT_EQ(Shown(*node, c.text, fonts), c.text) << c.file << " " << c.path;
  }
}

}  // namespace
}  // namespace ludo
