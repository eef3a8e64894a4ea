#include "runtime/TemplateLibrary.h"

#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sstream>
#include <utility>

#include "runtime/BehaviourRegistry.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/ScrollList.h"
#include "runtime/Scrollbar.h"
#include "runtime/TemplateProps.h"
#include "runtime/Text.h"
#include "runtime/Toggle.h"
#include "runtime/World.h"

namespace ludo {

namespace {
using json = nlohmann::json;

// Templates include each other; a cycle must end rather than overflow the stack.
constexpr int MAX_DEPTH = 64;

template <typename Widget>
void AddWidget(Node& node, const json& spec, const char* key) {
  auto it = spec.find(key);
  if (it == spec.end()) return;
  Widget* widget = node.Get<Widget>();
  if (!widget) widget = &node.Add<Widget>();
  widget->Configure(TemplateProps(&*it));
}

// True when valid JSON text is an object: its first character after white space (and a byte order
// mark, which the parser skips too) opens one.
bool StartsAnObject(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

// Lays the members of `over` onto `base`; children lists are appended, objects merged.
json Overlay(json base, const json& over) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    if (it.key() == "template") continue;
    if (it.key() == "children" && base.contains("children") && base["children"].is_array() && it->is_array()) {
      for (const json& child : *it) base["children"].push_back(child);
    } else if (it->is_object() && base.contains(it.key()) && base[it.key()].is_object()) {
      base[it.key()].update(*it);
    } else {
      base[it.key()] = *it;
    }
  }
  return base;
}
}  // namespace

// A template as added: its text (or what writes it) until it is first built, then its parsed tree.
struct TemplateLibrary::Entry {
  std::string text;
  std::optional<json> parsed;
  std::function<std::string()> make;
};

TemplateLibrary::TemplateLibrary(std::string dir) : directory(std::move(dir)) {}

TemplateLibrary::~TemplateLibrary() = default;

bool TemplateLibrary::Add(std::string name, std::string_view jsonText) {
  // A scene registered under several names is checked and parsed once.
  for (const auto& [existing, entry] : cache) {
    if (!entry->parsed && entry->text == jsonText) {
      cache[std::move(name)] = entry;
      return true;
    }
  }
  if (!json::accept(jsonText) || !StartsAnObject(jsonText)) {
    spdlog::error("template '{}' is not a JSON object", name);
    return false;
  }
  cache[std::move(name)] = std::make_shared<Entry>(Entry{std::string(jsonText), std::nullopt});
  return true;
}

void TemplateLibrary::AddGenerated(const std::vector<std::string>& names, std::function<std::string()> make) {
  auto entry = std::make_shared<Entry>(Entry{std::string(), std::nullopt, std::move(make)});
  for (const std::string& name : names) cache[name] = entry;
}

bool TemplateLibrary::Has(std::string_view name) { return Load(name) != nullptr; }

const json* TemplateLibrary::Load(std::string_view name) {
  if (auto it = cache.find(name); it != cache.end()) {
    Entry& entry = *it->second;
    if (entry.make) {
      entry.text = std::exchange(entry.make, nullptr)();
      if (!json::accept(entry.text) || !StartsAnObject(entry.text)) {
        spdlog::error("template '{}' is not a JSON object", name);
        std::erase_if(cache, [&entry](const auto& item) { return item.second.get() == &entry; });
        return nullptr;
      }
    }
    if (!entry.parsed) {
      // Checked when it was added, so this parse cannot fail.
      entry.parsed = json::parse(entry.text);
      entry.text = std::string();
    }
    return &*entry.parsed;
  }
  if (directory.empty() || name.find("..") != std::string_view::npos) return nullptr;
  std::ifstream file(directory + "/" + std::string(name) + ".json");
  if (!file) return nullptr;
  std::stringstream text;
  text << file.rdbuf();
  json parsed = json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    spdlog::error("template '{}' is not a JSON object", name);
    return nullptr;
  }
  auto entry = std::make_shared<Entry>(Entry{std::string(), std::move(parsed)});
  const json* tree = &*entry->parsed;
  cache.emplace(std::string(name), std::move(entry));
  return tree;
}

