#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "runtime/Math.h"

namespace ludo {

// Read-only view of the properties a template gives to a widget or behaviour. A member that is
// missing or of the wrong type yields the fallback.
class TemplateProps {
 public:
  explicit TemplateProps(const nlohmann::json* json) : data(json) {}

  [[nodiscard]] bool Has(std::string_view key) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const;
  [[nodiscard]] float GetFloat(std::string_view key, float fallback) const;
  [[nodiscard]] int GetInt(std::string_view key, int fallback) const;
  [[nodiscard]] bool GetBool(std::string_view key, bool fallback) const;
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with 0..255 components.
  [[nodiscard]] Color GetColor(std::string_view key, Color fallback) const;
  [[nodiscard]] Vec2 GetVec2(std::string_view key, Vec2 fallback) const;
  [[nodiscard]] const nlohmann::json* Raw() const { return data; }

 private:
  [[nodiscard]] const nlohmann::json* Member(std::string_view key) const;
  const nlohmann::json* data;
};

[[nodiscard]] bool ParseColor(std::string_view text, Color& out);

}  // namespace ludo
