#include "engine/BalanceRefresh.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "net/RequestRecords.h"
#include "state/JsonMemberReader.h"

namespace ludo {
namespace {

using nlohmann::json;

// A member's text when it is a non-empty text or a number; nothing otherwise.
std::optional<std::string> Filled(const json& result, std::string_view key) {
  auto it = result.find(key);
  if (it == result.end()) return std::nullopt;
  std::string text;
  if (it->is_string()) {
    text = it->get<std::string>();
  } else if (it->is_number()) {
    text = it->dump();
  }
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::string BalanceRefresh::RequestBody(const PlayerPersonalDetails& user, const std::string& deviceId) {
  LoginData body;
  body.email = user.loginType == LoginType::phone ? user.mobileNo : user.socialId;
  body.LoginType = std::string(LoginTypeName(user.loginType));
  body.deviceId = deviceId;
  return ToJson(body);
}

bool BalanceRefresh::ApplyAnswer(std::string_view serverResponse, PlayerPersonalDetails& user) {
  const json answer = json::parse(serverResponse, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return false;
  int success = 0;
  auto successMember = answer.find("success");
  if (successMember == answer.end() || !JsonMemberReader::ParseInt(*successMember, success) || success != 1) return false;
  auto resultMember = answer.find("result");
  if (resultMember == answer.end() || !resultMember->is_object()) return false;
  const json& result = *resultMember;
  // Without an id in the answer the stored one stays: an empty id would sign the user out.
  if (auto id = Filled(result, "userId")) user.userId = *id;
  if (auto kyc = result.find("kycStatus"); kyc != result.end() && kyc->is_string())
    user.isKycApproved = kyc->get<std::string>().find("Verified") != std::string::npos;
  user.mainWallet = Filled(result, "mainWallet").value_or("000");
  user.winWallet = Filled(result, "winWallet").value_or("000");
  if (auto name = Filled(result, "name")) user.userName = *name;
  if (auto email = Filled(result, "emailId")) user.emailId = *email;
  if (auto social = Filled(result, "socialId")) user.socialId = *social;
  if (auto mobile = Filled(result, "mobile")) user.mobileNo = *mobile;
  if (auto code = Filled(result, "referalCode")) user.referralCode = *code;
  user.coins = Filled(result, "availableBalance").value_or("0");
  return true;
}

}  // namespace ludo
