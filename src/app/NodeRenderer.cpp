/*
 * Paints the world's draw list through SDL and repaints only the rectangles that changed. Draw has
 * the tracker describe every node, compares these records with those of the last frame and calls
 * Repaint once for each changed area; Repaint clears the area and runs DrawNode for the nodes that
 * touch it. This works only while the previous picture survives, either in a canvas texture or in
 * the software renderer's own surface, and `valid` says whether it does. Whatever loses that
 * picture must clear `valid`, which forces a full repaint.
 */
#include "app/NodeRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Resources.h"
#include "runtime/ScrollList.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {

namespace {
// In logical units; DrawInputField multiplies it by the pixel scale.
constexpr float FIELD_PADDING = 12;
constexpr Color PLACEHOLDER{0.55f, 0.55f, 0.6f, 0.9f};
constexpr Color FIELD_INK{0.13f, 0.13f, 0.18f, 1};

// With y pointing down a positive angle turns clockwise on the screen: (0, -1), straight up,
// becomes (1, 0), to the right, at 90 degrees. SDL_RenderCopyExF turns the same way, so both paths
// agree.
Vec2 RotateDegrees(Vec2 v, float degrees) {
  const float r = degrees * static_cast<float>(std::numbers::pi) / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Clamps before rounding, so a colour outside 0 to 1 cannot wrap round in the byte: 0.5 gives 128
// and 1.2 gives 255.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A picture set directly on the image wins over its sprite name. Null means that there is neither,
// or that the lookup gave none; DrawImage tells the two apart by the name.
PicturePtr ResolvePicture(World& world, const Image& image) {
  if (image.picture) return image.picture;
  if (image.spriteName.empty()) return nullptr;
  return world.GetResources().GetPicture(image.spriteName);
}
SDL_Rect ToSdl(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

}  // namespace

// The tracker measures texts through the same RenderText that draws them, so the bounds it records
// match the pixels painted. The callback holds `this`, so the renderer object has to stay where it
// was built.
NodeRenderer::NodeRenderer(SDL_Renderer* r, KeptCanvas where)
    : renderer(r),
      textures(r),
      fonts(r),
      tracker([this](const Text& text, Vec2 boxPixels, float pixelScale) {
        const FontCache::TextTexture made = RenderText(text, boxPixels, pixelScale);
        return Vec2{static_cast<float>(made.width), static_cast<float>(made.height)};
      }) {
  // A software renderer draws into a surface that keeps its pixels between frames, so it needs no
  // canvas texture of its own. Any other renderer, or a caller that does not ask for Automatic,
  // gets the canvas.
  SDL_RendererInfo info{};
  drawsIntoKeptSurface = where == KeptCanvas::Automatic && SDL_GetRendererInfo(renderer, &info) == 0 &&
                         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The SDL renderer must still exist here, because destroying it frees its textures along with it.
NodeRenderer::~NodeRenderer() {
  if (canvas) SDL_DestroyTexture(canvas);
}

// Without a valid picture the answer is 0, a time already past, so the main loop draws at the next
// frame it may run.
Micros NodeRenderer::NextRepaintTime(const World& world) const { return valid ? tracker.NextChangeTime(world) : 0; }

// Makes sure that there is a surface of the output's size that keeps its picture, and clears
// `valid` when its contents cannot be relied on. False means that this frame can only be drawn
// straight to the window.
bool NodeRenderer::EnsureCanvas() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (drawsIntoKeptSurface) {
    // The surface is replaced when the output changes size, so the old picture is gone with it.
    if (w != canvasWidth || h != canvasHeight) valid = false;
    canvasWidth = w;
    canvasHeight = h;
    return true;
  }
  if (canvas && w == canvasWidth && h == canvasHeight) return true;
  if (canvas) SDL_DestroyTexture(canvas);
  canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  canvasWidth = w;
  canvasHeight = h;
  // A new target texture has undefined contents and has to be painted in full before patches make
  // sense.
  valid = false;
  // The canvas replaces the window's pixels when it is copied; blending would mix in what was
  // there before.
  if (canvas) SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
  return canvas != nullptr;
}

// Returns true when something was painted and has to be presented, false when the picture shown is
// still right. `force` repaints everything whatever the records say.
bool NodeRenderer::Draw(World& world, const Letterbox& box, bool force) {
  const std::vector<Node*> list = world.DrawList();
  std::vector<ChangeTracker::Record> records;
  records.reserve(list.size());
  // One record per node in list order; Repaint relies on the same index meaning the same node in
  // both.
  for (Node* node : list) records.push_back(tracker.Describe(world, *node, box));
  // Before the textures let go of dead pictures, so that a scene left behind gives up its
  // textures before this frame makes and uploads the new scene's pictures.
  pictures.KeepShownPictures(world, list);
  textures.EndFrame();
  fonts.EndFrame();
  // Has to run before `valid` is read below, since a change of size clears it.
  const bool kept = EnsureCanvas();

  std::vector<PixelRect> patches;
  const bool full = force || !valid || !kept;
  if (!full) patches = tracker.FindChanges(records);
  // The new records replace the old ones after the comparison but before painting, because Repaint
  // reads the bounds back through Last().
  tracker.Keep(std::move(records));
  if (!full && patches.empty()) return false;

  SDL_Rect whole{0, 0, canvasWidth, canvasHeight};
  // After a failed EnsureCanvas the stored size may not be the output's, so it is asked for again.
  if (!kept) SDL_GetRendererOutputSize(renderer, &whole.w, &whole.h);
  std::vector<SDL_Rect> areas;
  if (full) {
    areas.push_back(whole);
  } else {
    for (const PixelRect& changed : patches) {
      const SDL_Rect patch = ToSdl(changed);
      SDL_Rect area;
      // A patch is cut to the output, and one that lies wholly outside is dropped.
      if (SDL_IntersectRect(&patch, &whole, &area)) areas.push_back(area);
    }
  }
  // With a kept surface `canvas` is null, which selects the renderer's default target, so one line
  // serves both ways.
  SDL_SetRenderTarget(renderer, kept ? canvas : nullptr);
  for (const SDL_Rect& area : areas) Repaint(world, list, box, area);
  // The last patch's clip must not limit what is drawn afterwards.
  SDL_RenderSetClipRect(renderer, nullptr);
  if (canvas && kept) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
  }
  // A frame drawn without a kept surface leaves nothing to patch, so the next one is painted in
  // full again.
  valid = kept;
  return true;
}

// Rebuilds one area from the back to the front: black for the bars, the background colour for the
// logical screen, then the nodes in list order. Every node touching the area is drawn again,
// changed or not, because the fills have just erased it.
void NodeRenderer::Repaint(World& world, const std::vector<Node*>& list, const Letterbox& box, const SDL_Rect& area) {
  SDL_RenderSetClipRect(renderer, &area);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderFillRect(renderer, &area);
  const SDL_Rect screen{static_cast<int>(std::lround(box.offset.x)), static_cast<int>(std::lround(box.offset.y)),
                        static_cast<int>(std::lround(World::SCREEN_WIDTH * box.scale)),
                        static_cast<int>(std::lround(World::SCREEN_HEIGHT * box.scale))};
  SDL_SetRenderDrawColor(renderer, 18, 24, 48, 255);
  SDL_RenderFillRect(renderer, &screen);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SDL_Rect bounds = ToSdl(tracker.Last()[i].bounds);
    // Skips nodes that have no visible bounds or lie outside the area; this is what makes a small
    // patch cheap.
    if (SDL_RectEmpty(&bounds) || !SDL_HasIntersection(&bounds, &area)) continue;
    DrawNode(world, *list[i], box, area);
  }
}