Node* TemplateLibrary::Build(World& world, std::string_view name, Node& parent) {
  const json* spec = Load(name);
  if (!spec) {
    spdlog::error("template '{}' not found", name);
    return nullptr;
  }
  // A template kept in a folder ("menu/Wallet") names its node by the last part, since a node
  // name with a slash could never be found by path.
  const std::size_t slash = name.rfind('/');
  return BuildNode(world, *spec, parent, slash == std::string_view::npos ? name : name.substr(slash + 1), 0);
}

Node* TemplateLibrary::BuildNode(World& world, const json& given, Node& parent, std::string_view fallbackName,
                                 int depth) {
  if (depth > MAX_DEPTH || !given.is_object()) {
    spdlog::error("template node under '{}' is malformed or nested too deeply", parent.Path());
    return nullptr;
  }
  // Only a node that includes a template needs a spec of its own; copying every node's subtree
  // would copy a scene once for every level of its depth.
  json overlaid;
  const json* chosen = &given;
  if (auto it = given.find("template"); it != given.end() && it->is_string()) {
    const json* base = Load(it->get<std::string>());
    if (!base) {
      spdlog::error("template '{}' included by '{}' not found", it->get<std::string>(), parent.Path());
      return nullptr;
    }
    // The included template may include another one in turn.
    overlaid = Overlay(*base, given);
    if (auto inner = overlaid.find("template"); inner != overlaid.end() && *inner != *it)
      return BuildNode(world, overlaid, parent, fallbackName, depth + 1);
    overlaid.erase("template");
    chosen = &overlaid;
  }
  const json& spec = *chosen;

  const TemplateProps props(&spec);
  Node& node = parent.AddChild(props.GetString("name", fallbackName));
  node.SetActive(props.GetBool("active", true));
  node.localPosition = props.GetVec2("pos", node.localPosition);
  node.size = props.GetVec2("size", node.size);
  node.localScale = props.GetVec2("scale", node.localScale);
  node.localRotation = props.GetFloat("rotation", node.localRotation);
  node.alpha = props.GetFloat("alpha", node.alpha);
  node.drawOrder = props.GetInt("drawOrder", node.drawOrder);
  node.tag = props.GetString("tag", node.tag);
  if (auto it = spec.find("collider"); it != spec.end()) {
    Collider2D collider;
    const TemplateProps colliderProps(&*it);
    collider.size = it->is_array() ? props.GetVec2("collider", node.size) : colliderProps.GetVec2("size", node.size);
    collider.offset = colliderProps.GetVec2("offset", {});
    node.collider = collider;
  }

  AddWidget<Image>(node, spec, "image");
  AddWidget<Text>(node, spec, "text");
  AddWidget<Button>(node, spec, "button");
  AddWidget<InputField>(node, spec, "input");
  AddWidget<Toggle>(node, spec, "toggle");
  AddWidget<ScrollList>(node, spec, "scrollList");
  AddWidget<Scrollbar>(node, spec, "scrollbar");

  if (auto it = spec.find("children"); it != spec.end() && it->is_array()) {
    for (const json& child : *it) BuildNode(world, child, node, "Node", depth + 1);
  }

  if (auto it = spec.find("behaviours"); it != spec.end() && it->is_array()) {
    for (const json& entry : *it) {
      const std::string className = entry.is_string() ? entry.get<std::string>()
                                    : entry.is_object() ? TemplateProps(&entry).GetString("class", "")
                                                        : "";
      Behaviour* behaviour = world.Registry().Create(className, node);
      if (!behaviour) {
        spdlog::error("template node '{}' names unknown behaviour '{}'", node.Path(), className);
        continue;
      }
      behaviour->Configure(TemplateProps(entry.is_object() ? &entry : nullptr));
    }
  }
  return &node;
}

}  // namespace ludo
