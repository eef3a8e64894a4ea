#pragma once

#include <string>

#include "contracts/LoginType.h"

namespace ludo {

// The signed-in user; field order is the stored order. An empty userId means nobody is signed in.
struct PlayerPersonalDetails {
  std::string userId;
  std::string userName = "Guest";
  std::string emailId;
  std::string mobileNo;
  std::string password;
  std::string referralCode;
  std::string socialId;
  std::string coins = "000";
  std::string bonus = "000";
  std::string winWallet = "000";
  std::string mainWallet = "000";
  LoginType loginType = LoginType::phone;
  bool isKycApproved = false;
  bool isMobileVerified = false;
  int totalWin = 0;
  int totalLoss = 0;
  // The default avatar address depends on the configured avatar host, so the game state fills it.
  std::string imageUrl;
};

}  // namespace ludo
