#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "contracts/ButtonLock.h"
#include "contracts/MainMenuScreens.h"
#include "contracts/MenuShell.h"
#include "contracts/RegistrationScreens.h"
#include "contracts/RequestType.h"
#include "contracts/ScreenParameters.h"
#include "runtime/Behaviour.h"
#include "runtime/Event.h"

namespace ludo {

class Node;

// The menu scene's controller: the four screen layers through which every menu screen is shown
// and removed, the start-up sequence (splash, maintenance, settings, version, the silent login
// refresh, statistics, picture), the answers to those requests, the messages, the loading of the
// in-game scene and the short lock against double taps. Named children: "Canvas" and, under it,
// "Layer1".."Layer4" (made when missing). Screens are the templates "menu/<screen name>". It
// provides itself under MenuShell, ButtonLock and its own type.
class MainMenuController : public Behaviour, public MenuShell, public ButtonLock {
 public:
  static constexpr double BUTTON_LOCK_SECONDS = 0.5;
  static constexpr double NETWORK_CHECK_SECONDS = 2;
  static constexpr const char* SCREEN_TEMPLATE_FOLDER = "menu/";
  // The picture download's name; the downloaded picture is stored under it.
  static constexpr const char* PROFILE_IMAGE_NAME = "facebook";
  // Setting with the address under which a social id's public picture is found.
  static constexpr const char* FACEBOOK_PICTURE_SETTING = "urls.FACEBOOK_PICTURE_URL";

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

  // ---- button lock: any lock lapses by itself BUTTON_LOCK_SECONDS after it is taken ----
  void ToggleButtonLock(bool isLockButtons) override;
  void UnlockButtonEvents();
  [[nodiscard]] bool ISButtonLock() const override { return isButtonLock; }

  // ---- server data ----
  // Without isUpdateCoin the fetching screen shows and the statistics are fetched too.
  void FetchUserData(bool isUpdateCoin, std::function<void()> onDataFound) override;
  void FetchPlayerProgressData();
  void DownloadUserProfilePicture() override;
  void checkGameVersion();
  void OnServerResponseFound(RequestType requestType, const std::string& serverResponse, bool isShowErrorMessage,
                             const std::string& errorMessage);
  // Waits for the network to come back, then repeats the login refresh.
  void CheckNetworkConnection();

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
  std::string previousGameCheckObject;
  bool isButtonLock = false;
  bool isComeFromRedeem = false;
  float refferAmount = 0;
  bool isUpdateCoinsOnly = false;
  std::function<void()> loginSuccessCallBackMethod;
  bool isCheckingNetworkConnection = false;

 private:
  Task ShowScreenNextFrame(MainMenuScreens screenName, MenuScreenParameters otherParameters);
  Task StartUp();
  Task LoadInGameSceneTask();
  Task WaitForNetwork();
  void OnSplashScreenDestroy();
  void FillScreen(Node& screen, MainMenuScreens screenName, const MenuScreenParameters& otherParameters);
  void OnLoginAnswer(const std::string& serverResponse, bool isShowErrorMessage, const std::string& errorMessage);
  void OnLoginRefused(const std::string& refusal, bool isShowErrorMessage);
  void OnDeviceIdAnswer(const std::string& serverResponse, const std::string& errorMessage);
  void OnVersionAnswer(const std::string& serverResponse);
  void OnProgressAnswer(const std::string& serverResponse);
  void OnReferBalanceAnswer(const std::string& serverResponse);
  void OnMaintenanceAnswer(const std::string& serverResponse);
  void OnSettingsAnswer(const std::string& serverResponse);
  void SendUpdateDeviceId();
  void SendRequest(RequestType requestType, const std::string& body);
  void OpenContactAddress();
  void DownloadPicture(const std::string& imageUrl);
  // Whoever shows the user's picture (the home screen) shows it again.
  void UpdateProfilePicture();
  [[nodiscard]] std::string FacebookPictureUrl(const std::string& socialId) const;
  // The mobile number of a phone user, the social id otherwise.
  [[nodiscard]] std::string LoginId() const;

  // Picture addresses that failed while the network was up; the picture is refreshed after every
  // change of the user's details, and a missing picture would be asked for again each time.
  std::shared_ptr<std::set<std::string>> failedPictureUrls = std::make_shared<std::set<std::string>>();
  CallId unlockCall = 0;
};

}  // namespace ludo
