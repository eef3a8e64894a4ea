#include "host/ServerSession.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "host/AppConfig.h"
#include "host/CredentialStore.h"
#include "runtime/JsonNesting.h"

namespace ludo {

namespace {

constexpr std::size_t TOKEN_MIN = 16;
constexpr std::size_t TOKEN_MAX = 512;
constexpr Micros LOGOUT_TIMEOUT = SecondsToMicros(15);
// The addresses of the app's own servers; the web pages and picture hosts are not among them.
constexpr std::array<std::string_view, 7> SERVER_SETTINGS = {
    "urls.BASE_URL",         "urls.BASE_URL1",       "urls.SOCKET_BASE_URL",  "urls.TOURNAMENT_BASE_URL",
    "urls.AUXILIARY_BASE_URL", "urls.PAYMENT_HOST_URL", "urls.PAYMENT_BASE_URL",
};

// Token characters that are safe in a header and in JSON as they are (base64, base64url, and a
// few more that bearer tokens use).
bool IsToken(std::string_view text) {
  if (text.size() < TOKEN_MIN || text.size() > TOKEN_MAX) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.' || c == '~' ||
           c == '+' || c == '/' || c == '=';
  });
}

// "scheme://host[:port]" in lower case, the default port left out; empty for an address with
// credentials in it or without a host.
std::string OriginOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return {};
  const std::size_t hostStart = scheme + 3;
  const std::size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
  std::string origin(url.substr(0, hostEnd));
  std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return std::tolower(c); });
  if (hostEnd == hostStart || origin.find('@') != std::string::npos) return {};
  if (origin.starts_with("http://") && origin.ends_with(":80")) origin.resize(origin.size() - 3);
  if (origin.starts_with("https://") && origin.ends_with(":443")) origin.resize(origin.size() - 4);
  return origin;
}

}  // namespace

ServerSession::ServerSession(CredentialStore& credentialStore, const AppConfig& settings)
    : credentials(credentialStore), config(settings) {}

bool ServerSession::Active() const { return !credentials.Get(CREDENTIAL).empty(); }

void ServerSession::KeepFrom(std::string_view answerText, std::uint64_t requestGeneration) {
  if (requestGeneration != generation || answerText.find(ANSWER_MEMBER) == std::string_view::npos) return;
  if (!JsonNestsWithin(answerText)) return;
  const nlohmann::json answer = nlohmann::json::parse(answerText, nullptr, false);
  if (!answer.is_object()) return;
  const auto member = answer.find(ANSWER_MEMBER);
  if (member == answer.end() || !member->is_string()) return;
  const std::string& token = member->get_ref<const std::string&>();
  if (!IsToken(token)) {
    spdlog::warn("session: ignored a session token of an unusable form");
    return;
  }
  if (token != credentials.Get(CREDENTIAL)) credentials.Set(CREDENTIAL, token);
}

HttpHeaders ServerSession::HeadersFor(const std::string& url) const {
  const std::string token = credentials.Get(CREDENTIAL);
  const std::string origin = OriginOf(url);
  if (token.empty() || origin.empty()) return {};
  for (std::string_view setting : SERVER_SETTINGS) {
    if (OriginOf(config.GetString(setting)) == origin) return {{"Authorization", "Bearer " + token}};
  }
  return {};
}

std::string ServerSession::SocketAuth() const {
  const std::string token = credentials.Get(CREDENTIAL);
  return token.empty() ? std::string() : nlohmann::json{{"token", token}}.dump();
}

void ServerSession::End(HttpClient& http) {
  const std::string base = config.GetString("urls.BASE_URL");
  const std::string url = (base.ends_with('/') ? base.substr(0, base.size() - 1) : base) + std::string(LOGOUT_PATH);
  HttpHeaders headers = HeadersFor(url);
  // Forgotten first, so that nothing sent from now on carries it, this request aside.
  ++generation;
  credentials.Delete(CREDENTIAL);
  if (headers.empty()) return;
  headers.emplace_back("Content-Type", "application/json");
  spdlog::info("session: signing out on the server");
  http.PostJson(url, "{}", std::move(headers), LOGOUT_TIMEOUT, nullptr);
}

}  // namespace ludo
