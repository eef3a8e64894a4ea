/*
 * Repeats the login to bring the stored user up to date and deals with the server's answers.
 * FetchUserData sends the request and leaves its flag and callback in members for OnLoginAnswer; a
 * refusal over the device can lead through SendUpdateDeviceId to OnDeviceIdAnswer. Both answers
 * fill a copy of the player's record, which replaces the stored one only if the filling succeeds.
 * A refferAmount above zero leads to one more request, and OnReferBalanceAnswer adds the amount to
 * the balances once that succeeds.
 */
#include "menu/MenuLoginRefresh.h"

#include <spdlog/spdlog.h>

#include "account/DeviceFields.h"
#include "contracts/GameState.h"
#include "host/DeviceInfo.h"
#include "host/NetworkReachability.h"
#include "host/UrlOpener.h"
#include "menu/MainMenuController.h"
#include "net/DataRules.h"
#include "net/RequestRecords.h"
#include "net/ServerAddresses.h"
#include "net/ServerAnswer.h"
#include "runtime/ServiceRegistry.h"
#include "state/PlayerRecordFiller.h"

namespace ludo {

// A phone account is known by its mobile number, other login types by socialId; either one travels
// in the request's email field. Empty without a game state.
std::string MenuLoginRefresh::LoginId() const {
  const GameState* game = menu.Services().Lookup<GameState>();
  if (!game) return {};
  const PlayerPersonalDetails& user = game->playerPersonalDetails;
  return user.loginType == LoginType::phone ? user.mobileNo : user.socialId;
}

// Flag and callback are stored before sending because the answer reads them. There is only one
// pair, so a second call before the answer replaces what the first one left.
void MenuLoginRefresh::FetchUserData(bool isUpdateCoin, std::function<void()> onDataFound) {
  isUpdateCoinsOnly = isUpdateCoin;
  loginSuccessCallBackMethod = std::move(onDataFound);
  const GameState* game = menu.Services().Lookup<GameState>();
  const DeviceInfo* device = menu.Services().Find<DeviceInfo>();
  LoginData login;
  login.email = LoginId();
  login.LoginType = std::string(LoginTypeName(game ? game->playerPersonalDetails.loginType : LoginType::phone));
  login.deviceId = device ? device->Details().id : std::string();
  menu.SendRequest(RequestType::Login, ToJson(login));
  if (isUpdateCoin) return;
  menu.ShowScreen(MainMenuScreens::FetchingData);
  menu.FetchPlayerProgressData();
}

// The loading screen stays up until OnDeviceIdAnswer removes it.
void MenuLoginRefresh::SendUpdateDeviceId() {
  menu.ShowScreen(MainMenuScreens::LoadingScreen);
  const GameState* game = menu.Services().Lookup<GameState>();
  UpdateDeviceIdData update;
  update.email = LoginId();
  update.LoginType = std::string(LoginTypeName(game ? game->playerPersonalDetails.loginType : LoginType::phone));
  update.password = game ? game->playerPersonalDetails.password : std::string();
  if (const DeviceInfo* device = menu.Services().Find<DeviceInfo>()) DeviceFields::Of(device->Details()).FillInto(update);
  menu.SendRequest(RequestType::UpdateDeviceId, ToJson(update));
}

void MenuLoginRefresh::OnLoginAnswer(const std::string& serverResponse, bool isShowErrorMessage,
                                     const std::string& errorMessage) {
  if (isShowErrorMessage && !errorMessage.empty()) {
    menu.ShowMessage(errorMessage, {}, "OK");
    // An error text that mentions "Internet" also starts the wait for the network, which repeats
    // the refresh later.
    if (errorMessage.find("Internet") != std::string::npos) CheckNetworkConnection();
    return;
  }
  if (serverResponse.empty()) {
    if (isShowErrorMessage) menu.ShowMessage(NO_USABLE_ANSWER, {}, "OK");
    return;
  }
  const ServerAnswer answer(serverResponse);
  if (!answer.StatusIsOne()) {
    OnLoginRefused(answer.Reason(), isShowErrorMessage);
    return;
  }
  GameState* game = menu.Services().Lookup<GameState>();
  if (!game) return;
  PlayerPersonalDetails user = game->playerPersonalDetails;
  user.isMobileVerified = true;
  // An answer that cannot fill the record leaves the stored user, and with it the account, as it was.
  if (!PlayerRecordFiller::Fill(user, answer.Result(), AccountAnswerKind::LoginRefresh, *game, refferAmount)) {
    if (isShowErrorMessage) menu.ShowMessage(NO_USABLE_ANSWER, {}, "OK");
    return;
  }

  menu.UpdateBalanceEvent.Invoke(user.mainWallet);
  if (isUpdateCoinsOnly && loginSuccessCallBackMethod) {
    // Called through a copy, since the callback may start another FetchUserData, which would
    // overwrite the member while it runs.
    std::function<void()> onDataFound = loginSuccessCallBackMethod;
    onDataFound();
  }
  // Has to stay ahead of SetPlayerPersonalDetails, which is given user by move.
  if (refferAmount > 0) menu.SendRequest(RequestType::UpdateReferBalance, ToJson(UserIdData{user.userId}));
  game->SetPlayerPersonalDetails(std::move(user));
  menu.UpdateAllTexts();
}

// The server's wording decides and the first matching phrase wins, so a reworded refusal falls
// through to the general case. The three known phrases act even when error messages are not
// wanted; other refusals show only with isShowErrorMessage.
void MenuLoginRefresh::OnLoginRefused(const std::string& refusal, bool isShowErrorMessage) {
  if (refusal.find("Device Id not matched") != std::string::npos) {
    menu.ShowMessage(
        "This account is already used on another device, Do you want to close other device session and continue "
        "with this device ?",
        menu.Owned([this] { SendUpdateDeviceId(); }), {}, "Yes", "No");
  } else if (refusal.find("User Not Verified") != std::string::npos) {
    if (GameState* game = menu.Services().Lookup<GameState>()) game->playerPersonalDetails.isMobileVerified = false;
    menu.ShowRegistrionSubScreen(RegistrationScreens::OTP_Verification);
  } else if (refusal.find("User is blocked by admin") != std::string::npos) {
    menu.ShowMessage(refusal + " Please contact us to unblock your account",
                     menu.Owned([this] { OpenContactAddress(); }), "Contact Us");
  } else if (isShowErrorMessage && !refusal.empty()) {
    menu.ShowMessage("Authorization failed " + refusal + " please login again to continue.", {}, "OK");
    menu.ShowRegistrionSubScreen(RegistrationScreens::Login);
  }
}

// The loading screen goes first, so that each outcome below finds it already dismissed. Success is
// recognised by the message text and not by a status, so the phrase must match the server's
// exactly.
void MenuLoginRefresh::OnDeviceIdAnswer(const std::string& serverResponse, const std::string& errorMessage) {
  menu.DestroyScreen(MainMenuScreens::LoadingScreen);
  const ServerAnswer answer(serverResponse);
  const std::string message = answer.Message();
  GameState* game = menu.Services().Lookup<GameState>();
  if (message.find("Device Id updated successfully") == std::string::npos || !game) {
    // A transport failure says why in its error text; without either, the server sent nothing usable.
    const std::string shown = !message.empty() ? message : errorMessage;
    menu.ShowMessage(shown.empty() ? NO_DEVICE_ANSWER : shown, {}, "OK");
    return;
  }
  PlayerPersonalDetails user = game->playerPersonalDetails;
  if (!PlayerRecordFiller::Fill(user, answer.Result(), AccountAnswerKind::DeviceUpdate, *game, refferAmount)) {
    menu.ShowMessage(NO_DEVICE_ANSWER, {}, "OK");
    return;
  }
  game->SetPlayerPersonalDetails(user);
  menu.UpdateAllTexts();
  if (refferAmount > 0) menu.SendRequest(RequestType::UpdateReferBalance, ToJson(UserIdData{user.userId}));
}

void MenuLoginRefresh::OnReferBalanceAnswer(const std::string& serverResponse) {
  GameState* game = menu.Services().Lookup<GameState>();
  const ServerAnswer answer(serverResponse);
  if (!answer.Readable() || !game) return;
  if (!answer.SuccessIsOne()) {
    spdlog::info("Unable to update refer balance");
    return;
  }
  PlayerPersonalDetails user = game->playerPersonalDetails;
  // Amounts are kept as text, so each is turned into a number, raised and written back. With a
  // refferAmount of 10, coins of 50 become 60 and a wallet of 120 becomes 130.
  user.coins = DataRules::AmountText(DataRules::AmountOf(user.coins) + refferAmount);
  user.mainWallet = DataRules::AmountText(DataRules::AmountOf(user.mainWallet) + refferAmount);
  game->SetPlayerPersonalDetails(std::move(user));
  menu.UpdateAllTexts();
}

void MenuLoginRefresh::CheckNetworkConnection() {
  if (isCheckingNetworkConnection) return;
  menu.StartTask(WaitForNetwork());
}

// Waits before each check, the first included; a missing reachability service counts as no
// network.
Task MenuLoginRefresh::WaitForNetwork() {
  isCheckingNetworkConnection = true;
  while (true) {
    co_await WaitForSeconds(NETWORK_CHECK_SECONDS);
    const NetworkReachability* network = menu.Services().Find<NetworkReachability>();
    if (network && network->IsReachable()) break;
  }
  // Cleared before the refresh, so that a new connection failure can start another wait.
  isCheckingNetworkConnection = false;
  FetchUserData(false, {});
}

void MenuLoginRefresh::OpenContactAddress() {
  UrlOpener* opener = menu.Services().Find<UrlOpener>();
  if (!opener) {
    spdlog::warn("no browser to open the contact page with");
    return;
  }
  opener->OpenUrl(ServerAddresses::Of(menu.Services()).GAME_PORTAL_URL());
}

}  // namespace ludo
