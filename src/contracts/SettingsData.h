#pragma once

#include "runtime/Event.h"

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

  // Seats listen to it to show or hide their chat controls when the chat switch changes.
  static Event<bool>& OnChatOnEvent();
  void CallChatEVent() const;
};

}  // namespace ludo
