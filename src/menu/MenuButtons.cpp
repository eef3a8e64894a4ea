/*
 * Walks the whole tree below root and subscribes onClick to each button found; a button on root
 * itself is left out.
 */
#include "menu/MenuButtons.h"

#include "runtime/Button.h"
#include "runtime/Node.h"

namespace ludo {

void BindButtonsByName(Node& root, const std::function<void(const std::string&)>& onClick) {
  for (const auto& child : root.Children()) {
    if (Button* button = child->Get<Button>())
      button->onClick.Subscribe([onClick, name = child->Name()] { onClick(name); });
    BindButtonsByName(*child, onClick);
  }
}

}  // namespace ludo
