#include "runtime/Graphic.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void Graphic::Configure(const TemplateProps& props) {
  color = props.GetColor("color", color);
  raycastTarget = props.GetBool("raycast", raycastTarget);
}

}  // namespace ludo
