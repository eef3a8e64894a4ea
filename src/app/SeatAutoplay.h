#pragma once

#include <optional>
#include <random>

#include "runtime/Math.h"

namespace ludo {

class World;

// Plays the seat of the person at the device through the pointer, as a player's finger would:
// when the seat's die is offered it taps the die, when the seat has marked tokens it taps one of
// them (picked by a seeded generator, so a scripted match replays the same way). Nothing is
// asked of the match but what a player could see on the screen.
class SeatAutoplay {
 public:
  explicit SeatAutoplay(unsigned seed) : random(seed) {}

  // Queues this frame's input: the release of last frame's press, or a new press.
  void BeforeFrame(World& world);
  // Whether a press still waits for its release, which the next frame must deliver.
  [[nodiscard]] bool IsPressing() const { return pressed.has_value(); }

 private:
  [[nodiscard]] std::optional<Vec2> ChooseTap(World& world);

  std::mt19937 random;
  std::optional<Vec2> pressed;
};

}  // namespace ludo
