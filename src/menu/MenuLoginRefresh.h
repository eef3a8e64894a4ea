#pragma once

#include <functional>
#include <string>

#include "runtime/Task.h"

namespace ludo {

class MainMenuController;

// The menu's login refresh of the stored user: the request, its answer (the user record, the
// refusals and their messages, the move to this device, the referral credit) and the wait for the
// network after a failure that mentions it. Its requests and its wait belong to the menu
// controller that keeps it.
class MenuLoginRefresh {
 public:
  static constexpr double NETWORK_CHECK_SECONDS = 2;
  // What the player is told when an answer arrived but holds nothing usable.
  static constexpr const char* NO_USABLE_ANSWER = "Something went wrong on server";
  static constexpr const char* NO_DEVICE_ANSWER = "Server response not found.";

  explicit MenuLoginRefresh(MainMenuController& owner) : menu(owner) {}

  // Without isUpdateCoin the fetching screen shows and the statistics are fetched too.
  void FetchUserData(bool isUpdateCoin, std::function<void()> onDataFound);
  void OnLoginAnswer(const std::string& serverResponse, bool isShowErrorMessage, const std::string& errorMessage);
  void OnDeviceIdAnswer(const std::string& serverResponse, const std::string& errorMessage);
  void OnReferBalanceAnswer(const std::string& serverResponse);
  // Waits for the network to come back, then repeats the login refresh.
  void CheckNetworkConnection();
  [[nodiscard]] bool IsCheckingNetworkConnection() const { return isCheckingNetworkConnection; }

  // The referral bonus reported by the last login refresh.
  float refferAmount = 0;
  bool isUpdateCoinsOnly = false;
  std::function<void()> loginSuccessCallBackMethod;

 private:
  void OnLoginRefused(const std::string& refusal, bool isShowErrorMessage);
  void SendUpdateDeviceId();
  void OpenContactAddress();
  Task WaitForNetwork();
  // The mobile number of a phone user, the social id otherwise.
  [[nodiscard]] std::string LoginId() const;

  MainMenuController& menu;
  bool isCheckingNetworkConnection = false;
};

}  // namespace ludo
