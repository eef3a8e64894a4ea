#pragma once

#include <functional>
#include <string>
#include <variant>

#include "contracts/MainMenuScreens.h"
#include "contracts/RegistrationScreens.h"
#include "contracts/ScreenParameters.h"
#include "runtime/Event.h"

namespace ludo {

class Node;

// What a screen is opened with: nothing, a message's buttons (Message), or the sub-screen that
// the registration screen opens on (Registration).
using MenuScreenParameters = std::variant<std::monostate, ScreenParameters, RegistrationScreens>;

// The menu scene's controller as its screens (setup, account, wallet, home) use it: showing and
// removing screens, messages, the login refresh and the switch to the in-game scene. The menu
// controller provides itself under this type while the menu scene exists; its button lock is the
// scene's ButtonLock.
class MenuShell {
 public:
  virtual ~MenuShell() = default;

  // A screen already open in its layer stays (and takes the new parameters); other screens of
  // that layer close, and the new one is created once they are gone, a frame later.
  virtual void ShowScreen(MainMenuScreens screenName, MenuScreenParameters otherParameters = {}) = 0;
  // Removes every screen of the layer in which screenName lives.
  virtual void DestroyScreen(MainMenuScreens screenName) = 0;
  [[nodiscard]] virtual Node* GetScreen(MainMenuScreens screenName) const = 0;
  [[nodiscard]] virtual bool IsScreenActive(MainMenuScreens screenName) const = 0;
  // The screen the back key acts on: the first screen of the highest non-empty layer.
  [[nodiscard]] virtual MainMenuScreens GetDestroyableScreen() const = 0;
  [[nodiscard]] virtual Node* GetLayer(ScreenLayers layer) const = 0;
  virtual void ShowMessage(std::string messageToShow, std::function<void()> onClickOnYes,
                           std::function<void()> onClickOnNo, std::string yesButtonText,
                           std::string noButtontext) = 0;
  virtual void ShowMessage(std::string messageToShow, std::function<void()> callBackMethod,
                           std::string okButtonText = "OK") = 0;
  virtual void ShowRegistrionSubScreen(RegistrationScreens registrationScreen) = 0;

  // Login refresh of the stored user; isUpdateCoin asks for the balance only, and onDataFound then
  // runs after a successful answer.
  virtual void FetchUserData(bool isUpdateCoin, std::function<void()> onDataFound) = 0;
  virtual void DownloadUserProfilePicture() = 0;
  virtual void LoadInGameScene() = 0;
  // A friends' game that opens on the player's pending join requests in the in-game scene.
  virtual void OpenPendingJoinRequests() = 0;
  // Asks the home screen, when it exists, to refresh its texts.
  virtual void UpdateAllTexts() = 0;

  // Raised with the main wallet text after every successful login refresh.
  Event<std::string> UpdateBalanceEvent;
};

}  // namespace ludo
