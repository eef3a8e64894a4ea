#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ludo {

class Node;
class World;

// Scene and screen templates: JSON node trees read from "<directory>/<name>.json" on first use
// (or added from text), built into nodes with their widgets and behaviours. Text added here is
// checked at once but parsed only when the template is first built, so that the templates a
// program registers while it starts cost little until they are used.
//
// A node: {"name", "active", "pos": [x, y], "size": [w, h], "scale": [x, y], "rotation", "alpha",
// "drawOrder", "tag", "collider": [w, h] or {"size", "offset"}, "image": {...}, "text": {...},
// "button": {...}, "input": {...}, "toggle": {...}, "scrollList": {...}, "scrollbar": {...},
// "behaviours": ["Name", {"class": "Name", ...properties}], "template": "Other" (builds that
// template here, with this node's members laid over it), "children": [...]}.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::string directory = "");
  ~TemplateLibrary();
  TemplateLibrary(const TemplateLibrary&) = delete;
  TemplateLibrary& operator=(const TemplateLibrary&) = delete;

  // Adds (or replaces) a template from JSON text; false and a logged error when it is not a JSON
  // object. Names added with the same text before it is first built share one parsed tree.
  bool Add(std::string name, std::string_view jsonText);
  // Adds a template whose text `make` writes when one of its names is first used, all names
  // sharing one tree: a large generated scene costs a start nothing until a screen needs it.
  // Text that is not a JSON object is reported then, and the names stay unknown.
  void AddGenerated(const std::vector<std::string>& names, std::function<std::string()> make);
  [[nodiscard]] bool Has(std::string_view name);
  // Builds the tree under the parent without waking its behaviours (the world does that).
  Node* Build(World& world, std::string_view name, Node& parent);

 private:
  struct Entry;

  const nlohmann::json* Load(std::string_view name);
  Node* BuildNode(World& world, const nlohmann::json& spec, Node& parent, std::string_view fallbackName, int depth);

  std::string directory;
  std::map<std::string, std::shared_ptr<Entry>, std::less<>> cache;
};

}  // namespace ludo
