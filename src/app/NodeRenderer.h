#pragma once

#include <vector>

#include <SDL_rect.h>

#include "app/ChangeTracker.h"
#include "app/FontCache.h"
#include "app/Letterbox.h"
#include "app/PictureKeeper.h"
#include "app/TextureCache.h"
#include "runtime/Clock.h"
#include "runtime/Image.h"
#include "runtime/Math.h"
#include "runtime/Picture.h"

struct SDL_Renderer;
struct SDL_Texture;


namespace ludo {

class Image;
class InputField;
class Node;
class Text;
class World;

// Draws the world's node tree in draw-list order: pictures, colour panels (rounded, filled),
// texts and input fields, with each node's world alpha, rotation and scale, inside the letterbox.
// Drawing goes to a kept canvas and only the patches that the ChangeTracker finds are drawn again,
// so a moving token costs a small patch and an idle screen costs nothing. The software renderer
// draws into the window's own surface, which keeps its pixels between frames, so there the surface
// is the canvas and no second frame-sized buffer is held. The pictures drawn are held by a
// PictureKeeper until the scene changes.
class NodeRenderer {
 public:
  // Where the kept canvas lives: the window's surface when the renderer draws into one that keeps
  // its pixels, else a texture of our own; tests ask for the texture to cover the graphics-card path.
  enum class KeptCanvas { Automatic, OwnTexture };
  explicit NodeRenderer(SDL_Renderer* renderer, KeptCanvas where = KeptCanvas::Automatic);

  // Draws the frame into the renderer's target when it differs from the last one drawn (or when
  // forced) and returns whether it drew; the caller presents it.
  bool Draw(World& world, const Letterbox& box, bool force = false);
  // Forgets the last frame, e.g. after the window was resized or uncovered.
  void Invalidate() { valid = false; }
  // When the last frame drawn changes by itself on the world's clock: the blink of a focused
  // field's caret; 0 once the frame was forgotten, NEVER when nothing of it changes.
  [[nodiscard]] Micros NextRepaintTime(const World& world) const;
  ~NodeRenderer();
  NodeRenderer(const NodeRenderer&) = delete;
  NodeRenderer& operator=(const NodeRenderer&) = delete;

 private:
  struct Placement {
    Vec2 center;     // drawable pixels
    Vec2 size;       // drawable pixels
    float rotation;  // degrees clockwise
    bool flipX;
    bool flipY;
  };

  [[nodiscard]] bool EnsureCanvas();
  // Draws every node that reaches into the area, over the background, clipped to it.
  void Repaint(World& world, const std::vector<Node*>& list, const Letterbox& box, const SDL_Rect& area);
  void DrawNode(World& world, Node& node, const Letterbox& box, const SDL_Rect& area);
  void DrawImage(World& world, const Image& image, const Placement& place, float pixelScale, float alpha);
  void DrawText(const Text& text, const Placement& place, float scale, float alpha);
  // The text fitted to its box of `boxPixels`, at its size times `pixelScale`.
  FontCache::TextTexture RenderText(const Text& text, Vec2 boxPixels, float pixelScale);
  void DrawInputField(World& world, const InputField& field, const Placement& place, float scale, float alpha);
  void DrawTexture(SDL_Texture* texture, int textureWidth, int textureHeight, const Placement& place, Color tint,
                   FillMethod fill, float amount);
  void DrawSolid(const Placement& place, Color tint, FillMethod fill, float amount);
  void DrawRadial(SDL_Texture* texture, const Placement& place, Color tint, float amount);
  [[nodiscard]] SDL_Rect ClipOf(const Node& node, const Letterbox& box, const SDL_Rect& area) const;

  SDL_Renderer* renderer;
  bool drawsIntoKeptSurface = false;
  TextureCache textures;
  FontCache fonts;
  SDL_Texture* canvas = nullptr;
  int canvasWidth = 0;
  int canvasHeight = 0;
  bool valid = false;
  ChangeTracker tracker;
  PictureKeeper pictures;
};

}  // namespace ludo
