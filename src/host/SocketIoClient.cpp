/*
 * Runs the registered handlers so that an exception thrown by one becomes an error report instead
 * of leaving the Notify call. Failures of connect, disconnect and event handlers go to
 * NotifyError; its own go to the log, so an error report cannot set off another one.
 */
#include "host/SocketIoClient.h"

#include <exception>

#include <spdlog/spdlog.h>

namespace ludo {
namespace {

// Runs a handler and turns what it throws into the text of an error report.
template <typename Call>
std::string RunCaught(const Call& call) {
  try {
    call();
    return {};
  } catch (const std::exception& exception) {
    // The prefix keeps this text non-empty even when what() is empty, which matters because
    // callers take an empty result to mean that the handler returned normally.
    return std::string(SocketIoClient::HANDLER_EXCEPTION) + exception.what();
  } catch (...) {
    return std::string(SocketIoClient::HANDLER_EXCEPTION) + "unknown exception";
  }
}

}  // namespace

std::vector<std::string> SocketIoClient::HandledEvents() const {
  std::vector<std::string> names;
  for (const auto& [name, handler] : eventHandlers) names.push_back(name);
  return names;
}

// Emptied functions are what the Notify calls test for, so later reports are dropped quietly.
void SocketIoClient::ClearHandlers() {
  onConnect = nullptr;
  onDisconnect = nullptr;
  onError = nullptr;
  eventHandlers.clear();
}

void SocketIoClient::NotifyConnect() {
  ConnectHandler handler = onConnect;
  if (!handler) return;
  if (std::string error = RunCaught([&] { handler(); }); !error.empty()) NotifyError(error);
}

void SocketIoClient::NotifyDisconnect(const std::string& reason) {
  DisconnectHandler handler = onDisconnect;
  if (!handler) return;
  if (std::string error = RunCaught([&] { handler(reason); }); !error.empty()) NotifyError(error);
}

void SocketIoClient::NotifyEvent(const std::string& eventName, const std::string& argsJson) {
  auto found = eventHandlers.find(eventName);
  if (found == eventHandlers.end()) {
    spdlog::debug("socket: no handler for event {}", eventName);
    return;
  }
  // Without the copy, a handler that calls On for its own event or ClearHandlers would destroy the
  // function being run.
  EventHandler handler = found->second;
  if (std::string error = RunCaught([&] { handler(argsJson); }); !error.empty()) NotifyError(error);
}

void SocketIoClient::NotifyError(const std::string& text) {
  ErrorHandler handler = onError;
  if (!handler) return;
  // An error handler that throws has nobody left to tell but the log.
  if (std::string error = RunCaught([&] { handler(text); }); !error.empty()) spdlog::error("socket: {}", error);
}

}  // namespace ludo
