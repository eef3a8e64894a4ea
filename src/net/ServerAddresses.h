#pragma once

#include <array>
#include <string>

#include "contracts/RequestType.h"

namespace ludo {

class AppConfig;
class ServiceRegistry;

// The server addresses of one world's settings ("urls" of the configuration file) and the full
// address of every REST operation built from them. Each world reads its own, so that two games in
// one process may talk to different servers.
class ServerAddresses {
 public:
  explicit ServerAddresses(const AppConfig& config);
  // Of the settings provided to the world; without them every address is a bare path (logged).
  [[nodiscard]] static ServerAddresses Of(const ServiceRegistry& services);

  [[nodiscard]] const std::string& BASE_URL() const { return baseUrl; }
  [[nodiscard]] const std::string& BASE_URL1() const { return baseUrl1; }
  [[nodiscard]] const std::string& SOCKET_BASE_URL() const { return socketBaseUrl; }
  [[nodiscard]] const std::string& TOURNAMENT_BASE_URL() const { return tournamentBaseUrl; }
  [[nodiscard]] const std::string& AUXILIARY_BASE_URL() const { return auxiliaryBaseUrl; }
  [[nodiscard]] const std::string& BASE_URL_img() const { return baseUrlImg; }
  [[nodiscard]] const std::string& PAYMENT_BASE_URL() const { return paymentBaseUrl; }
  [[nodiscard]] const std::string& PAYTM_PAYMENT_URL() const { return paytmPaymentUrl; }
  [[nodiscard]] const std::string& GAME_PORTAL_URL() const { return gamePortalUrl; }
  [[nodiscard]] const std::string& PRIVACY_POLICY_URL() const { return privacyPolicyUrl; }
  [[nodiscard]] const std::string& TERMS_AND_CONDITIONS_URL() const { return termsAndConditionsUrl; }
  // Element n is the full address of RequestType value n.
  [[nodiscard]] const std::array<std::string, REQUEST_TYPE_COUNT>& GAME_URLS() const { return gameUrls; }

 private:
  std::string baseUrl;
  std::string baseUrl1;
  std::string socketBaseUrl;
  std::string tournamentBaseUrl;
  std::string auxiliaryBaseUrl;
  std::string baseUrlImg;
  std::string paymentBaseUrl;
  std::string paytmPaymentUrl;
  std::string gamePortalUrl;
  std::string privacyPolicyUrl;
  std::string termsAndConditionsUrl;
  std::array<std::string, REQUEST_TYPE_COUNT> gameUrls;
};

}  // namespace ludo
