#pragma once

#include <string>

#include "runtime/Graphic.h"
#include "runtime/Picture.h"

namespace ludo {

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

// A picture or a plain colour panel (optionally with rounded corners), with a fill amount for
// progress bars and timers.
class Image : public Graphic {
 public:
  std::string spriteName;  // resolved through Resources when no picture is set
  PicturePtr picture;
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::None;
  float cornerRadius = 0;
  bool preserveAspect = false;

  void SetSprite(std::string name) {
    spriteName = std::move(name);
    picture.reset();
  }
  void SetPicture(PicturePtr value) {
    picture = std::move(value);
    if (picture) spriteName = picture->name;
  }
  void Configure(const TemplateProps& props) override;
};

}  // namespace ludo
