#pragma once

#include <string>

namespace ludo {

class ServiceRegistry;

// A chat text or a gift for the players of an online table.
struct TableMessage {
  static constexpr const char* MESSAGE_IDENTIFIER_TEXT = "m";
  static constexpr const char* GIFT_IDENTIFIER_TEXT = "c";

  std::string from;
  std::string to;
  std::string title;
  std::string desc;

  // Hands the message to the table's socket client, which shows it locally and relays it.
  static void Send(const ServiceRegistry& services, const TableMessage& message);
};

}  // namespace ludo
