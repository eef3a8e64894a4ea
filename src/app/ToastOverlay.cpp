/*
 * Builds the strip on the first Show and afterwards only changes its text and switches it on or
 * off. At most one hide call is pending, tracked by hideCall, where 0 means none.
 */
#include "app/ToastOverlay.h"

#include <string>

#include "runtime/Image.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "runtime/World.h"

namespace ludo {
namespace {
constexpr float STRIP_WIDTH = 460;
constexpr float STRIP_HEIGHT = 64;
constexpr float STRIP_Y = 840;
// Above anything else a scene may put on the persistent root.
constexpr int DRAW_ORDER = 10000;
}  // namespace

Node& ToastOverlay::Strip() {
  if (strip) return *strip;
  Node& node = world.PersistentRoot().AddChild(NODE_NAME);
  node.localPosition = {World::SCREEN_WIDTH / 2, STRIP_Y};
  node.size = {STRIP_WIDTH, STRIP_HEIGHT};
  node.drawOrder = DRAW_ORDER;
  auto& panel = node.Add<Image>();
  panel.color = Color::FromRgba(20, 20, 28, 225);
  // Half the height rounds the ends fully: 64 gives a radius of 32.
  panel.cornerRadius = STRIP_HEIGHT / 2;
  panel.raycastTarget = false;
  Node& label = node.AddChild("Text");
  label.size = {STRIP_WIDTH - 32, STRIP_HEIGHT - 8};
  auto& text = label.Add<Text>();
  text.fontSize = 22;
  text.color = colors::WHITE;
  strip = &node;
  return node;
}

void ToastOverlay::Show(std::string_view text) {
  Node& node = Strip();
  node.Find("Text")->Get<Text>()->text = std::string(text);
  node.SetActive(true);
  Scheduler& scheduler = world.GetScheduler();
  // Without this, the earlier text's hide call would cut the new one short.
  if (hideCall != 0) scheduler.Cancel(hideCall);
  // Clearing the id when the call runs keeps a later Show from cancelling a call that is already
  // over.
  hideCall = scheduler.Invoke(this, SHOW_SECONDS, [this] {
    hideCall = 0;
    if (strip) strip->SetActive(false);
  });
}

}  // namespace ludo
