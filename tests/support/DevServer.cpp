#include "support/DevServer.h"

#include <stdlib.h>

#include <chrono>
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
  const std::size_t colon = url.rfind(':', pathStart);
  if (colon == std::string::npos || colon < hostStart) return url;
  const std::string portText = url.substr(colon + 1, pathStart - colon - 1);
  if (portText.empty() || portText.find_first_not_of("0123456789") != std::string::npos) return url;
  auto move = portMoves.find(std::stoi(portText));
  if (move == portMoves.end()) return url;
  return url.substr(0, colon + 1) + std::to_string(move->second) + url.substr(pathStart);
}

}  // namespace

bool DevServer::Start(bool fastTimers) {
  char pattern[] = "/tmp/ludo-devserver-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    error = "no temporary directory";
    return false;
  }
  dataDir = pattern;
  std::vector<std::string> args{"--config", SourcePath("config/default.json"), "--data-dir", dataDir.string(),
                                "--free-ports"};
  if (fastTimers) args.push_back("--fast-timers");
  if (!process.Start(SourcePath("devserver/src/index.js"), args)) {
    error = "devserver did not start: " + process.Error();
    Stop();
    return false;
  }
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
  return true;
}

void DevServer::Stop() {
  process.Stop();
  ports.clear();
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
    if (shipped->is_number_integer()) portMoves[shipped->get<int>()] = port;
    settings["devserver"]["ports"][name] = port;
  }
  for (auto& [name, value] : settings["urls"].items())
    if (value.is_string()) value = MovedUrl(value.get<std::string>(), portMoves);
  const json overrides = json::parse(overridesJson, nullptr, false);
  if (overrides.is_object()) settings.merge_patch(overrides);
  return settings.dump();
}

HttpResponse DevServer::Wait(RequestId id, const std::shared_ptr<std::optional<HttpResponse>>& slot) {
  const auto deadline = std::chrono::steady_clock::now() + CALL_LIMIT;
  while (!slot->has_value() && std::chrono::steady_clock::now() < deadline) {
    http.Poll();
    std::this_thread::sleep_for(2ms);
  }
  if (slot->has_value()) return **slot;
  http.Cancel(id);
  return HttpResponse{0, "", "no answer from the devserver"};
}

std::optional<std::string> DevServer::Otp(const std::string& mobile) {
  auto slot = std::make_shared<std::optional<HttpResponse>>();
  const RequestId id = http.Get(BaseUrl("mainApi") + "/__test/otp?mobile=" + mobile, 0,
                                [slot](const HttpResponse& response) { *slot = response; });
  const HttpResponse response = Wait(id, slot);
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

HttpResponse DevServer::PostJson(const std::string& path, const std::string& body) {
  auto slot = std::make_shared<std::optional<HttpResponse>>();
  const RequestId id = http.PostJson(BaseUrl("mainApi") + path, body, {{"Content-Type", "application/json"}}, 0,
                                     [slot](const HttpResponse& response) { *slot = response; });
  return Wait(id, slot);
}

}  // namespace ludo
