/*
 * Ties the match engine to the runtime: one function registers behaviour classes under the strings
 * that scene templates list in "behaviours", the other registers a painter for each dice picture.
 * The painters share one pip table and differ in name, face and body colour. Pictures are drawn
 * pixel by pixel in memory, so no image files are read here. A renamed key must also change
 * wherever it is looked up.
 */
#include "engine/EngineBehaviours.h"

#include <array>
#include <memory>
#include <string>

#include "engine/AIManager.h"
#include "engine/ClickDetector.h"
#include "engine/DiceScript.h"
#include "engine/InGameManager.h"
#include "engine/PlayerScript.h"
#include "engine/TokenScript.h"
#include "engine/self_hide_dot.h"
#include "runtime/BehaviourRegistry.h"
#include "runtime/Resources.h"

namespace ludo {
namespace {

constexpr int DIE_SIZE = 48;
constexpr int ROLL_FRAMES = 6;

struct Rgb {
  std::uint8_t r, g, b;
};

// Pip centres of each face on a 3 x 3 grid (0..2 in each direction).
constexpr std::array<std::array<int, 12>, 6> PIPS = {{
    {1, 1, -1},
    {0, 0, 2, 2, -1},
    {0, 0, 1, 1, 2, 2, -1},
    {0, 0, 0, 2, 2, 0, 2, 2, -1},
    {0, 0, 0, 2, 2, 0, 2, 2, 1, 1, -1},
    {0, 0, 0, 1, 0, 2, 2, 0, 2, 1, 2, 2},
}};

// The face is zero-based, so 0 paints one pip and 5 paints six; it indexes PIPS unchecked and must
// stay within 0..5.
PicturePtr DieFace(std::string name, int face, Rgb body) {
  auto picture = std::make_shared<Picture>();
  picture->name = std::move(name);
  picture->width = DIE_SIZE;
  picture->height = DIE_SIZE;
  picture->rgba.assign(static_cast<std::size_t>(DIE_SIZE * DIE_SIZE * 4), 0);
  const auto& pips = PIPS[static_cast<std::size_t>(face)];
  for (int y = 0; y < DIE_SIZE; ++y) {
    for (int x = 0; x < DIE_SIZE; ++x) {
      Rgb c = body;
      // Coordinates come in pairs and -1 ends a short row; the six-pip row fills all twelve
      // entries, so there the size test ends the loop.
      for (std::size_t p = 0; p + 1 < pips.size() && pips[p] >= 0; p += 2) {
        // Grid steps 0, 1 and 2 land on pixels 10, 24 and 38, and the test below gives each pip a
        // radius of 4.
        const int cx = 10 + pips[p] * 14;
        const int cy = 10 + pips[p + 1] * 14;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 16) c = {20, 20, 20};
      }
      const auto i = static_cast<std::size_t>((y * DIE_SIZE + x) * 4);
      picture->rgba[i] = c.r;
      picture->rgba[i + 1] = c.g;
      picture->rgba[i + 2] = c.b;
      picture->rgba[i + 3] = 255;
    }
  }
  return picture;
}

}  // namespace

void RegisterEngineBehaviours(BehaviourRegistry& registry) {
  registry.Register<InGameManager>("InGameManager");
  registry.Register<AIManager>("AIManager");
  registry.Register<ClickDetector>("ClickDetector");
  registry.Register<PlayerScript>("PlayerScript");
  registry.Register<DiceScript>("DiceScript");
  registry.Register<TokenScript>("TokenScript");
  registry.Register<self_hide_dot>("self_hide_dot");
}

void RegisterEngineResources(Resources& resources) {
  for (int face = 0; face < 6; ++face) {
    std::string name = "Dices/WhiteDice/" + std::to_string(face);
    resources.AddPicture(name, [name, face] { return DieFace(name, face, {250, 250, 250}); });
  }
  static constexpr std::array<std::pair<const char*, Rgb>, 4> COLORS = {{
      {"BLUE", {40, 175, 255}}, {"YELLOW", {255, 241, 18}}, {"GREEN", {138, 189, 69}}, {"RED", {235, 50, 56}}}};
  for (const auto& [color, rgb] : COLORS) {
    for (int frame = 0; frame < ROLL_FRAMES; ++frame) {
      std::string name = std::string("Dices/") + color + "DiceAnimation/" + std::to_string(frame);
      const Rgb body = rgb;
      // Frames 0 to 5 show faces 2, 1, 0, 5, 4, 3, so each face appears once per cycle.
      resources.AddPicture(name, [name, frame, body] { return DieFace(name, (frame * 5 + 2) % 6, body); });
    }
  }
}

}  // namespace ludo
