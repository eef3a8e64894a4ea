/*
 * Applies template members to a text widget, with its current values as fallbacks, after the base
 * class has configured itself.
 */
#include "runtime/Text.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void Text::Configure(const TemplateProps& props) {
  Graphic::Configure(props);
  text = props.GetString("text", text);
  fontSize = props.GetFloat("size", fontSize);
  bold = props.GetBool("bold", bold);
  wrap = props.GetBool("wrap", wrap);
  // Any other value, or none, leaves the alignment unchanged.
  const std::string align = props.GetString("align", "");
  if (align == "left") alignment = TextAlign::Left;
  if (align == "center") alignment = TextAlign::Center;
  if (align == "right") alignment = TextAlign::Right;
}

}  // namespace ludo
