#pragma once

#include <array>
#include <functional>
#include <string>
#include <variant>

#include "contracts/ButtonLock.h"
#include "contracts/MainMenuScreens.h"
#include "contracts/MenuShell.h"
#include "contracts/RegistrationScreens.h"
#include "contracts/RequestType.h"
#include "contracts/ScreenParameters.h"
#include "menu/MenuLoginRefresh.h"
#include "menu/MenuProfilePicture.h"
#include "menu/MenuStartUp.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "screenkit/SceneButtonLock.h"
#include "screenkit/ScreenStack.h"

namespace ludo {

class Node;

// The menu scene's controller: the four screen layers through which every menu screen is shown
// and removed, the messages, the loading of the in-game scene and the short lock against double
// taps. The start-up sequence, the login refresh and the user's picture are its parts
// (MenuStartUp, MenuLoginRefresh, MenuProfilePicture); every request they send is the controller's,
// and the answers come back through OnServerResponseFound. Named children: "Canvas" and, under it,
// "Layer1".."Layer4" (made when missing). Screens are the templates "menu/<screen name>". It
// provides itself under MenuShell, ButtonLock and its own type.
class MainMenuController : public Behaviour, public MenuShell, public ButtonLock {
 public:
  static constexpr const char* SCREEN_TEMPLATE_FOLDER = "menu/";

  static MainMenuController* instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // ---- screens ----
  void ShowScreen(MainMenuScreens screenName, MenuScreenParameters otherParameters = {}) override;
  // While the player is on the way to the pending join requests, goes there instead.
  void DestroyScreen(MainMenuScreens screenName) override;
  [[nodiscard]] Node* GetScreen(MainMenuScreens screenName) const override;
  [[nodiscard]] bool IsScreenActive(MainMenuScreens screenName) const override;
  [[nodiscard]] static ScreenLayers GetScreenLayer(MainMenuScreens screenName);
  [[nodiscard]] MainMenuScreens GetDestroyableScreen() const override;
  [[nodiscard]] Node* GetLayer(ScreenLayers layer) const override;
  [[nodiscard]] static std::string TemplateName(MainMenuScreens screenName);

  void ShowMessage(std::string messageToShow, std::function<void()> onClickOnYes, std::function<void()> onClickOnNo,
                   std::string yesButtonText, std::string noButtontext) override;
  void ShowMessage(std::string messageToShow, std::function<void()> callBackMethod,
                   std::string okButtonText = "OK") override;
  void ShowRegistrionSubScreen(RegistrationScreens registrationScreen) override;

  // ---- button lock: any lock lapses by itself shortly after it is taken ----
  void ToggleButtonLock(bool isLockButtons) override { buttonLock.Toggle(isLockButtons); }
  void UnlockButtonEvents() { buttonLock.Toggle(false); }
  [[nodiscard]] bool ISButtonLock() const override { return buttonLock.IsLocked(); }

  // ---- server data ----
  // Without isUpdateCoin the fetching screen shows and the statistics are fetched too.
  void FetchUserData(bool isUpdateCoin, std::function<void()> onDataFound) override {
    loginRefresh.FetchUserData(isUpdateCoin, std::move(onDataFound));
  }
  void FetchPlayerProgressData() { startUp.FetchPlayerProgressData(); }
  void DownloadUserProfilePicture() override { profilePicture.DownloadUserProfilePicture(); }
  void checkGameVersion() { startUp.checkGameVersion(); }
  // Sends one of the menu's requests, asking for error messages and a retry; the answer comes
  // back to OnServerResponseFound while this controller exists.
  void SendRequest(RequestType requestType, const std::string& body);
  void OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                             const std::string& errorMessage);
  // Waits for the network to come back, then repeats the login refresh.
  void CheckNetworkConnection() { loginRefresh.CheckNetworkConnection(); }
  [[nodiscard]] bool IsCheckingNetworkConnection() const { return loginRefresh.IsCheckingNetworkConnection(); }
  [[nodiscard]] float RefferAmount() const { return loginRefresh.refferAmount; }

  // ---- scene and texts ----
  void LoadInGameScene() override;
  void OpenPendingJoinRequests() override;
  void SetKycScreen(int kycscreen) { defaultKycScreen = kycscreen; }
  void UpdateAllTexts() override;

  Node* canvas = nullptr;
  std::array<Node*, SCREEN_LAYERS_COUNT> screenLayers{};
  // The KYC sub-screen the KYC screen opens on.
  int defaultKycScreen = 0;
  // Template of the resume checker, made beside the controller at every menu start; empty: none.
  std::string previousGameCheckObject = "CheckPreviousGameStatus";
  bool isComeFromRedeem = false;

 private:
  Task LoadInGameSceneTask();
  void FillScreen(Node& screen, MainMenuScreens screenName, const MenuScreenParameters& otherParameters);

  ScreenStack stack{*this, ScreenStack::SameType::Keep};
  SceneButtonLock buttonLock{*this};
  MenuStartUp startUp{*this};
  MenuLoginRefresh loginRefresh{*this};
  MenuProfilePicture profilePicture{*this};
};

}  // namespace ludo
