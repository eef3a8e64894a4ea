#pragma once

#include <memory>
#include <string>

#include "host/PolledClient.h"
#include "host/SocketIoClient.h"

namespace ludo {

// The Socket.IO client over a Boost.Beast WebSocket ("ws" and "wss"; wss checks the server's
// certificate against the system store and its host name). All I/O is asynchronous on one
// io_context that only Poll() runs, so nothing ever blocks or runs on another thread of ours.
class BeastSocketIoClient final : public SocketIoClient, public PolledClient {
 public:
  BeastSocketIoClient();
  ~BeastSocketIoClient() override;

  void Open(const std::string& url, const SocketIoOptions& options) override;
  void Close() override;
  void Emit(const std::string& eventName, const std::string& text) override;
  void Emit(const std::string& eventName, const SocketIoJson& json) override;
  [[nodiscard]] std::string Id() const override;
  [[nodiscard]] bool IsConnected() const override;
  void Poll() override;
  void AddWaitsTo(IoWait& wait) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace ludo
