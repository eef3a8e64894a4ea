#pragma once

#include <cstdint>

namespace ludo {

// Easing curves of the tweens. OutBack overshoots the end and settles back (the pop of a
// pop-up); InBack pulls back before leaving; OutQuad decelerates.
enum class Ease : std::uint8_t { Linear, OutBack, InBack, OutQuad, InQuad, InOutQuad, OutCubic };

constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// Eased progress for t in [0, 1]; OutBack and InBack leave [0, 1] on the way.
[[nodiscard]] float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

}  // namespace ludo