// Narrows the area by each scroll list above the node and then by the logical screen, so nested
// lists cut their items to what they have in common and nothing spills onto the bars. An empty
// result means that the node cannot be seen.
SDL_Rect NodeRenderer::ClipOf(const Node& node, const Letterbox& box, const SDL_Rect& area) const {
  // Scroll lists show their items only inside their own rectangle.
  SDL_Rect clip = area;
  // Starts at the parent, so a scroll list's own background is not cut by its own rectangle.
  for (const Node* n = node.Parent(); n; n = n->Parent()) {
    if (!n->Get<ScrollList>()) continue;
    const Rect r = n->WorldRect();
    const Vec2 topLeft = box.ToWindow(r.center - r.size * 0.5f);
    const SDL_Rect own{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                       static_cast<int>(std::ceil(r.size.x * box.scale)), static_cast<int>(std::ceil(r.size.y * box.scale))};
    if (!SDL_IntersectRect(&clip, &own, &clip)) return SDL_Rect{0, 0, 0, 0};
  }
  const SDL_Rect screen{static_cast<int>(std::lround(box.offset.x)), static_cast<int>(std::lround(box.offset.y)),
                        static_cast<int>(std::lround(World::SCREEN_WIDTH * box.scale)),
                        static_cast<int>(std::lround(World::SCREEN_HEIGHT * box.scale))};
  SDL_Rect inside;
  if (!SDL_IntersectRect(&clip, &screen, &inside)) return SDL_Rect{0, 0, 0, 0};
  return inside;
}

