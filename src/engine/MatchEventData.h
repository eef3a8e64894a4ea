#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/DiceNumber.h"
#include "net/DataView.h"

namespace ludo {

// The game server's match events, read through the readers' vocabulary (EventArguments, DataView):
// each reader returns nothing (and logs why) when the event cannot be used, and members that are
// optional or unusable stay unset, so that a damaged event never moves a seat on a guess.

struct ServerTokenPosition {
  int tokenIndex = 0;
  int position = 0;
};

// One element of a "playerObject" event.
struct ServerPlayerEntry {
  std::string userId;
  std::string userName;
  std::string image;
  std::optional<int> totalLifes;
  std::optional<std::string> Score;
  std::optional<int> isOneKill;
  std::string status;
  bool isturn = false;
  bool isWin = false;
  // Unset when "fourToken" is missing, holds more than four tokens or any token is unreadable.
  std::optional<std::vector<ServerTokenPosition>> fourToken;
  bool isStart = false;
  std::string tableId;
  // A computer player of the server's.
  bool isBot = false;
};

struct ServerDiceResult {
  std::string userId;
  DiceNumber diceNumber = DiceNumber::ONE;
  // The roll's place in the match under server dice; unset when missing or not a whole number.
  std::optional<int> rollIndex;
};

struct ServerTokenMove {
  std::string userId;
  int tokenIndex = 0;
  DiceNumber diceNum = DiceNumber::ONE;
};

struct ServerTableMessage {
  std::string from;
  std::string to;
  std::string title;
  std::string desc;
};

class MatchEventData {
 public:
  // Lives beyond this (or below 0) are a broken report and are not applied.
  static constexpr int MAX_LIFES = 99;

  // Entries without a text "userId" and "status" are left out, and so is every entry after the
  // first of the same user; an argument 0 that is not an array, or holds no usable entry, gives
  // nothing.
  [[nodiscard]] static std::optional<std::vector<ServerPlayerEntry>> ReadPlayerObjects(std::string_view serverResponse);
  // Argument 0 as a number.
  [[nodiscard]] static std::optional<double> ReadNumber(std::string_view serverResponse);
  // Argument 0 as written: a string as it is, anything else as its JSON text.
  [[nodiscard]] static std::string ReadText(std::string_view serverResponse);
  // Nothing when the face value is not 1..6.
  [[nodiscard]] static std::optional<ServerDiceResult> ReadDiceResult(std::string_view serverResponse);
  [[nodiscard]] static std::optional<ServerTokenMove> ReadTokenMove(std::string_view serverResponse);
  [[nodiscard]] static std::optional<ServerTableMessage> ReadTableMessage(std::string_view serverResponse);
  // A face value 1..6 as the die's number.
  [[nodiscard]] static std::optional<DiceNumber> ToDiceNumber(DataView faceValue);
};

}  // namespace ludo
