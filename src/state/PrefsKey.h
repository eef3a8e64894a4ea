#pragma once

#include <string_view>

namespace ludo {

// The stored record keys; the key string in the store is the value's name.
enum class PrefsKey : int {
  AI_Data = 0,
  PlayerPersonalDetails = 1,
  PlayerProgressData = 2,
  MatchDetails = 3,
  SettingsData = 4,
};

[[nodiscard]] constexpr std::string_view PrefsKeyName(PrefsKey key) {
  switch (key) {
    case PrefsKey::AI_Data: return "AI_Data";
    case PrefsKey::PlayerPersonalDetails: return "PlayerPersonalDetails";
    case PrefsKey::PlayerProgressData: return "PlayerProgressData";
    case PrefsKey::MatchDetails: return "MatchDetails";
    case PrefsKey::SettingsData: break;
  }
  return "SettingsData";
}

}  // namespace ludo
