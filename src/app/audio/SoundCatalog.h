#pragma once

#include <array>
#include <string_view>

#include "runtime/Sound.h"

namespace ludo {

class Resources;

// The game's seven sound effects, in the order of its Sounds enumeration, and the background
// music, all synthesised. Registered as "Sounds/<name>" and "Music/Background".
class SoundCatalog {
 public:
  static constexpr std::array<std::string_view, 7> EFFECTS{"Click",    "TokenMove", "TokenSafeArea", "TokenPass",
                                                           "TokenKill", "Dice",      "Turn"};
  static constexpr std::string_view MUSIC = "Music";
  static constexpr std::string_view MUSIC_RESOURCE = "Music/Background";

  // nullptr for an unknown name.
  [[nodiscard]] static SoundPtr Make(std::string_view name);
  static void Register(Resources& resources);
};

}  // namespace ludo
