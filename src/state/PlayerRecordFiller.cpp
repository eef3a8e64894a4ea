#include "state/PlayerRecordFiller.h"

#include <limits>
#include <string>

#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/PlayerPersonalDetails.h"
#include "net/DataRules.h"
#include "net/DataView.h"
#include "state/Utility.h"

namespace ludo {

namespace {

// Stands for "never spun": long enough ago that the wheel is available at once.
PlayerRecordFiller::DateTime NeverSpunInstant() {
  using namespace std::chrono;
  return sys_days{year{2019} / May / 13} + hours{14} + minutes{45} + seconds{26} + milliseconds{74};
}

void CopyIfFilled(DataView member, std::string& field) {
  if (std::optional<std::string> value = member.FilledText()) field = std::move(*value);
}

// What the record treats as not sent: missing, null or an empty text.
bool Absent(DataView member) { return !member.Present() || member.String() == std::string(); }

// A money member is either not sent (its fallback) or an amount; anything else spoils the answer.
bool MoneyUsable(DataView result, const char* key) {
  const DataView member = result[key];
  if (Absent(member) || member.Amount()) return true;
  spdlog::warn("account answer refused: {} is not an amount", key);
  return false;
}

// An identity the user signs in with is taken only when well formed, so that one broken answer
// cannot lose the account; a bad one is logged by its size, never by its value.
void CopyIdentity(DataView member, const char* key, bool (*wellFormed)(std::string_view), std::string& field) {
  if (Absent(member)) return;
  if (std::optional<std::string> value = member.String(); value && wellFormed(*value)) {
    field = std::move(*value);
    return;
  }
  const std::optional<std::string> text = member.Text();
  spdlog::warn("account answer: {} ({}) is not well formed; the stored one is kept", key,
               text ? std::to_string(text->size()) + " characters" : "not a text");
}

int TotalOf(DataView member) {
  return member.IntegerIn(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(0);
}

struct KindReads {
  bool kyc = true;
  bool picture = true;
  bool spin = false;
  bool referral = false;
  bool totals = false;
  bool serverBalance = false;
};

KindReads ReadsOf(AccountAnswerKind kind) {
  switch (kind) {
    case AccountAnswerKind::SignUp: return {};
    case AccountAnswerKind::Login: return {.spin = true, .referral = true};
    case AccountAnswerKind::LoginRefresh: return {.spin = true, .referral = true, .totals = true};
    case AccountAnswerKind::DeviceUpdate: return {.kyc = false, .referral = true};
    case AccountAnswerKind::BalanceRefresh: return {.picture = false, .serverBalance = true};
  }
  return {};
}

}  // namespace

std::optional<PlayerRecordFiller::DateTime> PlayerRecordFiller::ParseSpinDate(std::string_view text) {
  if (text.empty() || text == NEVER_SPUN) return NeverSpunInstant();
  text = text.substr(0, text.find('.'));
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return Utility::ParseTime(text, "");
  return Utility::ParseTime(text.substr(0, blank), text.substr(blank + 1));
}

bool PlayerRecordFiller::Fill(PlayerPersonalDetails& record, DataView result, AccountAnswerKind kind, GameState& game,
                              float& refferAmount) {
  const KindReads reads = ReadsOf(kind);
  // Every account answer names its account; without that id it is not this user's record.
  const std::optional<std::string> userId = result["userId"].Id();
  if (!userId || !DataRules::IsUserId(*userId)) {
    spdlog::warn("account answer refused: {}", result.IsObject() ? "no well-formed user id" : "no result object");
    return false;
  }
  for (const char* key : {"mainWallet", "winWallet"})
    if (!MoneyUsable(result, key)) return false;
  if ((reads.serverBalance && !MoneyUsable(result, "availableBalance")) || (reads.referral && !MoneyUsable(result, "referredAmt")))
    return false;

  record.userId = *userId;
  if (reads.kyc && result["kycStatus"].Present())
    record.isKycApproved = result["kycStatus"].TextOr().find("Verified") != std::string::npos;
  CopyIfFilled(result["name"], record.userName);
  CopyIfFilled(result["emailId"], record.emailId);
  CopyIdentity(result["socialId"], "socialId", DataRules::IsSocialId, record.socialId);
  CopyIdentity(result["mobile"], "mobile", DataRules::IsMobileNumber, record.mobileNo);
  CopyIfFilled(result["referalCode"], record.referralCode);
  // Without a picture address the one the user has stays: a placeholder would be fetched as one.
  if (reads.picture) CopyIfFilled(result["userProfile"], record.imageUrl);
  record.mainWallet = result["mainWallet"].Amount().value_or("000");
  record.winWallet = result["winWallet"].Amount().value_or("000");
  if (reads.serverBalance) {
    record.coins = result["availableBalance"].Amount().value_or("0");
  } else {
    record.coins = DataRules::AmountText(DataRules::AmountOf(record.mainWallet) + DataRules::AmountOf(record.winWallet));
  }
  if (reads.totals) {
    record.totalLoss = TotalOf(result["totalLoss"]);
    record.totalWin = TotalOf(result["totalWin"]);
  }
  if (reads.spin) {
    if (const std::optional<std::string> spinDate = result["lastSpinDate"].FilledText()) {
      if (const auto when = ParseSpinDate(*spinDate)) {
        game.lastSpinDatatime = *when;
        game.currentSpinDatatime = std::chrono::system_clock::now();
        game.spintimeset = true;
      }
    }
  }
  if (reads.referral) {
    if (const std::optional<std::string> referred = result["referredAmt"].Amount())
      refferAmount = DataRules::AmountOf(*referred);
  }
  return true;
}

}  // namespace ludo