// Draws the image first, then the text, then the input field, so that text lies on top of a
// background held by the same node.
void NodeRenderer::DrawNode(World& world, Node& node, const Letterbox& box, const SDL_Rect& area) {
  const float alpha = node.WorldAlpha();
  if (alpha <= 0) return;
  const Image* image = node.Get<Image>();
  const Text* text = node.Get<Text>();
  const InputField* field = node.Get<InputField>();
  const bool drawsImage = image && image->IsActiveAndEnabled();
  const bool drawsText = text && text->IsActiveAndEnabled() && !text->text.empty();
  const bool drawsField = field && field->IsActiveAndEnabled();
  if (!drawsImage && !drawsText && !drawsField) return;

  const Vec2 scale = node.WorldScale();
  const Rect rect = node.WorldRect();
  // A negative scale is passed on as a mirror flag, apart from the size.
  const Placement place{box.ToWindow(rect.center), rect.size * box.scale, node.WorldRotation(), scale.x < 0,
                        scale.y < 0};
  const SDL_Rect clip = ClipOf(node, box, area);
  if (clip.w <= 0 || clip.h <= 0) return;
  SDL_RenderSetClipRect(renderer, &clip);
  // The absolute value keeps font sizes and radii positive on a mirrored node: a box scale of 1.5
  // and a node scale of -2 give 3.
  const float pixelScale = box.scale * std::abs(scale.y);
  if (drawsImage) DrawImage(world, *image, place, pixelScale, alpha);
  if (drawsText) DrawText(*text, place, pixelScale, alpha);
  if (drawsField) DrawInputField(world, *field, place, pixelScale, alpha);
}

void NodeRenderer::DrawImage(World& world, const Image& image, const Placement& place, float pixelScale,
                             float alpha) {
  const Color tint{image.color.r, image.color.g, image.color.b, image.color.a * alpha};
  if (tint.a <= 0 || place.size.x <= 0 || place.size.y <= 0) return;
  const PicturePtr picture = ResolvePicture(world, image);
  if (!picture && !image.spriteName.empty()) return;  // a missing sprite draws nothing rather than a white block
  if (picture) {
    pictures.Hold(world, picture);
    SDL_Texture* texture = textures.ForPicture(picture, world.GetResources());
    if (!texture) return;
    Placement fitted = place;
    // Fits the whole picture inside the rectangle around the same centre. A 200 by 100 picture in
    // a 100 by 100 box gets the scale min(0.5, 1) and is drawn 100 by 50.
    if (image.preserveAspect && picture->width > 0 && picture->height > 0) {
      const float s = std::min(place.size.x / static_cast<float>(picture->width),
                               place.size.y / static_cast<float>(picture->height));
      fitted.size = {static_cast<float>(picture->width) * s, static_cast<float>(picture->height) * s};
    }
    DrawTexture(texture, picture->width, picture->height, fitted, tint, image.fillMethod, image.fillAmount);
    return;
  }
  // The panel is made at its final pixel size rather than stretched, so its corners keep their
  // shape. The radius grows with the scale: 12 at a scale of 1.5 is 18 pixels.
  if (image.cornerRadius > 0) {
    const int w = static_cast<int>(std::lround(place.size.x));
    const int h = static_cast<int>(std::lround(place.size.y));
    const int radius = static_cast<int>(std::lround(image.cornerRadius * pixelScale));
    DrawTexture(textures.RoundedPanel(w, h, radius), w, h, place, tint, image.fillMethod, image.fillAmount);
    return;
  }
  DrawSolid(place, tint, image.fillMethod, image.fillAmount);
}

