#pragma once

#include "runtime/Picture.h"

namespace ludo {

// Round player pictures: the default avatar, a plain head-and-shoulders outline for a user who
// has not chosen one, and the choosable avatars, smiling faces that differ in backdrop, skin,
// hair and clothes, so that the seats of a table tell apart at a glance.
class AvatarArt {
 public:
  static constexpr int AVATARS = 8;
  static constexpr int SIZE = 128;

  // 0 is the default avatar ("user_icon/user"); 1..AVATARS the choosable ones
  // ("user_icon/avatar_<index>"). Indexes outside are clamped.
  [[nodiscard]] static PicturePtr Avatar(int index);
};

}  // namespace ludo
