#pragma once

#include "contracts/PlayerPersonalDetails.h"

namespace ludo {

// A signed-in guest as the preference store holds one: a guest social id, the stand-in mobile
// number and money in both wallets.
inline PlayerPersonalDetails GuestUser() {
  PlayerPersonalDetails guest;
  guest.userId = "7";
  guest.loginType = LoginType::facebook;
  guest.socialId = "Guest123456789";
  guest.mobileNo = "9876543210";
  guest.mainWallet = "55.00";
  guest.winWallet = "4.50";
  guest.coins = "59.5";
  return guest;
}

}  // namespace ludo
