#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ludo {

// The settings file: server addresses, web pages, ad and sign-in ids, devserver ports. Members
// are read by dotted path ("urls.BASE_URL"); a missing member or one of another type gives the
// fallback.
class AppConfig {
 public:
  AppConfig();
  // Reads the file; a missing or malformed file gives an empty configuration and a logged error.
  static AppConfig Load(const std::string& file);
  static AppConfig FromText(std::string_view jsonText);

  [[nodiscard]] std::string GetString(std::string_view dottedPath, std::string_view fallback = "") const;
  [[nodiscard]] int GetInt(std::string_view dottedPath, int fallback = 0) const;
  [[nodiscard]] bool Has(std::string_view dottedPath) const;
  // True when every server address of "urls" names this machine.
  [[nodiscard]] bool ServersAreLocal() const;

 private:
  [[nodiscard]] const nlohmann::json* Find(std::string_view dottedPath) const;
  std::shared_ptr<const nlohmann::json> root;
};

}  // namespace ludo
