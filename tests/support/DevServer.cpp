/*
 * Runs the servers as a child process of a test and talks to them over loopback. A start launches
 * the script, waits for one JSON line on its stdout and takes the ports and the test secret from
 * it; addresses, settings and blocking calls build on these. The calls share one asynchronous HTTP
 * client, which Wait polls until the answer lands in a slot shared with the callback. A successful
 * start has to come first, since a port that is not known reads as 0.
 */
#include "support/DevServer.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace ludo {

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr auto READY_LIMIT = 30s;
constexpr auto CALL_LIMIT = 10s;
constexpr const char* HOST = "127.0.0.1";

std::string SourcePath(const std::string& relative) { return std::string(LUDO_SOURCE_DIR) + "/" + relative; }

json ShippedSettings() {
  // Parsing runs with exceptions off, so text that is not JSON gives a discarded value instead of
  // a throw.
  std::ifstream file(SourcePath("config/default.json"));
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

// The url with its port replaced when it is one of the shipped devserver ports.
std::string MovedUrl(const std::string& url, const std::map<int, int>& portMoves) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t hostStart = scheme + 3;
  const std::size_t pathStart = std::min(url.find('/', hostStart), url.size());
  // The search runs backwards from the path, so a colon inside the path is not taken for the
  // port's. With the scheme http and no port it lands on the scheme's own colon at index 4, below
  // hostStart at 7, and the url stays as it is.
  const std::size_t colon = url.rfind(':', pathStart);
  if (colon == std::string::npos || colon < hostStart) return url;
  const std::string portText = url.substr(colon + 1, pathStart - colon - 1);
  if (portText.empty() || portText.find_first_not_of("0123456789") != std::string::npos) return url;
  // Only ports listed in the moves change: with 3000 moved to 41000, host:3000/api becomes
  // host:41000/api, while host:8080/api is kept.
  auto move = portMoves.find(std::stoi(portText));
  if (move == portMoves.end()) return url;
  return url.substr(0, colon + 1) + std::to_string(move->second) + url.substr(pathStart);
}

}  // namespace

bool DevServer::Start(bool fastTimers) {
  return StartWith(fastTimers ? std::vector<std::string>{"--fast-timers"} : std::vector<std::string>{});
}

bool DevServer::StartWithTestClock() { return StartWith({"--test-clock"}); }

bool DevServer::StartWith(std::vector<std::string> extraArguments) {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/ludo-devserver-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    error = "no temporary directory";
    return false;
  }
  dataDir = pattern;
  std::vector<std::string> args{"--config", SourcePath("config/default.json"), "--data-dir", dataDir.string(),
                                "--free-ports", "--test-routes"};
  args.insert(args.end(), extraArguments.begin(), extraArguments.end());
  if (!process.Start(SourcePath("devserver/src/index.js"), args)) {
    error = "devserver did not start: " + process.Error();
    Stop();
    return false;
  }
  // The wait ends early when the child closes its stdout, so a script that dies at once does not
  // cost the whole limit.
  const std::optional<std::string> line = process.ReadLine(READY_LIMIT);
  const json ready = line ? json::parse(*line, nullptr, false) : json();
  if (!ready.is_object() || ready.value("ready", false) != true || !ready.contains("ports") ||
      !ready["ports"].is_object()) {
    error = "devserver sent no ready line" + (line ? ": " + *line : std::string());
    Stop();
    return false;
  }
  for (const auto& [name, port] : ready["ports"].items())
    if (port.is_number_integer()) ports[name] = port.get<int>();
  testSecret = ready.value("testSecret", "");
  // The secret is read when the function is called, not copied here, so after Stop it yields the
  // cleared value. Urls outside the test routes get no extra header.
  http.SetHeaderSource([this](const std::string& url) {
    return url.find("/__test/") != std::string::npos ? HttpHeaders{{"X-Test-Secret", testSecret}} : HttpHeaders{};
  });
  return true;
}

void DevServer::Stop() {
  // The process ends before its directory is removed, so that it cannot write there during the
  // removal. The error text is left alone, which lets a failed start clean up here and still
  // report its reason.
  process.Stop();
  ports.clear();
  testSecret.clear();
  if (!dataDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    dataDir.clear();
  }
}

int DevServer::Port(std::string_view server) const {
  auto it = ports.find(server);
  return it == ports.end() ? 0 : it->second;
}

std::string DevServer::BaseUrl(std::string_view server) const {
  return std::string("http://") + HOST + ":" + std::to_string(Port(server));
}

