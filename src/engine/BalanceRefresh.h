#pragma once

#include <string>
#include <string_view>

#include "contracts/PlayerPersonalDetails.h"

namespace ludo {

class GameState;

// The login request every match start sends to learn the user's current wallet, and how its
// answer updates the signed-in user.
class BalanceRefresh {
 public:
  // Phone users are named by their mobile number, social users by their social id.
  [[nodiscard]] static std::string RequestBody(const PlayerPersonalDetails& user, const std::string& deviceId);
  // False (the user untouched) unless the answer's success is 1 and its result can fill the record.
  [[nodiscard]] static bool ApplyAnswer(std::string_view serverResponse, PlayerPersonalDetails& user, GameState& game);
};

}  // namespace ludo
