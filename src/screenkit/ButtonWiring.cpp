#include "screenkit/ButtonWiring.h"

#include "runtime/Button.h"
#include "runtime/Node.h"

namespace ludo {

void BindButtonsByName(Behaviour& owner, Node& root, const std::function<void(const std::string&)>& onClick) {
  for (const auto& child : root.Children()) {
    if (Button* button = child->Get<Button>())
      owner.Listen(button->onClick, [onClick, name = child->Name()] { onClick(name); });
    BindButtonsByName(owner, *child, onClick);
  }
}

}  // namespace ludo
