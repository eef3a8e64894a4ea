#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/HttpClient.h"

namespace ludo {

class AppConfig;
class CredentialStore;

// The session the app's own servers open at sign-in: a bearer token that a server answer carries
// in its member `sessionToken`. It is kept in the credential store, goes as
// `Authorization: Bearer <token>` on every request to one of the app's servers (never to another
// host) and in the Socket.IO CONNECT packet as {"token":"..."}, and ends on sign-out. It is never
// logged. A server that issues no token gets none, and sees the requests as before.
class ServerSession {
 public:
  static constexpr std::string_view CREDENTIAL = "sessionToken";
  static constexpr std::string_view ANSWER_MEMBER = "sessionToken";
  static constexpr std::string_view LOGOUT_PATH = "/logout";

  // Both must outlive the session; the addresses are read from `config` when they are needed.
  ServerSession(CredentialStore& credentials, const AppConfig& config);

  // Keeps the token the answer issues, if any, unless the session was ended after the request
  // was sent (`requestGeneration` is Generation() at that time): a sign-in answer that arrives
  // after a sign-out must not sign the user in again.
  void KeepFrom(std::string_view answerText, std::uint64_t requestGeneration);
  [[nodiscard]] std::uint64_t Generation() const { return generation; }
  [[nodiscard]] bool Active() const;

  // The Authorization header for a request to `url` when it goes to one of the app's servers.
  [[nodiscard]] HttpHeaders HeadersFor(const std::string& url) const;
  // The CONNECT packet's payload; empty without a session.
  [[nodiscard]] std::string SocketAuth() const;
  // Tells the main API server that the session is over, and forgets the token.
  void End(HttpClient& http);

 private:
  CredentialStore& credentials;
  const AppConfig& config;
  std::uint64_t generation = 0;
};

}  // namespace ludo
