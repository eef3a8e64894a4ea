#include "runtime/Image.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void Image::Configure(const TemplateProps& props) {
  Graphic::Configure(props);
  spriteName = props.GetString("sprite", spriteName);
  fillAmount = props.GetFloat("fill", fillAmount);
  cornerRadius = props.GetFloat("radius", cornerRadius);
  preserveAspect = props.GetBool("preserveAspect", preserveAspect);
  const std::string method = props.GetString("fillMethod", "");
  if (method == "horizontal") fillMethod = FillMethod::Horizontal;
  if (method == "vertical") fillMethod = FillMethod::Vertical;
  if (method == "radial") fillMethod = FillMethod::Radial360;
}

}  // namespace ludo
