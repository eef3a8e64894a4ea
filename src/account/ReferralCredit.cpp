/*
 * Asks the server to credit a referral reward and, once it agrees, adds the amount to the game
 * state's record. Send passes the amount along in the callback, and Apply looks the game state up
 * again when the answer comes.
 */
#include "account/ReferralCredit.h"

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/MenuShell.h"
#include "contracts/RestPipeline.h"
#include "net/DataRules.h"
#include "net/RequestRecords.h"
#include "net/ServerAnswer.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void ReferralCredit::Send(ServiceRegistry& services, const std::string& userId, float refferAmount) {
  // An amount of 0 or less leaves web null, so the one check below covers it together with a
  // missing pipeline.
  RestPipeline* web = refferAmount > 0 ? services.Lookup<RestPipeline>() : nullptr;
  const GameState* game = services.Lookup<GameState>();
  if (!web || !game) return;
  // The credit lands in the game state's wallets whichever screen asked for it.
  web->SendRequest(game->Life(), RequestType::UpdateReferBalance, ToJson(UserIdData{userId}), true, true,
                   [&services, refferAmount](RequestType, const std::string& serverResponse, bool,
                                             const std::string& errorMessage) {
                     // A failed credit shows nothing: the wallets stay as they were.
                     if (errorMessage.empty()) Apply(services, refferAmount, serverResponse);
                   });
}

void ReferralCredit::Apply(ServiceRegistry& services, float refferAmount, const std::string& serverResponse) {
  GameState* game = services.Lookup<GameState>();
  if (serverResponse.empty() || !game || !ServerAnswer(serverResponse).SuccessIsOne()) {
    spdlog::info("referral credit not applied");
    return;
  }
  // The work is done on a copy that is stored back once, so coins and main wallet change together.
  PlayerPersonalDetails details = game->GetPlayerPersonalDetails();
  // With coins 150.5, main wallet 100 and a reward of 25 the amounts become 175.5 and 125; the win
  // wallet is not touched.
  details.coins = DataRules::AmountText(DataRules::AmountOf(details.coins) + refferAmount);
  details.mainWallet =
      DataRules::AmountText(DataRules::AmountOf(details.mainWallet) + refferAmount);
  game->SetPlayerPersonalDetails(std::move(details));
  // Comes after the record is stored, so that the texts can show the new amounts.
  if (MenuShell* menu = services.Lookup<MenuShell>()) menu->UpdateAllTexts();
}

}  // namespace ludo
