/*
 * Turns a menu screen value into its name by indexing a fixed table.
 */
#include "contracts/MainMenuScreens.h"

#include <array>

namespace ludo {

std::string_view MainMenuScreenName(MainMenuScreens screen) {
  // Order must follow the enumeration's values: LudoMenu is 21 and sits at index 21. A forgotten
  // last name would still compile, as an empty text.
  static constexpr std::array<std::string_view, MAIN_MENU_SCREENS_COUNT> NAMES = {
      "Splash",     "MainMenu",          "ColorSelection", "Message",      "LoadingScreen",
      "Profile",    "Registration",      "FetchingData",   "Support",      "PlayerProfileMenu",
      "Wallet",     "Tournament",        "Settings",       "PayoutManagement", "KYC",
      "HowToPlay",  "TransactionHistory", "LeaderBoard",   "OfflineColorSelection", "SpinWheel",
      "RefferRecord", "LudoMenu",        "Notifications",  "History",      "Privacy",
      "AssetStore", "BuddyScreen",       "LocalPlayerSelection"};
  const int index = static_cast<int>(screen);
  // A cast integer can lie outside the enumeration, so -1 or 28 gives "Unknown" instead of reading
  // past the table.
  return index >= 0 && index < MAIN_MENU_SCREENS_COUNT ? NAMES[static_cast<std::size_t>(index)] : "Unknown";
}

}  // namespace ludo