void NodeRenderer::DrawSolid(const Placement& place, Color tint, FillMethod fill, float amount) {
  // Plain quads go through geometry rather than a stretched pixel: a scaled blit clipped to a
  // small patch would round its source to nothing.
  const float filled = fill == FillMethod::None ? 1.0f : std::clamp(amount, 0.0f, 1.0f);
  if (filled <= 0) return;
  if (fill == FillMethod::Radial360 && filled < 1) {
    DrawRadial(nullptr, place, tint, filled);
    return;
  }
  Vec2 size = place.size;
  Vec2 shift{0, 0};
  // The fill grows from the left edge. At a width of 200 and an amount of 0.25 the quad is 50 wide
  // and its centre moves by -75, so it covers -100 to -50 from the middle.
  if (fill == FillMethod::Horizontal) {
    size.x *= filled;
    shift.x = -(place.size.x - size.x) / 2;
  } else if (fill == FillMethod::Vertical) {
    // Grows from the bottom edge: y points down, so a positive shift moves the shortened quad
    // there.
    size.y *= filled;
    shift.y = (place.size.y - size.y) / 2;
  }
  const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
  // The shift is turned as well, so that a rotated bar fills along its own axis and not along the
  // screen's.
  const Vec2 center = place.center + RotateDegrees(shift, place.rotation);
  SDL_Vertex vertices[4];
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = center + RotateDegrees(corners[i] * size, place.rotation);
    vertices[i] = SDL_Vertex{{p.x, p.y}, color, {0, 0}};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, nullptr, vertices, 4, indices, 6);
}

