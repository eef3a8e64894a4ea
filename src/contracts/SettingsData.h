#pragma once

namespace ludo {

// The user's settings switches.
struct SettingsData {
  bool isMusicOn = true;
  bool isSfxOn = true;
  bool notification = false;
  bool vibration = false;
  bool gameChat = false;
  bool FriendsNotification = false;
  bool BuddyRequest = false;
  bool OnlineStatus = false;
};

}  // namespace ludo
