#pragma once

#include "screenkit/ScreenCategory.h"
#include "runtime/Behaviour.h"

namespace ludo {

// The part every screen carries: its type within its scene's enumeration, and its opening and
// closing. A closed screen is destroyed at the end of the frame.
class ScreenScript : public Behaviour {
 public:
  ScreenCategory screenCategory = ScreenCategory::MainMenu;
  int mainMenuScreen = 0;
  int inGameScreens = 0;
  int registrationScreens = 0;

  // Template properties: "category" ("MainMenu", "InGame", "Registration") and "screen" (the value).
  void Configure(const TemplateProps& props) override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // The value of the enumeration that the category selects.
  [[nodiscard]] int ScreenType() const;
  void ToggleScreen(bool show);
  [[nodiscard]] bool IsHiding() const { return isHidingScreen; }
  [[nodiscard]] bool IsAnimating() const { return isAnimatingScreen; }
  [[nodiscard]] bool IsActive() const;

 private:
  Task AnimateScreen(bool show);
  bool isHidingScreen = false;
  bool isAnimatingScreen = false;
};

}  // namespace ludo
