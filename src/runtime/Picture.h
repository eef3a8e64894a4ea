#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ludo {

// Pixels the runtime can show: what the game calls a picture, sprite or texture. The front end
// uploads it to a texture lazily; headless runs only carry it around.
struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
  float pivotX = 0.5f;             // pivot as a fraction of the size; the centre by default
  float pivotY = 0.5f;
  float pixelsPerUnit = 100.0f;
  std::uint64_t revision = 0;      // bumped when the pixels change, so cached textures refresh

  [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace ludo
