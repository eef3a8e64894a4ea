#pragma once

#include <string_view>

namespace ludo {

// The screens of the menu scene; the value indexes the screen templates and never changes.
enum class MainMenuScreens : int {
  Splash = 0,
  MainMenu = 1,
  ColorSelection = 2,
  Message = 3,
  LoadingScreen = 4,
  Profile = 5,
  Registration = 6,
  FetchingData = 7,
  Support = 8,
  PlayerProfileMenu = 9,
  Wallet = 10,
  Tournament = 11,
  Settings = 12,
  PayoutManagement = 13,
  KYC = 14,
  HowToPlay = 15,
  TransactionHistory = 16,
  LeaderBoard = 17,
  OfflineColorSelection = 18,
  SpinWheel = 19,
  RefferRecord = 20,
  LudoMenu = 21,
  Notifications = 22,
  History = 23,
  Privacy = 24,
  AssetStore = 25,
  BuddyScreen = 26,
  LocalPlayerSelection = 27,
};

inline constexpr int MAIN_MENU_SCREENS_COUNT = 28;

// The stacked containers of the menu's screens; a higher layer draws above a lower one.
enum class ScreenLayers : int {
  Layer1 = 0,
  Layer2 = 1,
  Layer3 = 2,
  Layer4 = 3,
};

inline constexpr int SCREEN_LAYERS_COUNT = 4;

// The enumeration value's name ("Splash", "MainMenu", ...); "Unknown" outside the enumeration.
[[nodiscard]] std::string_view MainMenuScreenName(MainMenuScreens screen);

}  // namespace ludo
