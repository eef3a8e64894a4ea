#pragma once

namespace ludo {

// The game's shared constants: fixed tuning values of the match, the connection and the menu. The
// server addresses come from each world's settings (ServerAddresses).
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
  // How long after a turn switch the server's positions are applied at the start of a match.
  static constexpr double POS_VALIDATE_DELAY = 0.1;
  // The same once any token has moved in the match, so that a running move is not overtaken by a
  // stale report.
  static constexpr double POS_VALIDATE_DELAY_AFTER_MOVE = 0.9;

  // Connection.
  static constexpr float API_TIME_OUT_LIMIT = 15;
  static constexpr int API_RETRY_LIMIT = 2;
  static constexpr float NETWORK_CHECK_DELAY = 2;
  static constexpr float RECONNECT_DELAY = 3;
  static constexpr float LOADING_DELAY_AFTER_MINIMIZE = 3;

  // Menu.
  static constexpr float SPLASH_SCREEN_DELAY = 2;
};

}  // namespace ludo