AppConfig DevServer::Config(std::string_view overridesJson) const {
  return AppConfig::FromText(ConfigText(overridesJson));
}

std::string DevServer::ConfigText(std::string_view overridesJson) const {
  json settings = ShippedSettings();
  std::map<int, int> portMoves;
  for (const auto& [name, port] : ports) {
    const json* shipped = &settings["devserver"]["ports"][name];
    // The shipped port has to be read before the next line overwrites it, because the urls below
    // still carry the old number and are matched by it.
    if (shipped->is_number_integer()) portMoves[shipped->get<int>()] = port;
    settings["devserver"]["ports"][name] = port;
  }
  for (auto& [name, value] : settings["urls"].items())
    if (value.is_string()) value = MovedUrl(value.get<std::string>(), portMoves);
  const json overrides = json::parse(overridesJson, nullptr, false);
  // Merged last, so an override wins over a moved port or url; as in any merge patch, a null
  // member removes the setting.
  if (overrides.is_object()) settings.merge_patch(overrides);
  return settings.dump();
}

// The callback runs from Poll, so sleeping alone would never fill the slot. Callback and caller
// share ownership of the slot, which keeps it valid for as long as either holds it. A time-out
// cancels the request and returns status 0.
HttpResponse DevServer::Wait(RequestId id, const std::shared_ptr<std::optional<HttpResponse>>& slot) {
  const auto deadline = std::chrono::steady_clock::now() + CALL_LIMIT;
  // Loopback answers take well under a millisecond; the clock's many small steps wait for them.
  while (!slot->has_value() && std::chrono::steady_clock::now() < deadline) {
    http.Poll();
    if (!slot->has_value()) std::this_thread::sleep_for(100us);
  }
  if (slot->has_value()) return **slot;
  http.Cancel(id);
  return HttpResponse{0, "", "no answer from the devserver"};
}

std::optional<std::string> DevServer::Otp(const std::string& mobile) {
  const HttpResponse response = Get("/__test/otp?mobile=" + mobile);
  const json answer = json::parse(response.body, nullptr, false);
  if (!response.Ok() || !answer.is_object() || !answer.contains("result") || !answer["result"].is_object())
    return std::nullopt;
  const json& otp = answer["result"]["otp"];
  return otp.is_string() ? std::optional<std::string>(otp.get<std::string>()) : std::nullopt;
}

bool DevServer::SetFault(std::string_view faultJson) {
  const HttpResponse response = PostJson("/__test/fault", std::string(faultJson));
  const json answer = json::parse(response.body, nullptr, false);
  return response.Ok() && answer.is_object() && answer.value("status", 0) == 1;
}

std::optional<DevServer::ClockStep> DevServer::AdvanceClock(long long ms) {
  const HttpResponse response = PostJson("/__test/clock", json{{"advanceMs", ms}}.dump());
  const json answer = json::parse(response.body, nullptr, false);
  if (!response.Ok() || !answer.is_object() || answer.value("status", 0) != 1 || !answer.contains("result"))
    return std::nullopt;
  const json& result = answer["result"];
  if (!result.is_object() || !result.contains("nowMs") || !result["nowMs"].is_number()) return std::nullopt;
  ClockStep step;
  // The time now is rounded to the nearest millisecond but the next due time is rounded up: a
  // timer due at 1006.25 is reported as 1007, since a step to 1006 would stop short of it.
  step.nowMs = std::llround(result["nowMs"].get<double>());
  // Timers of the fast set fall due on fractions of a millisecond; the step reaches them whole.
  if (result.contains("nextDueMs") && result["nextDueMs"].is_number())
    step.nextDueMs = static_cast<long long>(std::ceil(result["nextDueMs"].get<double>()));
  return step;
}

// An empty token sends no Authorization header at all. The secret for test routes is not added
// here but by the header source set at the start.
HttpResponse DevServer::PostJson(const std::string& path, const std::string& body, const std::string& token) {
  auto slot = std::make_shared<std::optional<HttpResponse>>();
  HttpHeaders headers{{"Content-Type", "application/json"}};
  if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
  const RequestId id = http.PostJson(BaseUrl("mainApi") + path, body, std::move(headers), 0,
                                     [slot](const HttpResponse& response) { *slot = response; });
  return Wait(id, slot);
}

HttpResponse DevServer::Get(const std::string& path) {
  auto slot = std::make_shared<std::optional<HttpResponse>>();
  const RequestId id =
      http.Get(BaseUrl("mainApi") + path, 0, [slot](const HttpResponse& response) { *slot = response; });
  return Wait(id, slot);
}

}  // namespace ludo
