#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/AppConfig.h"
#include "host/SocketHttpClient.h"
#include "host/HttpClient.h"
#include "support/NodeProcess.h"

namespace ludo {

// The reference back end for integration tests: all five servers on free loopback ports with a
// fresh data directory and its test routes, stopped (and the directory removed) on Stop() or
// destruction.
class DevServer {
 public:
  DevServer() = default;
  ~DevServer() { Stop(); }
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // How many times faster than real time the game server's fast timers run (its FAST_SPEED); a
  // client whose clock runs as fast sees the table at its usual pace.
  static constexpr double FAST_TIMER_SPEED = 16;

  // Starts the servers and waits for their ready line; false, with Error() saying why, on failure.
  // `fastTimers` runs every wait of the game server FAST_TIMER_SPEED times faster.
  [[nodiscard]] bool Start(bool fastTimers = false);
  // As Start, but the game servers' table timers keep the usual pace on a clock of the test's,
  // which only AdvanceClock moves on.
  [[nodiscard]] bool StartWithTestClock();
  void Stop();
  [[nodiscard]] const std::string& Error() const { return error; }

  // The port of a server by its devserver name ("mainApi", "gameServer", "tournamentServer",
  // "auxiliaryApi", "paymentHost"); 0 when unknown.
  [[nodiscard]] int Port(std::string_view server) const;
  // "http://127.0.0.1:<port>" of the server.
  [[nodiscard]] std::string BaseUrl(std::string_view server) const;

  // The shipped settings with every server address moved to the ports of this run, and the members
  // of `overridesJson` (a JSON object, merged as a JSON merge patch) on top.
  [[nodiscard]] AppConfig Config(std::string_view overridesJson = "{}") const;
  // The same settings as JSON text, for a settings file of a program run against this server.
  [[nodiscard]] std::string ConfigText(std::string_view overridesJson = "{}") const;

  // Blocking calls to the main API's test endpoints, bounded by a few seconds.
  // The OTP last sent to the mobile number, or nothing.
  [[nodiscard]] std::optional<std::string> Otp(const std::string& mobile);
  // Sets a fault of the servers (POST /__test/fault); false when it was not accepted.
  [[nodiscard]] bool SetFault(std::string_view faultJson);
  // A blocking POST of a JSON body to a path of the main API; `token` signs it in as that session.
  [[nodiscard]] HttpResponse PostJson(const std::string& path, const std::string& body, const std::string& token = "");
  // A blocking GET of a path (and query) of the main API.
  [[nodiscard]] HttpResponse Get(const std::string& path);

  // The tables' test clock after a move: its time and when its next timer is due, if any waits.
  struct ClockStep {
    long long nowMs = 0;
    std::optional<long long> nextDueMs;
  };
  // Moves the test clock on, running the table timers that fall due; nothing when it was refused.
  [[nodiscard]] std::optional<ClockStep> AdvanceClock(long long ms);

 private:
  bool StartWith(std::vector<std::string> extraArguments);
  HttpResponse Wait(RequestId id, const std::shared_ptr<std::optional<HttpResponse>>& slot);

  NodeProcess process;
  std::filesystem::path dataDir;
  std::map<std::string, int, std::less<>> ports;
  // The run's secret that the test routes want, from the ready line.
  std::string testSecret;
  std::string error;
  SocketHttpClient http;
};

}  // namespace ludo
