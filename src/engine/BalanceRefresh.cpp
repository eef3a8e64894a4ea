/*
 * Builds a login request from the signed-in user and feeds its answer back into that user's
 * record. The record is filled by the shared filler, told that this is a balance refresh.
 */
#include "engine/BalanceRefresh.h"

#include "net/RequestRecords.h"
#include "net/ServerAnswer.h"
#include "state/PlayerRecordFiller.h"

namespace ludo {

std::string BalanceRefresh::RequestBody(const PlayerPersonalDetails& user, const std::string& deviceId) {
  LoginData body;
  body.email = user.loginType == LoginType::phone ? user.mobileNo : user.socialId;
  body.LoginType = std::string(LoginTypeName(user.loginType));
  body.deviceId = deviceId;
  return ToJson(body);
}

bool BalanceRefresh::ApplyAnswer(std::string_view serverResponse, PlayerPersonalDetails& user, GameState& game) {
  const ServerAnswer answer(serverResponse);
  if (!answer.SuccessIsOne()) return false;
  // The filler needs somewhere to put this value; here it is dropped.
  float unusedReferral = 0;
  return PlayerRecordFiller::Fill(user, answer.Result(), AccountAnswerKind::BalanceRefresh, game, unusedReferral);
}

}  // namespace ludo
