/*
 * Keeps the settings as one parsed JSON tree and answers typed lookups in it. Load reads a whole
 * file into memory and hands the text to FromText, which replaces the empty default tree only when
 * the text is a JSON object. Failures therefore end in an empty object, and the getters return
 * their fallbacks instead of failing. GetString, GetInt, Has and ServersAreLocal all go through
 * Find. The tree is held as const behind a shared pointer, so copies of a configuration share it.
 */
#include "host/AppConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sstream>

namespace ludo {

AppConfig::AppConfig() : root(std::make_shared<nlohmann::json>(nlohmann::json::object())) {}

AppConfig AppConfig::Load(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    spdlog::error("settings file '{}' not found", file);
    return AppConfig();
  }
  std::stringstream text;
  text << in.rdbuf();
  return FromText(text.str());
}

AppConfig AppConfig::FromText(std::string_view jsonText) {
  AppConfig config;
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // test catches together with valid JSON such as an array.
  nlohmann::json parsed = nlohmann::json::parse(jsonText, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    spdlog::error("settings are not a JSON object");
    return config;
  }
  config.root = std::make_shared<nlohmann::json>(std::move(parsed));
  return config;
}

// The returned pointer refers into the shared tree and is valid only while that tree lives. An
// empty path gives the root itself.
const nlohmann::json* AppConfig::Find(std::string_view dottedPath) const {
  const nlohmann::json* node = root.get();
  while (node && !dottedPath.empty()) {
    const std::size_t dot = dottedPath.find('.');
    const std::string_view key = dottedPath.substr(0, dot);
    // For "urls.BASE_URL" the first pass takes "urls" and leaves "BASE_URL"; the second finds no
    // dot, takes the rest as the key and empties the path, which ends the loop.
    dottedPath = dot == std::string_view::npos ? std::string_view{} : dottedPath.substr(dot + 1);
    // Arrays are not indexed: a path that goes on below an array or a plain value finds nothing.
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    node = it == node->end() ? nullptr : &*it;
  }
  return node;
}

std::string AppConfig::GetString(std::string_view dottedPath, std::string_view fallback) const {
  const nlohmann::json* value = Find(dottedPath);
  return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

int AppConfig::GetInt(std::string_view dottedPath, int fallback) const {
  const nlohmann::json* value = Find(dottedPath);
  // A number written with a fraction, such as 3.0, is not an integer to the parser and gives the
  // fallback.
  return value && value->is_number_integer() ? value->get<int>() : fallback;
}

bool AppConfig::Has(std::string_view dottedPath) const { return Find(dottedPath) != nullptr; }

bool AppConfig::ServersAreLocal() const {
  const nlohmann::json* urls = Find("urls");
  if (!urls || !urls->is_object()) return false;
  for (const auto& [name, value] : urls->items()) {
    if (!value.is_string()) continue;
    const std::string url = value.get<std::string>();
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string host = url.substr(schemeEnd + 3, url.find_first_of(":/", schemeEnd + 3) - schemeEnd - 3);
    if (host != "127.0.0.1" && host != "localhost" && host != "[::1]") return false;
  }
  return true;
}

}  // namespace ludo
