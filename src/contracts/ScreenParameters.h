#pragma once

#include <functional>
#include <string>

namespace ludo {

// What a message screen is filled with: one button (text, action, button text) or two (text,
// yes and no actions and texts). A connection message uses only the text.
struct ScreenParameters {
  bool isSingleButton = true;
  std::string message;
  std::function<void()> yesAction;  // the OK action of a one-button message
  std::function<void()> noAction;
  std::string yesText = "OK";
  std::string noText;
};

}  // namespace ludo
