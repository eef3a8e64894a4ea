/*
 * Keeps one process-wide set of server addresses, filled from the settings by LoadAddresses and
 * read through accessors that return references into it. Loading copies the base addresses first
 * and then joins each route's path to the base of its server, so the full request addresses follow
 * from the bases. The accessors pass through Loaded(), which reports a read that comes before
 * loading. No lock guards the set, so loading has to finish before another thread reads.
 */
#include "net/GameConstant.h"

#include <spdlog/spdlog.h>

#include <string_view>

#include "host/AppConfig.h"

namespace ludo {

namespace {

// Names which base address a route is joined to; BaseOf holds the mapping, so a new value needs a
// case there.
enum class Server { Main, Game, Tournament, Auxiliary, Payment };

// The path is a view of a string literal, which lives as long as the program, so the table owns no
// text.
struct Route {
  Server server;
  std::string_view path;
};

// Server and path of every RequestType, in the order of its values.
constexpr std::array<Route, REQUEST_TYPE_COUNT> ROUTES = {{
    {Server::Main, "/signUp"},
    {Server::Main, "/login"},
    {Server::Main, "/OtpVerify"},
    {Server::Main, "/resendOtp"},
    {Server::Main, "/forgotPassword"},
    {Server::Main, "/updateDevice"},
    {Server::Main, "/updateProfile"},
    {Server::Main, "/changePassword"},
    {Server::Auxiliary, "/qx/PhpApis/index.php/Kyc/getKyc"},
    {Server::Auxiliary, "/qx/PhpApis/index.php/Kyc/addKyc"},
    {Server::Main, "/transition"},
    {Server::Main, "/purchaseDice"},
    {Server::Game, "/getRoomDetails"},
    {Server::Main, "/updateplayerProgress"},
    {Server::Main, "/getplayerProgress"},
    {Server::Main, "/support"},
    {Server::Main, "/getItems"},
    {Server::Payment, "/Withdraw/addWithdrawAmount"},
    {Server::Auxiliary, "/qx/PhpApis/index.php/Withdraw/addWithdrawAmount"},
    {Server::Main, "/getadminPercent"},
    {Server::Main, "/leaderboard"},
    {Server::Main, "/getGameVersion"},
    {Server::Main, "/getMaintainance"},
    {Server::Main, "/updateProfile"},
    {Server::Main, "/updateReferToBalance"},
    {Server::Main, "/getCoupons"},
    {Server::Main, "/getSpinPrices"},
    {Server::Main, "/addSpinWheel"},
    {Server::Main, "/getSettings"},
    {Server::Main, "/myReferrRecord"},
    {Server::Main, "/getGameHistory"},
    {Server::Main, "/myWithdrawalHistory"},
    {Server::Tournament, "/getTournaments"},
    {Server::Tournament, "/getTournamentListByUserId"},
    {Server::Tournament, "/tournamentRegistration"},
    {Server::Tournament, "/tournamentUnRegistration"},
    {Server::Tournament, "/getTournamentUsers"},
    {Server::Tournament, "/getCurrentTime"},
    {Server::Tournament, "/getWinLossTourHistory"},
}};

struct Addresses {
  bool loaded = false;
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
  // Indexed like ROUTES, so element n belongs to RequestType value n.
  std::array<std::string, REQUEST_TYPE_COUNT> gameUrls;
};

// A function-local static is built on the first call, so the set exists even when it is used
// during the start-up of other static objects.
Addresses& Storage() {
  static Addresses addresses;
  return addresses;
}

const Addresses& Loaded() {
  Addresses& addresses = Storage();
  if (!addresses.loaded) {
    // Without settings every address is a bare path, which the HTTP client refuses with an error.
    spdlog::error("server addresses used before the settings were loaded");
    // Marks the set as loaded so that the error is logged once rather than on each read. A later
    // LoadAddresses still fills it, since that does not look at this flag.
    addresses.loaded = true;
  }
  return addresses;
}

// A base written with a closing slash must not double the slash that every path starts with.
std::string WithoutClosingSlash(std::string base) {
  // Takes off a single slash: "host/" joined with "/login" gives "host/login", while "host//"
  // would keep one of its two. The base is a copy, so the stored address keeps its slash.
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

const std::string& BaseOf(const Addresses& addresses, Server server) {
  switch (server) {
    case Server::Game:
      return addresses.socketBaseUrl;
    case Server::Tournament:
      return addresses.tournamentBaseUrl;
    case Server::Auxiliary:
      return addresses.auxiliaryBaseUrl;
    case Server::Payment:
      return addresses.paymentBaseUrl;
    // Main leaves the switch for the final return. With no default label, a compiler can warn
    // about a server that has no case.
    case Server::Main:
      break;
  }
  return addresses.baseUrl;
}

}  // namespace

// May be called again: the strings are overwritten in place, so references handed out earlier then
// show the new addresses.
void GameConstant::LoadAddresses(const AppConfig& config) {
  Addresses& a = Storage();
  a.baseUrl = config.GetString("urls.BASE_URL");
  a.baseUrl1 = config.GetString("urls.BASE_URL1");
  a.socketBaseUrl = config.GetString("urls.SOCKET_BASE_URL");
  a.tournamentBaseUrl = config.GetString("urls.TOURNAMENT_BASE_URL");
  a.auxiliaryBaseUrl = config.GetString("urls.AUXILIARY_BASE_URL");
  a.baseUrlImg = config.GetString("urls.BASE_URL_img");
  a.paymentBaseUrl = config.GetString("urls.PAYMENT_BASE_URL");
  a.paytmPaymentUrl = config.GetString("urls.PAYTM_PAYMENT_URL");
  a.gamePortalUrl = config.GetString("urls.GAME_PORTAL_URL");
  a.privacyPolicyUrl = config.GetString("urls.PRIVACY_POLICY_URL");
  a.termsAndConditionsUrl = config.GetString("urls.TERMS_AND_CONDITIONS_URL");
  // Has to come after the bases above, which BaseOf reads. With a SOCKET_BASE_URL of "host/", the
  // Game route "/getRoomDetails" becomes "host/getRoomDetails".
  for (std::size_t i = 0; i < ROUTES.size(); ++i)
    a.gameUrls[i] = WithoutClosingSlash(BaseOf(a, ROUTES[i].server)) + std::string(ROUTES[i].path);
  a.loaded = true;
}

const std::string& GameConstant::BASE_URL() { return Loaded().baseUrl; }
const std::string& GameConstant::BASE_URL1() { return Loaded().baseUrl1; }
const std::string& GameConstant::SOCKET_BASE_URL() { return Loaded().socketBaseUrl; }
const std::string& GameConstant::TOURNAMENT_BASE_URL() { return Loaded().tournamentBaseUrl; }
const std::string& GameConstant::AUXILIARY_BASE_URL() { return Loaded().auxiliaryBaseUrl; }
const std::string& GameConstant::BASE_URL_img() { return Loaded().baseUrlImg; }
const std::string& GameConstant::PAYMENT_BASE_URL() { return Loaded().paymentBaseUrl; }
const std::string& GameConstant::PAYTM_PAYMENT_URL() { return Loaded().paytmPaymentUrl; }
const std::string& GameConstant::GAME_PORTAL_URL() { return Loaded().gamePortalUrl; }
const std::string& GameConstant::PRIVACY_POLICY_URL() { return Loaded().privacyPolicyUrl; }
const std::string& GameConstant::TERMS_AND_CONDITIONS_URL() { return Loaded().termsAndConditionsUrl; }
const std::array<std::string, REQUEST_TYPE_COUNT>& GameConstant::GAME_URLS() { return Loaded().gameUrls; }

}  // namespace ludo
