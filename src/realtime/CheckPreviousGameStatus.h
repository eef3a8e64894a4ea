#pragma once

#include <string>

#include "runtime/Behaviour.h"

namespace ludo {

class SocketIoClient;

// Made by the menu at every start: on a connection of its own to the game server it asks whether
// the table of the stored match still runs for this user and, if it does, offers to continue it;
// it also fetches the online-player counts that the matchmaking screen shows. "Yes" loads the
// in-game scene, whose game socket asks to rejoin that table; "No" leaves the table. The check
// ends (and the object goes a second later) on a refusal or a "No"; with no answer it lasts as
// long as the menu scene.
class CheckPreviousGameStatus : public Behaviour {
 public:
  static constexpr const char* OFFER_TEXT =
      "Previous match is not ended yet, do you wants to continue from last match?";
  static constexpr double END_DELAY_SECONDS = 1;

  static inline CheckPreviousGameStatus* instance = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  [[nodiscard]] const std::string& TableId() const { return tableId; }
  [[nodiscard]] bool IsIgnorePreviousGame() const { return isIgnorePreviousGame; }

 private:
  void Connect();
  void OnConnected();
  void OnReconnectAnswer(const std::string& argsJson);
  void OnOnlinePlayerCount(const std::string& argsJson);
  void OfferToContinue();
  void OnContinue();
  void OnDecline();
  void EndCheck();
  void CloseConnection();
  [[nodiscard]] std::string UserId() const;

  SocketIoClient* socketManager = nullptr;
  std::string tableId;
  bool isIgnorePreviousGame = true;
  float lastMatchCoins = 0;
  bool ended = false;
};

}  // namespace ludo
