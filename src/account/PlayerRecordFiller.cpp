/*
 * Turns the JSON result of an account answer into the user record. Members are read through
 * TextOf, so a number and its text form are treated alike. Fill copies the personal members,
 * replaces both wallets and derives coins from them, then leaves early for a sign-up; the spin
 * clock is set only for a login.
 */
#include "account/PlayerRecordFiller.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "contracts/GameState.h"
#include "contracts/PlayerPersonalDetails.h"
#include "state/Utility.h"

namespace ludo {

namespace {

using nlohmann::json;

// Stands for "never spun": long enough ago that the wheel is available at once.
PlayerRecordFiller::DateTime NeverSpunInstant() {
  using namespace std::chrono;
  return sys_days{year{2019} / May / 13} + hours{14} + minutes{45} + seconds{26} + milliseconds{74};
}

// An absent, empty, null or boolean member leaves the field untouched.
void CopyIfPresent(const json& result, std::string_view key, std::string& field) {
  std::string value = PlayerRecordFiller::TextOf(result, key);
  if (!value.empty()) field = std::move(value);
}

// Unlike CopyIfPresent this replaces an earlier balance even when the member is absent; "000"
// still reads as 0 in the sum.
std::string WalletOf(const json& result, std::string_view key) {
  std::string value = PlayerRecordFiller::TextOf(result, key);
  return value.empty() ? "000" : value;
}

}  // namespace

std::string PlayerRecordFiller::TextOf(const json& object, std::string_view key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

float PlayerRecordFiller::ReadAmount(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be used up: "150.5" is read, while "150.5 " and "1,000" stop early and
  // count as 0.
  if (ec != std::errc() || ptr != end) {
    if (!text.empty()) spdlog::warn("amount '{}' is not a number, counted as 0", text.substr(0, 20));
    return 0;
  }
  return value;
}

std::string PlayerRecordFiller::AmountText(float value) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

std::optional<PlayerRecordFiller::DateTime> PlayerRecordFiller::ParseSpinDate(std::string_view text) {
  if (text.empty() || text == NEVER_SPUN) return NeverSpunInstant();
  // "2024-03-05 10:20:30.123" loses ".123" and is then split at the blank into "2024-03-05" and
  // "10:20:30".
  text = text.substr(0, text.find('.'));
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return Utility::ParseTime(text, "");
  return Utility::ParseTime(text.substr(0, blank), text.substr(blank + 1));
}

void PlayerRecordFiller::Fill(PlayerPersonalDetails& record, const json& result, AccountAnswerKind kind,
                              GameState& game, float& refferAmount) {
  // Presence is tested separately because TextOf gives the same empty text for an absent and an
  // unreadable member: the first keeps the approval, the second clears it.
  if (kind != AccountAnswerKind::DeviceUpdate && result.is_object() && result.contains("kycStatus"))
    record.isKycApproved = TextOf(result, "kycStatus").find("Verified") != std::string::npos;
  CopyIfPresent(result, "name", record.userName);
  CopyIfPresent(result, "emailId", record.emailId);
  CopyIfPresent(result, "socialId", record.socialId);
  CopyIfPresent(result, "mobile", record.mobileNo);
  CopyIfPresent(result, "referalCode", record.referralCode);
  // Without a picture address the one the user has stays: a placeholder would be fetched as one.
  CopyIfPresent(result, "userProfile", record.imageUrl);
  record.mainWallet = WalletOf(result, "mainWallet");
  record.winWallet = WalletOf(result, "winWallet");
  // Must follow both wallet lines: "100" and "50.5" give "150.5", and two absent wallets give "0".
  record.coins = AmountText(ReadAmount(record.mainWallet) + ReadAmount(record.winWallet));
  if (kind == AccountAnswerKind::SignUp) return;

  if (kind == AccountAnswerKind::Login) {
    const std::string spinDate = TextOf(result, "lastSpinDate");
    if (!spinDate.empty()) {
      // The three spin members change together; a date that cannot be parsed leaves them all as
      // they were.
      if (const auto when = ParseSpinDate(spinDate)) {
        game.lastSpinDatatime = *when;
        game.currentSpinDatatime = std::chrono::system_clock::now();
        game.spintimeset = true;
      }
    }
  }
  const std::string referred = TextOf(result, "referredAmt");
  // Without the member the caller's earlier amount stays.
  if (!referred.empty()) refferAmount = ReadAmount(referred);
}

}  // namespace ludo
