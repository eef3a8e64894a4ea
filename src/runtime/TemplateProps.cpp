/*
 * Looks up typed values in a JSON object that the view points to but does not own, so the JSON
 * must outlive the view. The getters go through one lookup that turns a null pointer, a non-object
 * or an absent key into a null result, then check the JSON type before converting. Colour strings
 * are handed to a parser that also stands alone.
 */
#include "runtime/TemplateProps.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace ludo {

const nlohmann::json* TemplateProps::Member(std::string_view key) const {
  if (!data || !data->is_object()) return nullptr;
  auto it = data->find(key);
  return it == data->end() ? nullptr : &*it;
}

bool TemplateProps::Has(std::string_view key) const { return Member(key) != nullptr; }

std::string TemplateProps::GetString(std::string_view key, std::string_view fallback) const {
  const nlohmann::json* m = Member(key);
  return m && m->is_string() ? m->get<std::string>() : std::string(fallback);
}

float TemplateProps::GetFloat(std::string_view key, float fallback) const {
  const nlohmann::json* m = Member(key);
  return m && m->is_number() ? m->get<float>() : fallback;
}

int TemplateProps::GetInt(std::string_view key, int fallback) const {
  const nlohmann::json* m = Member(key);
  // A number written with a fraction, such as 3.0, is not an integer to the JSON library and gives
  // the fallback.
  return m && m->is_number_integer() ? m->get<int>() : fallback;
}

bool TemplateProps::GetBool(std::string_view key, bool fallback) const {
  const nlohmann::json* m = Member(key);
  return m && m->is_boolean() ? m->get<bool>() : fallback;
}

bool ParseColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha stays 255 when only six digits follow the '#'.
  std::uint8_t parts[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const char* begin = text.data() + 1 + i * 2;
    auto [ptr, ec] = std::from_chars(begin, begin + 2, parts[i], 16);
    // Both digits must be consumed: "1G" parses as 1 but stops one character early. `out` is still
    // untouched here.
    if (ec != std::errc{} || ptr != begin + 2) return false;
  }
  out = Color::FromRgba(parts[0], parts[1], parts[2], parts[3]);
  return true;
}

Color TemplateProps::GetColor(std::string_view key, Color fallback) const {
  const nlohmann::json* m = Member(key);
  if (!m) return fallback;
  Color parsed = fallback;
  if (m->is_string() && ParseColor(m->get<std::string>(), parsed)) return parsed;
  if (m->is_array() && (m->size() == 3 || m->size() == 4)) {
    float c[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < m->size(); ++i) {
      if (!(*m)[i].is_number()) return fallback;
      c[i] = (*m)[i].get<float>();
    }
    // [255, 0, 51] becomes 1, 0, 0.2 with alpha 1; values are not clamped.
    return {c[0] / 255, c[1] / 255, c[2] / 255, c[3] / 255};
  }
  return fallback;
}

Vec2 TemplateProps::GetVec2(std::string_view key, Vec2 fallback) const {
  const nlohmann::json* m = Member(key);
  if (!m || !m->is_array() || m->size() != 2 || !(*m)[0].is_number() || !(*m)[1].is_number()) return fallback;
  return {(*m)[0].get<float>(), (*m)[1].get<float>()};
}

}  // namespace ludo
