#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludo {

class Behaviour;
class Node;

// Binds every button under the root to the handler for as long as the owner lives, with the
// button node's name as the event name, so that a screen template names its buttons by the events
// they send.
void BindButtonsByName(Behaviour& owner, Node& root, const std::function<void(const std::string&)>& onClick);

// The log line of an event that a screen's table does not know.
void LogUnknownButtonEvent(std::string_view screenName, std::string_view eventName);

// A button of a screen template and the event it sends.
struct ButtonPath {
  const char* path;
  const char* eventName;
};

// Binds each listed button (a path under the root) to the handler, with its event name, for as
// long as the owner lives; a button the template lacks is logged and skipped.
void WireButtons(Behaviour& owner, Node& root, std::initializer_list<ButtonPath> buttons,
                 const std::function<void(const std::string&)>& onClick);

// A screen's buttons by event name: each event goes to one member function of the screen, in one
// table per screen, so that OnClickOnButton(eventName) is a look-up rather than a chain of tests.
// The handlers take the extra arguments the screen's dispatch passes on (none for most screens;
// the registration screen passes the sub-screen the tap came from). An event the table does not
// know is only logged, with the screen's name.
//
//   const ButtonTable<GiftManager>& GiftManager::Buttons() {
//     static const ButtonTable<GiftManager> table{"GiftManager", {{"back", &GiftManager::OnClickOnBack}}};
//     return table;
//   }
template <typename Screen, typename... Args>
class ButtonTable {
 public:
  using Handler = void (Screen::*)(Args...);
  struct Route {
    std::string_view eventName;
    Handler handler;
  };

  ButtonTable(std::string_view screenName, std::initializer_list<Route> routes) : screen(screenName), table(routes) {}

  // Runs the event's handler; false (and a log line) when the table has none.
  bool Dispatch(Screen& target, std::string_view eventName, Args... args) const {
    for (const Route& route : table) {
      if (route.eventName != eventName) continue;
      (target.*route.handler)(args...);
      return true;
    }
    LogUnknownButtonEvent(screen, eventName);
    return false;
  }
  [[nodiscard]] bool Knows(std::string_view eventName) const {
    for (const Route& route : table)
      if (route.eventName == eventName) return true;
    return false;
  }

 private:
  std::string_view screen;
  std::vector<Route> table;
};

}  // namespace ludo
