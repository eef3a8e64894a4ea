#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/SocketIoClient.h"

namespace ludo {

// A SocketIoClient for tests of the code that uses one: it records what the application asks of
// it, and the test plays the server. What the test makes happen is delivered at the next Poll(),
// in the order the test asked for it, as the real client delivers what arrives. Close() and
// Open() over an open connection report the disconnect themselves, as the real client does.
class FakeSocketIoClient final : public SocketIoClient {
 public:
  struct Call {
    enum class Kind { Open, Close, Emit };
    Kind kind = Kind::Open;
    std::string url;          // Open
    SocketIoOptions options;  // Open
    std::string eventName;    // Emit
    std::string argument;     // Emit: the string, or the JSON text when `json` is set
    bool json = false;        // Emit
  };

  void Open(const std::string& url, const SocketIoOptions& options) override;
  void Close() override;
  void Emit(const std::string& eventName, const std::string& text) override;
  void Emit(const std::string& eventName, const SocketIoJson& json) override;
  [[nodiscard]] std::string Id() const override { return id; }
  [[nodiscard]] bool IsConnected() const override { return connected; }
  void Poll() override;

  // The server's side, each taking effect at the next Poll().
  void MakeConnect(const std::string& connectionId);
  void MakeDisconnect(const std::string& reason = std::string(REASON_TRANSPORT_CLOSE));
  void MakeError(const std::string& text);
  void Deliver(const std::string& eventName, const std::string& argsJson);

  [[nodiscard]] const std::vector<Call>& Calls() const { return calls; }
  void ClearCalls() { calls.clear(); }

 private:
  struct Action {
    enum class Kind { Connect, Disconnect, Error, Event };
    Kind kind;
    std::string name;
    std::string text;
  };

  void EndByClient();

  std::vector<Call> calls;
  std::deque<Action> actions;
  bool open = false;  // opened and not yet disconnected
  bool connected = false;
  std::string id;
};

}  // namespace ludo
