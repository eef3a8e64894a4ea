#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "contracts/InGameScreens.h"
#include "contracts/ScreenParameters.h"

namespace ludo {

class Node;

// The in-game scene's screen manager as the other parts of the scene use it: its overlay screens,
// messages and layers. The screen manager provides itself under this type while the in-game scene
// exists; its button lock is the scene's ButtonLock.
class InGameShell {
 public:
  // The menu screens a match asks for when it ends (values of MainMenuScreens).
  static constexpr int LUDO_MENU_SCREEN = 21;
  static constexpr int PAYOUT_MANAGEMENT_SCREEN = 13;

  virtual ~InGameShell() = default;

  virtual void ShowScreen(InGameScreens screen, std::optional<ScreenParameters> parameters = std::nullopt) = 0;
  virtual void ShowMessage(std::string text, std::function<void()> action, std::string buttonText = "OK") = 0;
  virtual void ShowMessage(std::string text, std::function<void()> yesAction, std::function<void()> noAction,
                           std::string yesText, std::string noText) = 0;
  virtual void DestroyOldScreen(InGameScreens screen) = 0;
  [[nodiscard]] virtual bool IsScreenActive(InGameScreens screen) const = 0;
  // The open screen of that type, if any.
  [[nodiscard]] virtual Node* GetScreen(InGameScreens screen) const = 0;
  // The screen the back key acts on: the first screen of the highest non-empty layer.
  [[nodiscard]] virtual InGameScreens GetDestroyableScreen() const = 0;
  [[nodiscard]] virtual Node* GetLayer(int layer) const = 0;
  // The template of the flying gift picture.
  [[nodiscard]] virtual std::string_view GetGiftObject() const = 0;
};

}  // namespace ludo
