#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace ludo {

class DataView;
class GameState;
struct PlayerPersonalDetails;

// Which answer the user record is filled from; each reads its own set of the `result` members.
enum class AccountAnswerKind {
  SignUp,          // the sign-up answer
  Login,           // a sign-in of the registration screen
  LoginRefresh,    // the menu's refresh of the stored user: a login that also carries the match totals
  DeviceUpdate,    // moving the account to this device
  BalanceRefresh,  // the wallet refresh of a match start: the total balance comes from the server
};

// The one mapping of an account answer's `result` onto the signed-in user record. An answer fills
// the record only when its result is an object with a well-formed user id and every money member
// it sends is an amount (DataRules); otherwise the record is left exactly as it was. A member
// counts only with a filled text (kycStatus whenever it is present); absent wallets become "000",
// other absent members leave the record as it was, and a socialId or mobile that is not well
// formed is logged and leaves the stored one.
//
//   | member            | goes to                        | read by                          |
//   | userId            | userId                         | every kind                       |
//   | kycStatus         | isKycApproved ("Verified")     | all but DeviceUpdate             |
//   | name, emailId, socialId, mobile, referalCode | the same fields | every kind             |
//   | mainWallet, winWallet | the wallets, else "000"    | every kind                       |
//   | userProfile       | imageUrl                       | all but BalanceRefresh           |
//   | lastSpinDate      | the game state's spin clock    | Login, LoginRefresh              |
//   | referredAmt       | refferAmount                   | Login, LoginRefresh, DeviceUpdate|
//   | totalWin, totalLoss | the totals, else 0           | LoginRefresh                     |
//   | availableBalance  | coins, else "0"                | BalanceRefresh                   |
//
// The other kinds make coins the sum of both wallets, each read as an amount (DataRules).
class PlayerRecordFiller {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  static constexpr const char* NEVER_SPUN = "0000-00-00 00:00:00";

  // `refferAmount` receives referredAmt when the answer has one; the game state receives the
  // spin-wheel clock from lastSpinDate. False when the answer cannot fill the record.
  [[nodiscard]] static bool Fill(PlayerPersonalDetails& record, DataView result, AccountAnswerKind kind, GameState& game,
                   float& refferAmount);

  // The server's "YYYY-MM-DD HH:MM:SS[.fff]"; the never-spun text stands for a fixed past instant.
  [[nodiscard]] static std::optional<DateTime> ParseSpinDate(std::string_view text);
};

}  // namespace ludo
