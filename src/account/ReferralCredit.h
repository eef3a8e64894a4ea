#pragma once

#include <string>

namespace ludo {

class ServiceRegistry;

// The referral reward of the last login, moved into the main wallet. Its answer is applied to the
// game state's record even when the screen that asked is gone, as it is on the way to the home
// screen.
class ReferralCredit {
 public:
  // Nothing is sent for an amount of 0 or less.
  static void Send(ServiceRegistry& services, const std::string& userId, float refferAmount);
  // Adds the amount to coins and the main wallet when the answer's success is 1.
  static void Apply(ServiceRegistry& services, float refferAmount, const std::string& serverResponse);
};

}  // namespace ludo
