/*
 * Stores a screen's category and its number, and opens or closes the screen. Configure fills just
 * the field of its category, and ScreenType reads that same field back. ToggleScreen starts a
 * short task that holds the animating flag until it resumes, and closing also marks the node
 * destroyed.
 */
#include "screenkit/ScreenScript.h"

#include <spdlog/spdlog.h>

#include "runtime/Node.h"
#include "runtime/TemplateProps.h"

namespace ludo {

void ScreenScript::Configure(const TemplateProps& props) {
  const std::string category = props.GetString("category", "MainMenu");
  const int screen = props.GetInt("screen", 0);
  if (category == "InGame") {
    screenCategory = ScreenCategory::InGame;
    inGameScreens = screen;
  } else if (category == "Registration") {
    screenCategory = ScreenCategory::Registration;
    registrationScreens = screen;
  } else {
    // A category that matches neither name above, such as a misspelt one, counts as MainMenu.
    screenCategory = ScreenCategory::MainMenu;
    mainMenuScreen = screen;
  }
}

int ScreenScript::ScreenType() const {
  switch (screenCategory) {
    case ScreenCategory::MainMenu: return mainMenuScreen;
    case ScreenCategory::InGame: return inGameScreens;
    case ScreenCategory::Registration: return registrationScreens;
  }
  // Reached only when the category holds a value outside the three enumerators, for example after
  // a cast.
  spdlog::warn("Scene Name not found.. ");
  return mainMenuScreen;
}

void ScreenScript::ToggleScreen(bool show) {
  isHidingScreen = false;
  if (!show) GetNode().Destroy();
  StartTask(AnimateScreen(show));
}

Task ScreenScript::AnimateScreen(bool show) {
  isAnimatingScreen = true;
  if (!show) {
    isHidingScreen = true;
    GetNode().Destroy();
  }
  co_await WaitForSeconds(0);
  isAnimatingScreen = false;
  isHidingScreen = false;
}

// A node closed in this frame can still be active in the hierarchy, so the destroyed mark is
// tested as well.
bool ScreenScript::IsActive() const { return GetNode().ActiveInHierarchy() && !GetNode().IsDestroyed(); }

}  // namespace ludo
