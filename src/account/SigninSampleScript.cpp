/*
 * Generates guest identities and hands them to the open registration screen, and passes
 * configuration, sign-out and disconnect calls to a Google sign-in service. The object publishes
 * itself in the world's services on Awake, where Instance finds it again, and withdraws on
 * destruction. Both identity paths end in OnSocialLoginCompleted and do nothing more than log when
 * no registration screen is open. The steps that add a status text share one short rolling log.
 */
#include "account/SigninSampleScript.h"

#include <charconv>
#include <spdlog/spdlog.h>

#include "contracts/RegistrationFlow.h"
#include "host/AppConfig.h"
#include "runtime/Node.h"
#include "runtime/World.h"

namespace ludo {

SigninSampleScript* SigninSampleScript::instance = nullptr;

namespace {

constexpr const char* WEB_CLIENT_ID_SETTING = "signIn.googleWebClientId";
constexpr const char* MAIL_DOMAIN_SETTING = "signIn.mailDomain";

// Gives the shortest text that reads back as the same float. Large values come out with an
// exponent, so 1.5e12 becomes "1.5e+12" and not a plain row of digits.
std::string GeneralFloatText(float value) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace

// The service lookup, not the static pointer, decides whether an object exists. Awake's
// registration is therefore what keeps a later call from adding a second child.
SigninSampleScript& SigninSampleScript::Instance(World& world) {
  if (SigninSampleScript* existing = world.Services().Find<SigninSampleScript>()) return *existing;
  return world.PersistentRoot().AddChild("SigninSampleScript").Add<SigninSampleScript>();
}

void SigninSampleScript::Awake() {
  instance = this;
  Services().Provide<SigninSampleScript>(*this);
  const AppConfig* config = GetWorld().Services().Find<AppConfig>();
  webClientId = config ? config->GetString(WEB_CLIENT_ID_SETTING) : "";
  configuration = GoogleSignInConfiguration{webClientId, true, false};
}

void SigninSampleScript::OnDestroy() {
  Services().Withdraw<SigninSampleScript>(*this);
  // Cleared only when it still points here, so destroying an older object does not wipe the
  // pointer to a newer one.
  if (instance == this) instance = nullptr;
}

// Looked up on each call, so a service provided to the world later takes over from the desktop
// one. A configuration set earlier on the desktop service is not carried across.
GoogleSignInService& SigninSampleScript::Service() {
  GoogleSignInService* provided = GetWorld().Services().Find<GoogleSignInService>();
  return provided ? *provided : desktopService;
}

// The standard distribution includes both ends, hence the minus one: RandomInt(100, 999) yields
// 100 to 998. The range must hold at least one value, so from has to be below toExclusive.
int SigninSampleScript::RandomInt(int from, int toExclusive) {
  return std::uniform_int_distribution<int>(from, toExclusive - 1)(random);
}

RegistrationFlow* SigninSampleScript::OpenRegistration() const {
  RegistrationFlow* registration = Services().Find<RegistrationFlow>();
  if (!registration)
    spdlog::error("Null Reference exception found Registration maneger instance is null in Facebookhandller");
  return registration;
}

void SigninSampleScript::OnSignIn_guest() { OnAuthenticationFinished_guest(); }

// The generated id, "Guest" and seven to nine digits, also serves as the e-mail. The shown name is
// drawn separately with three digits, so its number differs from the id's.
void SigninSampleScript::OnAuthenticationFinished_guest() {
  const std::string userId = "Guest" + std::to_string(RandomInt(1000000, 999999999));
  const std::string name = "Guest" + std::to_string(RandomInt(100, 999));
  OnGoogleSignInSuccess_guest(userId, name, userId);
}

void SigninSampleScript::OnGoogleSignInSuccess_guest(const std::string& user_id, const std::string& name,
                                                     const std::string& email) {
  AddStatusText("Welcome: " + name + "!  userid: " + user_id);
  // The welcome line is logged before this test, so it appears even when no screen takes the
  // identity. The last field is false here and true for the identity made in
  // OnGoogleSignInSuccess.
  if (RegistrationFlow* registration = OpenRegistration())
    registration->OnSocialLoginCompleted(SocialRegistrationDTO{user_id, name, email, "", false});
}

void SigninSampleScript::OnAuthenticationFinished() { OnGoogleSignInSuccess(); }

void SigninSampleScript::OnGoogleSignInSuccess() {
  RegistrationFlow* registration = OpenRegistration();
  if (!registration) return;
  const AppConfig* config = GetWorld().Services().Find<AppConfig>();
  const std::string mailDomain = config ? config->GetString(MAIL_DOMAIN_SETTING) : "";
  // An address on no domain would become the account's e-mail; better no account at all.
  if (mailDomain.empty()) {
    spdlog::error("generated sign-in needs the setting {}", MAIL_DOMAIN_SETTING);
    return;
  }
  // The id passes through a float, so it carries only about seven significant digits despite the
  // wide range.
  const std::string userId = GeneralFloatText(std::uniform_real_distribution<float>(1e10f, 1e13f)(random));
  // Name and e-mail each draw their own number, so the two normally do not match.
  const std::string name = "Guest" + std::to_string(RandomInt(1234567, 99999999));
  const std::string email = "Guest" + std::to_string(RandomInt(1234567, 99999999)) + "@" + mailDomain;
  registration->OnSocialLoginCompleted(SocialRegistrationDTO{userId, name, email, "", true});
}

void SigninSampleScript::OnSignIn() {
  Service().SetConfiguration(GoogleSignInConfiguration{configuration.webClientId, true, false});
  AddStatusText("Calling SignIn");
}

void SigninSampleScript::OnSignInSilently() {
  Service().SetConfiguration(GoogleSignInConfiguration{configuration.webClientId, true, false});
  AddStatusText("Calling SignIn Silently");
}

void SigninSampleScript::OnGamesSignIn() {
  Service().SetConfiguration(GoogleSignInConfiguration{configuration.webClientId, false, true});
  AddStatusText("Calling Games SignIn");
}

void SigninSampleScript::OnSignOut() {
  AddStatusText("Calling SignOut");
  Service().SignOut();
}

void SigninSampleScript::OnDisconnect() {
  AddStatusText("Calling Disconnect");
  Service().Disconnect();
}

// Drops the oldest line before adding one, so the sixth text pushes out the first. The whole
// window is logged on each call, which repeats earlier lines in the log.
void SigninSampleScript::AddStatusText(const std::string& text) {
  if (messages.size() >= MAX_STATUS_LINES) messages.pop_front();
  messages.push_back(text);
  std::string all;
  for (const std::string& line : messages) all += "\n" + line;
  spdlog::info("sign-in status:{}", all);
}

}  // namespace ludo