// Like DrawSolid, but crops the texture by the same share as the rectangle, so a partly filled
// picture is cut off and not squeezed.
void NodeRenderer::DrawTexture(SDL_Texture* texture, int textureWidth, int textureHeight, const Placement& place,
                               Color tint, FillMethod fill, float amount) {
  if (!texture) return;
  const float filled = fill == FillMethod::None ? 1.0f : std::clamp(amount, 0.0f, 1.0f);
  if (filled <= 0) return;
  if (fill == FillMethod::Radial360 && filled < 1) {
    DrawRadial(texture, place, tint, filled);
    return;
  }
  // These settings stay on the texture after the copy, and one texture may serve several nodes, so
  // both are set before every copy.
  SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
  SDL_Rect source{0, 0, textureWidth, textureHeight};
  Vec2 size = place.size;
  Vec2 shift{0, 0};
  if (fill == FillMethod::Horizontal && filled < 1) {
    // At least one pixel is kept, since a tiny amount would round the source to an empty
    // rectangle.
    source.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureWidth) * filled)));
    size.x *= filled;
    shift.x = -(place.size.x - size.x) / 2;
  } else if (fill == FillMethod::Vertical && filled < 1) {
    source.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureHeight) * filled)));
    // The rows are taken from the bottom of the texture, to match a fill that rises from below.
    source.y = textureHeight - source.h;
    size.y *= filled;
    shift.y = (place.size.y - size.y) / 2;
  }
  const Vec2 center = place.center + RotateDegrees(shift, place.rotation);
  const SDL_FRect target{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
  const int flip = (place.flipX ? SDL_FLIP_HORIZONTAL : 0) | (place.flipY ? SDL_FLIP_VERTICAL : 0);
  // The plain copy skips the software renderer's intermediate surface for turned or mirrored copies.
  if (place.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer, texture, &source, &target);
    return;
  }
  // A null centre turns the copy about the middle of the target, which is the point that `center`
  // was computed for.
  SDL_RenderCopyExF(renderer, texture, &source, &target, place.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void NodeRenderer::DrawRadial(SDL_Texture* texture, const Placement& place, Color tint, float amount) {
  // A clockwise sweep from the top, as a fan of triangles over the rectangle.
  constexpr float STEP_DEGREES = 3;
  const float half_w = place.size.x / 2;
  const float half_h = place.size.y / 2;
  // Both halves are divisors in the texture coordinates below.
  if (half_w <= 0 || half_h <= 0) return;
  // The tint travels in the vertices here, so a tint left on the texture by DrawTexture is reset
  // and cannot be added to it.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
  auto vertex = [&](Vec2 local) {
    const Vec2 p = place.center + RotateDegrees(local, place.rotation);
    // Maps the rectangle to the whole texture: -half_w becomes 0, the centre 0.5 and +half_w 1.
    return SDL_Vertex{{p.x, p.y}, color, {0.5f + local.x / (2 * half_w), 0.5f + local.y / (2 * half_h)}};
  };
  std::vector<SDL_Vertex> vertices{vertex({0, 0})};
  const float sweep = amount * 360;
  // Walks the rim in steps and ends exactly on the sweep: 100 degrees ends with 96, 99, 100. An
  // amount of 0.25 sweeps 90 degrees, which makes 31 rim points and 30 triangles.
  for (float a = 0;; a += STEP_DEGREES) {
    const float degrees = std::min(a, sweep);
    const float r = degrees * static_cast<float>(std::numbers::pi) / 180;
    const Vec2 dir{std::sin(r), -std::cos(r)};
    // Follows the ray until it meets the nearer side. With halves of 100 and 50, 0 degrees reaches
    // the top at 50 and 90 degrees the right side at 100. The huge value stands for a side that
    // the ray runs parallel to.
    const float tx = std::abs(dir.x) > 1e-6f ? half_w / std::abs(dir.x) : 1e9f;
    const float ty = std::abs(dir.y) > 1e-6f ? half_h / std::abs(dir.y) : 1e9f;
    vertices.push_back(vertex(dir * std::min(tx, ty)));
    if (degrees >= sweep) break;
  }
  std::vector<int> indices;
  // Every triangle shares the centre, vertex 0, with two neighbouring rim points.
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Draws the text at the size it was rendered, not stretched to its box, and never mirrored, so it
// stays readable on a flipped node.
void NodeRenderer::DrawText(const Text& text, const Placement& place, float scale, float alpha) {
  const Color tint{text.color.r, text.color.g, text.color.b, text.color.a * alpha};
  if (tint.a <= 0) return;
  const FontCache::TextTexture made = RenderText(text, place.size, scale);
  if (!made.texture) return;
  const auto w = static_cast<float>(made.width);
  const auto h = static_cast<float>(made.height);
  // Centred unless the alignment says otherwise. In a box 200 wide, a text 80 wide moves by -60
  // for Left and by 60 for Right. A box without width leaves the text centred on its position.
  Vec2 offset{0, 0};
  if (place.size.x > 0 && text.alignment == TextAlign::Left) offset.x = -place.size.x / 2 + w / 2;
  if (place.size.x > 0 && text.alignment == TextAlign::Right) offset.x = place.size.x / 2 - w / 2;
  Placement at{place.center + RotateDegrees(offset, place.rotation), {w, h}, place.rotation, false, false};
  DrawTexture(made.texture, made.width, made.height, at, tint, FillMethod::None, 1);
}

FontCache::TextTexture NodeRenderer::RenderText(const Text& text, Vec2 boxPixels, float pixelScale) {
  // A box under a pixel wide or high bounds nothing: such texts are placed by their position only.
  const TextLayout::Box box{boxPixels.x >= 1 ? boxPixels.x : 0, boxPixels.y >= 1 ? boxPixels.y : 0};
  return fonts.Render(text.text, static_cast<int>(std::lround(text.fontSize * pixelScale)), text.bold, text.wrap, box,
                      text.alignment);
}

// Shows the field's text, or its placeholder when that is empty, on one line, and the caret while
// the field has the focus.
void NodeRenderer::DrawInputField(World& world, const InputField& field, const Placement& place, float scale,
                                  float alpha) {
  const bool empty = field.GetText().empty();
  const std::string& shown = empty ? field.placeholder : field.GetText();
  const Image* background = field.GetNode().Get<Image>();
  // Only a background that is actually drawn counts; on a dark one the ink turns white so that the
  // text stays legible.
  const bool darkBackground = background && background->IsActiveAndEnabled() && Luminance(background->color) < 0.45f;
  const Color ink = darkBackground ? colors::WHITE : FIELD_INK;
  const Color tint = empty ? PLACEHOLDER : ink;
  const float logicalHeight = scale > 0 ? place.size.y / scale : 0;
  // The size is chosen in logical units, then scaled. A field 80 pixels high at a scale of 2 is 40
  // logical units, so the text is min(26, 18) * 2 = 36 pixels.
  const int pixelSize = static_cast<int>(std::lround(std::min(26.0f, logicalHeight * 0.45f) * scale));
  if (pixelSize <= 0) return;

  SDL_Rect outer;
  // Keeps the clip that DrawNode set, so that it can be narrowed to the field here and put back at
  // the end.
  SDL_RenderGetClipRect(renderer, &outer);
  const SDL_Rect own{static_cast<int>(std::floor(place.center.x - place.size.x / 2)),
                     static_cast<int>(std::floor(place.center.y - place.size.y / 2)),
                     static_cast<int>(std::ceil(place.size.x)), static_cast<int>(std::ceil(place.size.y))};
  SDL_Rect inside = own;
  // SDL reports an empty rectangle when no clip is set, so that case means the field's own
  // rectangle alone.
  if (!SDL_RectEmpty(&outer) && !SDL_IntersectRect(&outer, &own, &inside)) return;
  SDL_RenderSetClipRect(renderer, &inside);

  const float padding = FIELD_PADDING * scale;
  const float innerWidth = place.size.x - 2 * padding;
  const float left = place.center.x - place.size.x / 2 + padding;
  // Stays at the left edge while the field is empty, so the caret stands at the start of the
  // placeholder and not after it.
  float textEnd = left;
  const FontCache::TextTexture made = fonts.Render(shown, pixelSize, false, false, {}, TextAlign::Left);
  if (made.texture) {
    // For example, with `left` at 12 and an inner width of 100, a text 140 wide starts at -28 and
    // ends at 112; the clip cuts off its beginning. A long placeholder keeps its start in view
    // instead.
    const auto w = static_cast<float>(made.width);
    // A text longer than the field keeps its end in view, where the caret is.
    const float x = w > innerWidth && !empty ? left + innerWidth - w : left;
    Placement at{{x + w / 2, place.center.y}, {w, static_cast<float>(made.height)}, 0, false, false};
    DrawTexture(made.texture, made.width, made.height, at, {tint.r, tint.g, tint.b, tint.a * alpha}, FillMethod::None, 1);
    if (!empty) textEnd = x + w;
  }
  if (field.IsFocused() && ChangeTracker::CaretVisible(world)) {
    const float caretHeight = static_cast<float>(pixelSize) * 1.15f;
    // Stands a little to the right of the text and is at least 2 pixels wide, so it does not
    // vanish in a small window.
    Placement caret{{textEnd + scale, place.center.y}, {std::max(2.0f, 2 * scale), caretHeight}, 0, false, false};
    DrawSolid(caret, {ink.r, ink.g, ink.b, alpha}, FillMethod::None, 1);
  }
  SDL_RenderSetClipRect(renderer, SDL_RectEmpty(&outer) ? nullptr : &outer);
}

}  // namespace ludo
