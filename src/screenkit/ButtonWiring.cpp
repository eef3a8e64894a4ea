/*
 * Connects the buttons of a screen's node tree to one handler that receives an event name, either
 * for a whole subtree or for a list of paths.
 */
#include "screenkit/ButtonWiring.h"

#include <spdlog/spdlog.h>

#include "runtime/Button.h"
#include "runtime/Node.h"

namespace ludo {

void BindButtonsByName(Behaviour& owner, Node& root, const std::function<void(const std::string&)>& onClick) {
  for (const auto& child : root.Children()) {
    // The root's own button is not bound, only those below it, at any depth.
    if (Button* button = child->Get<Button>())
      owner.Listen(button->onClick, [onClick, name = child->Name()] { onClick(name); });
    BindButtonsByName(owner, *child, onClick);
  }
}

void LogUnknownButtonEvent(std::string_view screenName, std::string_view eventName) {
  spdlog::warn("UnHandlled Event found in {} = {}", screenName, eventName);
}

void WireButtons(Behaviour& owner, Node& root, std::initializer_list<ButtonPath> buttons,
                 const std::function<void(const std::string&)>& onClick) {
  for (const ButtonPath& wanted : buttons) {
    Node* found = root.Find(wanted.path);
    Button* button = found ? found->Get<Button>() : nullptr;
    if (!button) {
      spdlog::warn("screen '{}' has no button '{}'", root.Name(), wanted.path);
      continue;
    }
    // The name is copied into the closure, so it does not depend on the caller's list staying
    // alive.
    owner.Listen(button->onClick, [onClick, eventName = std::string(wanted.eventName)] { onClick(eventName); });
  }
}

}  // namespace ludo

