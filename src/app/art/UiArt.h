#pragma once

#include <array>
#include <string_view>

#include "runtime/Picture.h"

namespace ludo {

// Screen backgrounds, buttons, panels, icons and gifts in the look of a finished mobile game.
class UiArt {
 public:
  enum class Background { Menu, Game, Splash };
  static constexpr std::array<std::string_view, 5> BUTTON_STYLES{"Green", "Orange", "Blue", "Red", "Grey"};
  static constexpr std::array<std::string_view, 6> GIFTS{"cake", "crown", "heart", "rose", "star", "trophy"};
  static constexpr int THEMES = 4;

  [[nodiscard]] static PicturePtr BackgroundPicture(Background which);
  [[nodiscard]] static PicturePtr Button(std::string_view style);
  [[nodiscard]] static PicturePtr Panel(bool withHeader);
  [[nodiscard]] static PicturePtr Coin();
  [[nodiscard]] static PicturePtr Crown();
  [[nodiscard]] static PicturePtr Gift(std::string_view name);
  [[nodiscard]] static PicturePtr Logo();
  // The plate behind a seat's name, light so that the panel's tint gives it its colour; one per
  // board theme, named "Theme/NameBg<theme>".
  [[nodiscard]] static PicturePtr NamePlate(int theme);
  // The seat panel's small buttons: a speech bubble on blue ("UI/ChatButton") and a wrapped
  // present on orange ("UI/GiftButton").
  [[nodiscard]] static PicturePtr ChatButton();
  [[nodiscard]] static PicturePtr GiftButton();
  // A white text field with a soft rim and an inset shadow along its top ("UI/Field").
  [[nodiscard]] static PicturePtr Field();
  // A tick box: empty ("UI/CheckBox/Off") or green with a white tick ("UI/CheckBox/On").
  [[nodiscard]] static PicturePtr CheckBox(bool ticked);
};

}  // namespace ludo
