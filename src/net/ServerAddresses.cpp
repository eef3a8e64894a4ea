/*
 * Builds a self-contained set of server addresses from one configuration. The constructor copies
 * the bases and then derives the full address of each request from them through ROUTES and BaseOf;
 * the accessors only read the result. Of() chooses the configuration, taking the one in the
 * service registry or an empty-handed default. Each object holds its own strings, so sets built
 * from different settings do not affect each other.
 */
#include "net/ServerAddresses.h"

#include <spdlog/spdlog.h>

#include <string_view>

#include "host/AppConfig.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

namespace {

// Selects the base address for a route; BaseOf does the mapping.
enum class Server { Main, Game, Tournament, Auxiliary, Payment };

// The path views a string literal, so a route can be a compile-time constant and owns nothing.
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

// A base written with a closing slash must not double the slash that every path starts with.
std::string WithoutClosingSlash(std::string base) {
  // Only one slash goes: "host/" becomes "host", and an empty base stays empty. The accessors
  // still return the base as configured, because this works on a copy.
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// Returns a reference into the given object. The constructor calls this on itself, which works
// because the base strings are initialised before its body runs.
const std::string& BaseOf(const ServerAddresses& addresses, Server server) {
  switch (server) {
    case Server::Game:
      return addresses.SOCKET_BASE_URL();
    case Server::Tournament:
      return addresses.TOURNAMENT_BASE_URL();
    case Server::Auxiliary:
      return addresses.AUXILIARY_BASE_URL();
    case Server::Payment:
      return addresses.PAYMENT_BASE_URL();
    // Main takes the return after the switch, so a server added without a case would silently get
    // the main base too.
    case Server::Main:
      break;
  }
  return addresses.BASE_URL();
}

}  // namespace

// The texts are copied into members, so the configuration is not needed once construction ends.
ServerAddresses::ServerAddresses(const AppConfig& config)
    : baseUrl(config.GetString("urls.BASE_URL")),
      baseUrl1(config.GetString("urls.BASE_URL1")),
      socketBaseUrl(config.GetString("urls.SOCKET_BASE_URL")),
      tournamentBaseUrl(config.GetString("urls.TOURNAMENT_BASE_URL")),
      auxiliaryBaseUrl(config.GetString("urls.AUXILIARY_BASE_URL")),
      baseUrlImg(config.GetString("urls.BASE_URL_img")),
      paymentBaseUrl(config.GetString("urls.PAYMENT_BASE_URL")),
      paytmPaymentUrl(config.GetString("urls.PAYTM_PAYMENT_URL")),
      gamePortalUrl(config.GetString("urls.GAME_PORTAL_URL")),
      privacyPolicyUrl(config.GetString("urls.PRIVACY_POLICY_URL")),
      termsAndConditionsUrl(config.GetString("urls.TERMS_AND_CONDITIONS_URL")) {
  // Pairs each route with the element of the same index, so moving a row of ROUTES moves its
  // address to another RequestType. A Payment route "/Withdraw/addWithdrawAmount" on base "host"
  // becomes "host/Withdraw/addWithdrawAmount".
  for (std::size_t i = 0; i < ROUTES.size(); ++i)
    gameUrls[i] = WithoutClosingSlash(BaseOf(*this, ROUTES[i].server)) + std::string(ROUTES[i].path);
}

// Reads the settings at the time of the call and returns a separate object, so settings provided
// later need a new call.
ServerAddresses ServerAddresses::Of(const ServiceRegistry& services) {
  if (const AppConfig* config = services.Find<AppConfig>()) return ServerAddresses(*config);
  // Without settings every address is a bare path, which the HTTP client refuses with an error.
  spdlog::error("server addresses asked for without settings");
  // The temporary configuration lives until the constructor has copied what it needs.
  return ServerAddresses(AppConfig());
}

}  // namespace ludo
