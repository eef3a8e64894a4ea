#pragma once

#include <string>

#include "runtime/Graphic.h"

namespace ludo {

enum class TextAlign : std::uint8_t { Left, Center, Right };

// A line or block of UTF-8 text drawn in the node's rectangle.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 24;
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  bool wrap = true;

  void Configure(const TemplateProps& props) override;
};

}  // namespace ludo
