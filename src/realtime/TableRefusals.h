#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludo {

class Behaviour;

// The game server's word that the user gets no seat: a refused join ("joinRefused") or a paid
// table that found no opponent and gave the fee back ("entryRefund"). Either is shown with the
// server's own message; a refused seat and a refund end the table for this scene, and the way
// back to the menu asks the server for nothing, since there is no seat to leave (and a
// "leftFromTable" would give up a seat the user holds at another table). The message's action is
// the owner's (the socket controller's) and ends with it.
class TableRefusals {
 public:
  static constexpr std::size_t MESSAGE_MAX = 300;
  static constexpr const char* REFUSED_TEXT = "The table could not be joined.";
  static constexpr const char* REFUND_TEXT = "No opponent joined in time. Your entry fee is back in your wallet.";

  explicit TableRefusals(Behaviour& refusalsOwner) : owner(refusalsOwner) {}

  void OnJoinRefused(const std::string& data);
  // `matchRunning`: a running match has no fee to give back; such a notice is only logged.
  void OnEntryRefund(const std::string& data, bool matchRunning);
  // The server has closed the table to the user: its later countdowns and session texts say
  // nothing more.
  [[nodiscard]] bool TableClosed() const { return closed; }

  // The events that ask for a seat; a refusal of any other request leaves the user where they are.
  [[nodiscard]] static bool AsksForASeat(std::string_view event);

 private:
  void ShowAndLeave(const std::string& message);

  Behaviour& owner;
  bool closed = false;
};

}  // namespace ludo
