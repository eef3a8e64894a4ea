#pragma once

#include <array>
#include <string>

#include "contracts/RequestType.h"

namespace ludo {

class AppConfig;

// The game's shared constants: fixed tuning values of the match, the connection and the menu, and
// the server addresses, which come from the settings ("urls" of the configuration file).
class GameConstant {
 public:
  // Match.
  static constexpr int TOTAL_TOKENS = 4;
  static constexpr int TOTAL_GLOBAL_POS = 52;
  static constexpr float USER_TURN_TIME = 20;
  static constexpr int TOKEN_DEFAULT_LAYER_INDEX = 10;
  static constexpr float TOKEN_FORWARD_SPEED = 0.2f;
  static constexpr float TOKEN_SCALE_SPEED = 0.2f;
  static constexpr float TOKEN_BACKWARD_SPEED = 0.02f;
  static constexpr float DICE_ANIMATION_DELAY = 0.02f;
  static constexpr float TURN_SWITCH_DELAY_OFFLINE = 0;
  static constexpr float TURN_SWITCH_DELAY_ONLINE = 0;
  static constexpr const char* MESSAGE_IDENTIFIER_TEXT = "m";
  static constexpr const char* GIFT_IDENTIFIER_TEXT = "c";
  static constexpr float IN_ANIMATION_TIME = 0.4f;
  static constexpr float OUT_ANIMATION_TIME = 0.5f;
  static constexpr float MESSAGE_POPUP_ACTIVE_DURATION = 3;
  static constexpr float GIFT_ICON_ACTIVE_DURATION = 2;
  // The match Parts tune this while a match runs, hence not a constant.
  static inline float POS_VALIDATE_DELAY = 0.1f;

  // Connection.
  static constexpr float API_TIME_OUT_LIMIT = 15;
  static constexpr int API_RETRY_LIMIT = 2;
  static constexpr float NETWORK_CHECK_DELAY = 2;
  static constexpr float RECONNECT_DELAY = 3;
  static constexpr float LOADING_DELAY_AFTER_MINIMIZE = 3;

  // Menu.
  static constexpr float SPLASH_SCREEN_DELAY = 2;

  // Reads every address from the settings and builds GAME_URLS() from them; called once at
  // start-up, before the first request (WebServices does it when it wakes).
  static void LoadAddresses(const AppConfig& config);

  [[nodiscard]] static const std::string& BASE_URL();
  [[nodiscard]] static const std::string& BASE_URL1();
  [[nodiscard]] static const std::string& SOCKET_BASE_URL();
  [[nodiscard]] static const std::string& TOURNAMENT_BASE_URL();
  [[nodiscard]] static const std::string& AUXILIARY_BASE_URL();
  [[nodiscard]] static const std::string& BASE_URL_img();
  [[nodiscard]] static const std::string& PAYMENT_BASE_URL();
  [[nodiscard]] static const std::string& PAYTM_PAYMENT_URL();
  [[nodiscard]] static const std::string& GAME_PORTAL_URL();
  [[nodiscard]] static const std::string& PRIVACY_POLICY_URL();
  [[nodiscard]] static const std::string& TERMS_AND_CONDITIONS_URL();

  // Element n is the full address of RequestType value n.
  [[nodiscard]] static const std::array<std::string, REQUEST_TYPE_COUNT>& GAME_URLS();
};

}  // namespace ludo
