/*
 * Keeps the two directions apart: calls by the application go into a log at once, while what the
 * test asks for waits in a queue until Poll() replays it. Both share the open and connected flags
 * and the id, which change before the matching Notify call, so a handler sees the new state.
 */
#include "host/FakeSocketIoClient.h"

#include <utility>

namespace ludo {

void FakeSocketIoClient::Open(const std::string& url, const SocketIoOptions& options) {
  Call call;
  call.kind = Call::Kind::Open;
  call.url = url;
  call.options = options;
  calls.push_back(std::move(call));
  // Runs before `open` is set, or a first Open() would report a disconnect that never happened.
  EndByClient();
  open = true;
}

void FakeSocketIoClient::Close() {
  Call call;
  call.kind = Call::Kind::Close;
  calls.push_back(std::move(call));
  EndByClient();
}

void FakeSocketIoClient::EndByClient() {
  if (!open) return;
  // Cleared before notifying, so a handler that calls Close() again finds nothing open and does
  // not recurse.
  open = false;
  connected = false;
  id.clear();
  NotifyDisconnect(std::string(REASON_CLIENT_CLOSE));
}

void FakeSocketIoClient::Emit(const std::string& eventName, const std::string& text) {
  Call call;
  call.kind = Call::Kind::Emit;
  call.eventName = eventName;
  call.argument = text;
  calls.push_back(std::move(call));
}

void FakeSocketIoClient::Emit(const std::string& eventName, const SocketIoJson& json) {
  Call call;
  call.kind = Call::Kind::Emit;
  call.eventName = eventName;
  call.argument = json.text;
  call.json = true;
  calls.push_back(std::move(call));
}

void FakeSocketIoClient::MakeConnect(const std::string& connectionId) {
  actions.push_back({Action::Kind::Connect, {}, connectionId});
}

void FakeSocketIoClient::MakeDisconnect(const std::string& reason) {
  actions.push_back({Action::Kind::Disconnect, {}, reason});
}

void FakeSocketIoClient::MakeError(const std::string& text) { actions.push_back({Action::Kind::Error, {}, text}); }

void FakeSocketIoClient::Deliver(const std::string& eventName, const std::string& argsJson) {
  actions.push_back({Action::Kind::Event, eventName, argsJson});
}

void FakeSocketIoClient::Poll() {
  // Only what was asked for before this Poll(); what handlers ask for waits for the next one.
  std::deque<Action> due = std::move(actions);
  // A moved-from deque has unspecified contents; leftovers would run twice.
  actions.clear();
  for (const Action& action : due) {
    switch (action.kind) {
      case Action::Kind::Connect:
        // Set here too, so a connection made without Open() still reports its disconnect on
        // Close().
        open = true;
        connected = true;
        id = action.text;
        NotifyConnect();
        break;
      case Action::Kind::Disconnect:
        open = false;
        connected = false;
        id.clear();
        NotifyDisconnect(action.text);
        break;
      case Action::Kind::Error:
        NotifyError(action.text);
        break;
      case Action::Kind::Event:
        NotifyEvent(action.name, action.text);
        break;
    }
  }
}

}  // namespace ludo
