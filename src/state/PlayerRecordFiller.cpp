#include "state/PlayerRecordFiller.h"

#include <limits>
#include <string>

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

void PlayerRecordFiller::Fill(PlayerPersonalDetails& record, DataView result, AccountAnswerKind kind, GameState& game,
                              float& refferAmount) {
  const KindReads reads = ReadsOf(kind);
  // Without an id the record keeps its own: an empty id would sign the user out.
  CopyIfFilled(result["userId"], record.userId);
  if (reads.kyc && result["kycStatus"].Present())
    record.isKycApproved = result["kycStatus"].TextOr().find("Verified") != std::string::npos;
  CopyIfFilled(result["name"], record.userName);
  CopyIfFilled(result["emailId"], record.emailId);
  CopyIfFilled(result["socialId"], record.socialId);
  CopyIfFilled(result["mobile"], record.mobileNo);
  CopyIfFilled(result["referalCode"], record.referralCode);
  // Without a picture address the one the user has stays: a placeholder would be fetched as one.
  if (reads.picture) CopyIfFilled(result["userProfile"], record.imageUrl);
  record.mainWallet = result["mainWallet"].FilledText().value_or("000");
  record.winWallet = result["winWallet"].FilledText().value_or("000");
  if (reads.serverBalance) {
    record.coins = result["availableBalance"].FilledText().value_or("0");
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
    if (const std::optional<std::string> referred = result["referredAmt"].FilledText())
      refferAmount = DataRules::AmountOf(*referred);
  }
}

}  // namespace ludo
