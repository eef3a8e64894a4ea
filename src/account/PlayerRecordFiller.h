#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ludo {

class GameState;
struct PlayerPersonalDetails;

// Which answer the user record is filled from; each carries its own set of keys.
enum class AccountAnswerKind { SignUp, Login, DeviceUpdate };

// Copies the members of a sign-up, login or device-move answer's `result` into the user record.
// A member counts only with a non-empty text (kycStatus whenever it is there); absent wallets
// become "000", other absent members leave the record as it was.
class PlayerRecordFiller {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  static constexpr const char* NEVER_SPUN = "0000-00-00 00:00:00";

  // `refferAmount` receives referredAmt when the answer has one; the game state receives the
  // spin-wheel clock from lastSpinDate.
  static void Fill(PlayerPersonalDetails& record, const nlohmann::json& result, AccountAnswerKind kind,
                   GameState& game, float& refferAmount);

  // The text of a member: a string as it is, a number written out; anything else is empty.
  [[nodiscard]] static std::string TextOf(const nlohmann::json& object, std::string_view key);
  // A wallet amount as a 32-bit float; text that is not a number counts as 0.
  [[nodiscard]] static float ReadAmount(std::string_view text);
  // The shortest text that reads back as the same 32-bit float: 150.5, 100, 0.1.
  [[nodiscard]] static std::string AmountText(float value);
  // The server's "YYYY-MM-DD HH:MM:SS[.fff]"; the never-spun text stands for a fixed past instant.
  [[nodiscard]] static std::optional<DateTime> ParseSpinDate(std::string_view text);
};

}  // namespace ludo
