#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/GameParts.h"
#include "host/SocketHttpClient.h"
#include "host/ServerSession.h"
#include "host/SocketIoClient.h"
#include "support/DevServer.h"
#include "support/TestApp.h"

namespace ludo {

// A signed-up account: its id, the session its sign-up opened and the social id it signs in with.
struct Account {
  std::string userId;
  std::string token;
  std::string socialId;
};

// A verified social account with `mainWallet` in its main wallet, signed up from `deviceId` (a
// device of its own when none is named).
inline Account SignUpWithWallet(DevServer& server, const std::string& name, const std::string& mobile,
                                const std::string& deviceId = {}, const std::string& mainWallet = "100.00") {
  using nlohmann::json;
  const std::string socialId = "g-" + mobile;
  const HttpResponse signUp = server.PostJson(
      "/signUp", json{{"name", name}, {"mobile", mobile}, {"registrationType", "google"}, {"socialId", socialId},
                      {"deviceId", deviceId.empty() ? "device-" + mobile : deviceId}}.dump());
  const json answer = json::parse(signUp.body, nullptr, false);
  EXPECT_TRUE(answer.is_object() && answer.value("status", 0) == 1) << signUp.body;
  const json result = answer.is_object() ? answer.value("result", json::object()) : json::object();
  std::string userId = result.contains("userId") ? result["userId"].dump() : "";
  if (userId.size() > 1 && userId.front() == '"') userId = userId.substr(1, userId.size() - 2);
  const HttpResponse wallet = server.PostJson("/__test/wallet", json{{"userId", userId}, {"mainWallet", mainWallet}}.dump());
  EXPECT_TRUE(wallet.Ok()) << wallet.body;
  return {userId, answer.is_object() ? answer.value("sessionToken", "") : "", socialId};
}

// Main, winnings and bonus wallets together, in paise, as the REST server reports them.
inline int WalletPaise(DevServer& server, const std::string& userId) {
  using nlohmann::json;
  const HttpResponse response = server.Get("/__test/wallet?userId=" + userId);
  const json answer = json::parse(response.body, nullptr, false);
  const json result = answer.is_object() ? answer.value("result", json::object()) : json::object();
  int paise = 0;
  for (const char* wallet : {"mainWallet", "winWallet", "bonus"})
    paise += static_cast<int>(std::lround(std::stod(result.value(wallet, std::string("0"))) * 100));
  return paise;
}

// Starts the whole program in the test app, signed in with the account's session, on the real
// network clients (polled before every frame); every frame is one fixed step, so that clients in
// one process go on together, frame by frame.
inline void StartSignedIn(TestApp& app, const DevServer& server, std::string_view settings, const Account& account,
                          SocketHttpClient& http, SocketIoClient& socket) {
  app.config = server.Config(settings);
  app.credentials.Set(ServerSession::CREDENTIAL, account.token);
  app.world.Services().Provide<HttpClient>(http);
  app.world.Services().Provide<SocketIoClient>(socket);
  app.beforeFrame.push_back([&http] { http.Poll(); });
  app.beforeFrame.push_back([&socket] { socket.Poll(); });
  app.skipIdleFrames = false;
  RegisterGameParts(app.registry, app.resources, app.templates);
  StartGame(app.world);
}

}  // namespace ludo
