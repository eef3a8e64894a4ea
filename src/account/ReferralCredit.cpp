#include "account/ReferralCredit.h"

#include <spdlog/spdlog.h>

#include "account/AccountAnswer.h"
#include "account/PlayerRecordFiller.h"
#include "menu/MainMenuController.h"
#include "net/RequestRecords.h"
#include "net/WebServices.h"
#include "state/GlobalGameManager.h"

namespace ludo {

void ReferralCredit::Send(const std::string& userId, float refferAmount) {
  if (refferAmount <= 0 || !WebServices::instance) return;
  WebServices::instance->SendRequest(
      RequestType::UpdateReferBalance, ToJson(UserIdData{userId}), true, true,
      [refferAmount](RequestType, const std::string& serverResponse, bool, const std::string& errorMessage) {
        // A failed credit shows nothing: the wallets stay as they were.
        if (errorMessage.empty()) Apply(refferAmount, serverResponse);
      });
}

void ReferralCredit::Apply(float refferAmount, const std::string& serverResponse) {
  GlobalGameManager* game = GlobalGameManager::instance;
  if (serverResponse.empty() || !game || !AccountAnswer(serverResponse).SuccessIsOne()) {
    spdlog::info("referral credit not applied");
    return;
  }
  PlayerPersonalDetails details = game->GetPlayerPersonalDetails();
  details.coins = PlayerRecordFiller::AmountText(PlayerRecordFiller::ReadAmount(details.coins) + refferAmount);
  details.mainWallet =
      PlayerRecordFiller::AmountText(PlayerRecordFiller::ReadAmount(details.mainWallet) + refferAmount);
  game->SetPlayerPersonalDetails(std::move(details));
  if (MainMenuController::instance) MainMenuController::instance->UpdateAllTexts();
}

}  // namespace ludo
