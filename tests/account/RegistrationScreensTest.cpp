/*
 * Drives the registration screens inside a running game whose HTTP layer is a fake: the tests type
 * into fields, tap nodes by path or press keys, let time pass, and then read the sub-screen shown,
 * the pop-up's text and the requests sent. Each test or table row builds its own
 * RegistrationFixture, so no typed text, request or record carries over to the next. An answer
 * belongs to a request path and is normally programmed before the step that sends the request. In
 * the tables an empty message means that no pop-up text is expected, and the form checks pair it
 * with exactly one request sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/OtpManager.h"
#include "account/RegistrationManager.h"
#include "app/GameParts.h"
#include "menu/MainMenuController.h"
#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Text.h"
#include "state/GlobalGameManager.h"
#include "support/TestApp.h"

namespace ludo {
namespace {

// Ends with a slash because Path appends the sub-screen's name directly to it.
constexpr const char* SUB_SCREENS = "MainMenu/Canvas/Layer1/Registration/Layer/";
constexpr const char* VALID_NUMBER = "9876543210";
// The mobile number equals VALID_NUMBER and the user id is 7. The closed-screen test looks for
// that id in the record to tell whether this answer was applied, so changing it here means
// changing it there.
constexpr const char* LOGIN_OK =
    R"({"status":1,"message":"Login successfully","result":{"userId":"7","name":"Asha","mobile":"9876543210"}})";

// The program started with nobody signed in, so it opens on the sign-in form; the server's
// answers are programmed per path before the taps that send them.
struct RegistrationFixture {
  // The four answers are programmed before StartGame, so a request sent while the game starts
  // already finds its reply. The menu pointer is fetched last, after three seconds of running, and
  // the helpers below use it without a null check.
  RegistrationFixture() {
    for (const char* path : {"/getMaintainance", "/getSettings", "/getGameVersion", "/getplayerProgress"})
      app.http.AnswerAfter(path, 0, 200, R"({"status":1,"success":1,"result":[]})");
    RegisterGameParts(app.registry, app.resources, app.templates);
    StartGame(app.world);
    app.RunFor(3);
    menu = app.Service<MainMenuController>();
  }

  // Path("Login", "Submit") gives "MainMenu/Canvas/Layer1/Registration/Layer/Login/Submit";
  // without a child the path ends at the sub-screen, with no trailing slash.
  static std::string Path(const std::string& subScreen, const std::string& child = {}) {
    return std::string(SUB_SCREENS) + subScreen + (child.empty() ? "" : "/" + child);
  }
  // Taps and lets the button lock run out and any sub-screen change finish.
  bool TapAndWait(const std::string& path) {
    // The result is Tap's own, taken before the wait; it says nothing about what the following
    // second brought.
    const bool tapped = app.Tap(path);
    app.RunFor(1);
    return tapped;
  }
  // Needs the registration screen to be open, since the service pointer is used unchecked. The
  // test that closes the screen finds a null service and therefore asks for the service itself.
  [[nodiscard]] RegistrationScreens Current() const { return app.Service<RegistrationManager>()->CurrentScreen(); }
  // Asks whether the pop-up is active before reading it, so text left in a closed pop-up is not
  // reported. No pop-up, no Desc node and no Text on it all give the empty string.
  [[nodiscard]] std::string Message() const {
    Node* root = menu->IsScreenActive(MainMenuScreens::Message) ? menu->GetScreen(MainMenuScreens::Message) : nullptr;
    Node* desc = root ? root->FindDeep("Desc") : nullptr;
    return desc && desc->Get<Text>() ? desc->Get<Text>()->text : "";
  }
  [[nodiscard]] std::string TextAt(const std::string& path) const {
    Node* node = app.Find(path);
    return node && node->Get<Text>() ? node->Get<Text>()->text : "<none>";
  }
  // Counts since the game started, not since the last call. Matching the end of the address leaves
  // the host out, and the leading slash together with the letter case keeps "/resendOtp" from
  // counting as "/sendotp".
  [[nodiscard]] std::size_t Requests(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : app.http.Requests()) count += request.url.ends_with(path) ? 1 : 0;
    return count;
  }
  // Signs in by number; the server's login answer leads to the OTP screen.
  void ReachOtpScreen() {
    // Both answers are set before the tap, because the caller gets no chance to step in between
    // the sign-in and the sending of the code. Nothing is asserted here; a test that depends on
    // the OTP screen checks Current itself.
    app.http.AnswerAfter("/login", 0, 200, LOGIN_OK);
    app.http.AnswerAfter("/sendotp", 0, 200, R"({"success":1})");
    app.Type(Path("Login", "Bg/Mobile"), VALID_NUMBER);
    TapAndWait(Path("Login", "Submit"));
  }

  TestApp app;
  MainMenuController* menu = nullptr;
};

// The registration screen closed while its sign-in is on the way: the answer, when it comes, is
// the screen's and reaches nobody (under AddressSanitizer a delivery would touch freed memory).
TEST(RegistrationRequests, AnAnswerAfterTheScreenClosedChangesNothing) {
  RegistrationFixture f;
  f.app.Type(RegistrationFixture::Path("Login", "Bg/Mobile"), VALID_NUMBER);
  // No answer is programmed for "/login", so the request is still open when the next step closes
  // the screen. The count is checked first, as otherwise the later checks would also pass with
  // nothing sent.
  f.app.Tap(RegistrationFixture::Path("Login", "Submit"));
  ASSERT_EQ(f.Requests("/login"), 1u);
  f.menu->ShowScreen(MainMenuScreens::MainMenu);
  f.app.RunFor(1);
  ASSERT_EQ(f.app.Service<RegistrationManager>(), nullptr);
  // The loop keeps the last match, and its id is what lets the test answer this one request by
  // hand.
  const FakeHttpRequest* login = nullptr;
  for (const FakeHttpRequest& request : f.app.http.Requests())
    if (request.url.ends_with("/login")) login = &request;
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->state, FakeHttpRequest::State::Cancelled) << "the transfer stops with the screen";
  // Delivers a good sign-in to the cancelled request. Had it been handled, the code would have
  // been asked for through "/sendotp" or the record would now hold user id 7; the two checks below
  // rule out both.
  f.app.http.Respond(login->id, 200, LOGIN_OK);
  f.app.RunFor(1);
  EXPECT_EQ(f.Requests("/sendotp"), 0u);
  EXPECT_NE(f.app.Service<GlobalGameManager>()->playerPersonalDetails.userId, "7");
}

TEST(RegistrationChecks, SignUpFormRefusesBadFieldsTermsFirst) {
  struct Case {
    const char* name;
    const char* mobile;
    bool untickTerms;
    const char* message;  // empty: the sign-up is sent
  };
  // Most rows spoil one field of a valid form: a space or a digit in the name, nine or eleven
  // digits in the number. "+919876543" is ten characters long and still refused, so length alone
  // does not decide. The last row has a bad name, a bad number and unticked terms at once, and the
  // terms message wins.
  const Case cases[] = {
      {"Asha", VALID_NUMBER, false, ""},
      {"Asha Rao", VALID_NUMBER, false, "Please enter user name"},
      {"Asha2", VALID_NUMBER, false, "Please enter user name"},
      {"", VALID_NUMBER, false, "Please enter user name"},
      {"Asha", "987654321", false, "Mobile no should be atleast of 10 numbers"},
      {"Asha", "98765432101", false, "Mobile no should be atleast of 10 numbers"},
      {"Asha", "98765 43210", false, "Mobile no should be atleast of 10 numbers"},
      {"Asha", "+919876543", false, "Mobile no should be atleast of 10 numbers"},
      {"Asha 2", "123", true, "Please accept Terms and Conditions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.mobile);
    RegistrationFixture f;
    // The refusal carries an empty message so that the accepted row, whose request does go out,
    // still ends without pop-up text.
    f.app.http.AnswerAfter("/signUp", 0, 200, R"({"success":0,"message":""})");
    ASSERT_TRUE(f.TapAndWait(RegistrationFixture::Path("Login", "Register")));
    ASSERT_EQ(f.Current(), RegistrationScreens::Registration);
    f.app.Type(RegistrationFixture::Path("Registration", "Bg/Name"), c.name);
    f.app.Type(RegistrationFixture::Path("Registration", "Bg/Mobile"), c.mobile);
    // The terms start out ticked, so one tap is enough to untick them.
    if (c.untickTerms) f.TapAndWait(RegistrationFixture::Path("Registration", "or/Terms"));
    f.TapAndWait(RegistrationFixture::Path("Registration", "Submit"));
    EXPECT_EQ(f.Message(), c.message);
    EXPECT_EQ(f.Requests("/signUp"), std::string(c.message).empty() ? 1u : 0u);
  }
}

TEST(RegistrationChecks, SignInFormRefusesBadNumbersAndUntickedTerms) {
  struct Case {
    const char* mobile;
    int termsTaps;  // two taps tick the terms again
    const char* message;
  };
  // The row with "123" and one tap fails both checks and gets the terms message, so the terms are
  // looked at before the number. Two taps bring the form back to its starting state, and the
  // sign-in goes out.
  const Case cases[] = {
      {VALID_NUMBER, 0, ""},
      {"987654321", 0, "Please enter correct mobile no"},
      {"+919876543", 0, "Please enter correct mobile no"},
      {"123", 1, "Please accept Terms and Conditions"},
      {VALID_NUMBER, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mobile) + " taps " + std::to_string(c.termsTaps));
    RegistrationFixture f;
    f.app.Type(RegistrationFixture::Path("Login", "Bg/Mobile"), c.mobile);
    for (int tap = 0; tap < c.termsTaps; ++tap) f.TapAndWait(RegistrationFixture::Path("Login", "or/Termsl"));
    Node* mark = f.app.Find(RegistrationFixture::Path("Login", "or/Termsl/ti"));
    ASSERT_NE(mark, nullptr);
    // The mark node is active while the terms are not accepted: hidden after zero or two taps,
    // shown after one.
    EXPECT_EQ(mark->ActiveSelf(), c.termsTaps % 2 == 1);
    f.TapAndWait(RegistrationFixture::Path("Login", "Submit"));
    EXPECT_EQ(f.Message(), c.message);
    EXPECT_EQ(f.Requests("/login"), std::string(c.message).empty() ? 1u : 0u);
  }
}

TEST(OtpKeypad, TypesNoMoreDigitsThanBoxesAndDeletesDownToEmpty) {
  RegistrationFixture f;
  f.ReachOtpScreen();
  ASSERT_EQ(f.Current(), RegistrationScreens::OTP_Verification);
  EXPECT_EQ(f.TextAt(RegistrationFixture::Path("OTP_Verification", "Discription")),
            "Please type verification code sent \n  to 9876543210");
  // Deleting with nothing typed changes nothing.
  f.app.Tap(RegistrationFixture::Path("OTP_Verification", "Pad/Back"));
  // Five digits for four boxes: the fifth is dropped and does not push the first one out, so the
  // boxes read "1234" and not "2345".
  for (const char* digit : {"1", "2", "3", "4", "5"})
    f.app.Tap(RegistrationFixture::Path("OTP_Verification", std::string("Pad/") + digit));
  std::string boxes;
  for (int box = 0; box < 4; ++box)
    boxes += f.TextAt(RegistrationFixture::Path("OTP_Verification", "Boxes/" + std::to_string(box)));
  EXPECT_EQ(boxes, "1234");
  // One deletion more than there are digits, so the last tap meets an empty code again, this time
  // after typing.
  for (int i = 0; i < 5; ++i) f.app.Tap(RegistrationFixture::Path("OTP_Verification", "Pad/Back"));
  EXPECT_EQ(f.TextAt(RegistrationFixture::Path("OTP_Verification", "Boxes/0")), "");
  f.app.RunFor(1);
  f.TapAndWait(RegistrationFixture::Path("OTP_Verification", "Submit"));
  // An empty code is refused on the device, which is why no "/OtpVerify" request may be counted.
  EXPECT_EQ(f.Message(), "Please enter valid OTP");
  EXPECT_EQ(f.Requests("/OtpVerify"), 0u);
}

TEST(OtpKeypad, SubmitSendsTheTypedCodeForTheRecordsNumber) {
  RegistrationFixture f;
  f.ReachOtpScreen();
  for (const char* digit : {"4", "0", "7", "1"})
    f.app.Tap(RegistrationFixture::Path("OTP_Verification", std::string("Pad/") + digit));
  f.app.RunFor(1);
  f.TapAndWait(RegistrationFixture::Path("OTP_Verification", "Submit"));
  ASSERT_EQ(f.Requests("/OtpVerify"), 1u);
  // Reads the last request, so this holds only while nothing else is sent after the submit. The
  // quotes in the searched text matter: number and code travel as JSON strings, which would keep a
  // leading zero.
  const std::string body = f.app.http.Requests().back().body;
  EXPECT_NE(body.find(R"("mobile":"9876543210")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("otp":"4071")"), std::string::npos) << body;
}

// Runs a frame right after queuing, so the key has been handled when the function returns; effects
// that take longer still need a RunFor.
void PressKey(TestApp& app, Key key) {
  app.world.GetInput().QueueKeyDown(key);
  app.RunFrame();
}

// Each character as its key: digits and letters alike, as a keyboard sends them.
void TypeKeys(TestApp& app, const std::string& text) {
  // All keys are queued before the single frame, so a whole text arrives in one frame and its
  // order has to be kept by whoever reads the input.
  for (const char c : text) app.world.GetInput().QueueKeyDown(CharKey(c));
  app.RunFrame();
}

TEST(RegistrationKeys, EnterSubmitsTheFormShownAndTypedDigitsReachTheOtpPad) {
  RegistrationFixture f;
  f.app.http.AnswerAfter("/login", 0, 200, LOGIN_OK);
  f.app.http.AnswerAfter("/sendotp", 0, 200, R"({"success":1})");
  f.app.Type(RegistrationFixture::Path("Login", "Bg/Mobile"), VALID_NUMBER);
  PressKey(f.app, Key::Enter);
  f.app.RunFor(1);
  EXPECT_EQ(f.Requests("/login"), 1u) << "Enter in the number field signs in";
  ASSERT_EQ(f.Current(), RegistrationScreens::OTP_Verification);

  // Traced: "12a3" leaves 123 because the letter is ignored, Backspace makes it 12, and of "7890"
  // the 7 and 8 fill the last two boxes while 9 and 0 are dropped.
  TypeKeys(f.app, "12a3");
  PressKey(f.app, Key::Backspace);
  TypeKeys(f.app, "7890");
  std::string boxes;
  for (int box = 0; box < 4; ++box)
    boxes += f.TextAt(RegistrationFixture::Path("OTP_Verification", "Boxes/" + std::to_string(box)));
  EXPECT_EQ(boxes, "1278") << "digits only, Backspace deletes, no more than the boxes";
  f.app.RunFor(1);
  PressKey(f.app, Key::Enter);
  f.app.RunFor(1);
  ASSERT_EQ(f.Requests("/OtpVerify"), 1u);
  EXPECT_NE(f.app.http.Requests().back().body.find(R"("otp":"1278")"), std::string::npos);
}

TEST(RegistrationKeys, KeysDoNothingUnderAMessage) {
  RegistrationFixture f;
  PressKey(f.app, Key::Enter);
  f.app.RunFor(1);
  ASSERT_EQ(f.Message(), "Please enter correct mobile no") << "Enter on an empty form submits it";
  // Puts a valid number straight into the field beneath the pop-up. With the field still empty,
  // the second Enter would send nothing anyway, and the check below would not show that the pop-up
  // holds the keys back.
  f.app.Find(RegistrationFixture::Path("Login", "Bg/Mobile"))->Get<InputField>()->SetText(VALID_NUMBER);
  PressKey(f.app, Key::Enter);
  f.app.RunFor(1);
  EXPECT_EQ(f.Requests("/login"), 0u) << "the message is on top, not the form";
}

TEST(OtpCountdown, ReachesZeroThenResendRestartsAtSixty) {
  RegistrationFixture f;
  f.ReachOtpScreen();
  const std::string resend = RegistrationFixture::Path("OTP_Verification", "Resend");
  auto* button = f.app.Find(resend)->Get<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable);
  // While it runs, a tap on the resend control neither sends nor restarts.
  f.app.Tap(resend);
  f.app.RunFor(1);
  EXPECT_EQ(f.Requests("/resendOtp"), 0u);
  // With the second inside ReachOtpScreen and the one after the tap, about 37 seconds have passed.
  // The first countdown is over by then, so it is shorter than the one that a resend starts.
  f.app.RunFor(35);
  EXPECT_EQ(f.TextAt(resend + "/Time"), "in 0 s");
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(f.app.Find(resend + "/Text")->Get<Text>()->color, OtpManager::READY_COLOR);

  f.app.http.AnswerAfter("/resendOtp", 0, 200,
                         R"({"success":1,"message":"OTP is sent on your mobile number, Please verify OTP"})");
  ASSERT_TRUE(f.app.Tap(resend));
  // Read straight after the tap, before the test lets further time pass: the countdown restarts
  // with the tap and does not wait for the server's confirmation.
  EXPECT_EQ(f.TextAt(resend + "/Time"), "in 60 s");
  EXPECT_FALSE(button->interactable);
  f.app.RunFor(2);
  EXPECT_EQ(f.Requests("/resendOtp"), 1u);
  EXPECT_EQ(f.Message(), "OTP is sent on your mobile number, Please verify OTP");
  EXPECT_EQ(f.TextAt(resend + "/Time"), "in 58 s");
  // "in 0 s" shows for a second before the control turns usable.
  f.app.RunFor(58.5);
  // 2 + 58.5 seconds after the tap the text has reached 0 but the button is still locked; one more
  // second, 61.5 in all, frees it.
  EXPECT_EQ(f.TextAt(resend + "/Time"), "in 0 s");
  EXPECT_FALSE(button->interactable);
  f.app.RunFor(1);
  EXPECT_TRUE(button->interactable);
}

// Selects the steps that lead to the request a table row is about. Drive turns the value into
// taps, and the refusal test also uses it to see whether a sign-in answer must be programmed
// first.
enum class Flow { SignUp, SignIn, Otp, Forgot, DeviceMove };

// Drives one flow up to the request the refusal answers; the answer is already programmed.
void Drive(RegistrationFixture& f, Flow flow) {
  using P = RegistrationFixture;
  // Every branch starts from the sign-in form of a fresh fixture and ends with the tap that sends
  // the request, followed by TapAndWait's second.
  switch (flow) {
    case Flow::SignUp:
      f.TapAndWait(P::Path("Login", "Register"));
      f.app.Type(P::Path("Registration", "Bg/Name"), "Asha");
      f.app.Type(P::Path("Registration", "Bg/Mobile"), VALID_NUMBER);
      f.TapAndWait(P::Path("Registration", "Submit"));
      break;
    case Flow::SignIn:
      f.app.Type(P::Path("Login", "Bg/Mobile"), VALID_NUMBER);
      f.TapAndWait(P::Path("Login", "Submit"));
      break;
    case Flow::Otp:
      f.ReachOtpScreen();
      // A single digit is enough for the code to be sent; the pop-up text expected for this flow
      // then comes from the server's answer, not from the check on the device.
      f.app.Tap(P::Path("OTP_Verification", "Pad/1"));
      f.TapAndWait(P::Path("OTP_Verification", "Submit"));
      break;
    case Flow::Forgot:
      f.TapAndWait(P::Path("Login", "ForgotPassword"));
      // The field is called Emailid, but this flow fills it with the mobile number.
      f.app.Type(P::Path("ForgotPassword", "Emailid"), VALID_NUMBER);
      f.TapAndWait(P::Path("ForgotPassword", "Submit"));
      break;
    // Takes two requests: the sign-in has to be refused for its device id first, and "Yes" in the
    // resulting pop-up sends "/updateDevice".
    case Flow::DeviceMove: {
      f.app.Type(P::Path("Login", "Bg/Mobile"), VALID_NUMBER);
      f.TapAndWait(P::Path("Login", "Submit"));
      Node* message = f.menu->GetScreen(MainMenuScreens::Message);
      Node* yes = message ? message->FindDeep("Yes") : nullptr;
      // A failed assertion leaves Drive only, which gtest allows because the function returns
      // void; the calling test carries on with its own checks.
      ASSERT_NE(yes, nullptr);
      f.TapAndWait(yes->Path());
      break;
    }
  }
}

TEST(RegistrationAnswers, EachRefusalReachesTheUserAsItsOwnMessage) {
  struct Case {
    Flow flow;
    const char* path;
    const char* answer;
    const char* message;  // the pop-up's text; empty: none
    const char* toast;    // empty: none
    RegistrationScreens shownAfter;
  };
  // The sign-up rows for an existing account give the reason under message or response, and both
  // lead to the sign-in form with a toast and no pop-up. What counts as success differs by
  // request: "/login" treats the text "1" as a refusal and shows the answer's reason, while
  // "/forgotPassword" accepts it. A sign-in success is also turned down when its user id is empty
  // or its main wallet is negative.
  const Case cases[] = {
      {Flow::SignUp, "/signUp", R"({"success":0,"message":"Mobile already exist"})", "",
       "Mobile number is already exist, Login to Continue", RegistrationScreens::Login},
      {Flow::SignUp, "/signUp", R"({"success":0,"response":"Email already exist"})", "",
       "Email Id is already exist, Login to Continue", RegistrationScreens::Login},
      {Flow::SignUp, "/signUp", R"({"success":0,"message":"Socialid already exits"})", "",
       "Account already exist, Login to Continue", RegistrationScreens::Login},
      {Flow::SignUp, "/signUp", R"({"success":0,"message":"User is blocked by admin"})",
       "User is blocked by admin Please contact us to unblock your account", "", RegistrationScreens::Registration},
      {Flow::SignUp, "/signUp", R"({"success":1,"message":"Welcome back","result":{"userId":"7"}})", "Welcome back",
       "", RegistrationScreens::Registration},
      // A success that cannot fill the user record is an error, never a sign-in with an empty id.
      {Flow::SignUp, "/signUp", R"({"success":1,"message":"Welcome back"})", "Something went wrong", "",
       RegistrationScreens::Registration},
      {Flow::SignIn, "/login", R"({"status":1,"message":"Login successfully"})", "Something went wrong", "",
       RegistrationScreens::Login},
      {Flow::SignIn, "/login", R"({"status":1,"result":{"userId":"","mainWallet":"20.00"}})", "Something went wrong",
       "", RegistrationScreens::Login},
      {Flow::SignIn, "/login", R"({"status":1,"result":{"userId":"7","mainWallet":"-20.00"}})",
       "Something went wrong", "", RegistrationScreens::Login},
      {Flow::DeviceMove, "/updateDevice", R"({"message":"Device Id updated successfully"})",
       "Something went wrong on server", "", RegistrationScreens::Login},
      // A refusal without a reason still says that signing in did not work.
      {Flow::SignIn, "/login", R"({"status":0,"message":""})", "Sign-in failed. Please try again.", "",
       RegistrationScreens::Login},
      {Flow::SignIn, "/login", R"({"status":0})", "Sign-in failed. Please try again.", "", RegistrationScreens::Login},
      {Flow::SignIn, "/login", R"({"status":0,"message":"Device Id not matched"})",
       "This account is already used on another device do you want to close other device session and continue with "
       "this device?",
       "", RegistrationScreens::Login},
      {Flow::SignIn, "/login", R"({"status":0,"message":"User Not Verified"})", "", "",
       RegistrationScreens::OTP_Verification},
      {Flow::SignIn, "/login", R"({"status":0,"message":"User is blocked by admin"})",
       "User is blocked by admin Please contact us to unblock your account", "", RegistrationScreens::Login},
      // Only the number 1 is a success.
      {Flow::SignIn, "/login", R"({"status":"1","message":"Data not found"})", "Data not found", "",
       RegistrationScreens::Login},
      {Flow::SignIn, "/login", "not json", "Something went wrong", "", RegistrationScreens::Login},
      {Flow::Otp, "/OtpVerify", R"({"message":"Invalid OTP"})", "Invalid OTP", "",
       RegistrationScreens::OTP_Verification},
      {Flow::Forgot, "/forgotPassword", R"({"success":"1"})", "Password is sent on your mobile number.", "",
       RegistrationScreens::Login},
      {Flow::Forgot, "/forgotPassword", R"({"success":0,"message":"Invalid User"})", "Invalid User", "",
       RegistrationScreens::ForgotPassword},
      {Flow::DeviceMove, "/updateDevice", R"({"status":0})", "Something went wrong on server", "",
       RegistrationScreens::Login},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.answer);
    RegistrationFixture f;
    // The device-move rows describe only the answer to "/updateDevice", so the sign-in refusal
    // that opens the question is added here, before Drive submits the form.
    if (c.flow == Flow::DeviceMove)
      f.app.http.AnswerAfter("/login", 0, 200, R"({"status":0,"message":"Device Id not matched"})");
    f.app.http.AnswerAfter(c.path, 0, 200, c.answer);
    Drive(f, c.flow);
    f.app.RunFor(1);
    EXPECT_EQ(f.Message(), c.message);
    if (*c.toast) {
      EXPECT_TRUE(f.app.recorder.Contains(std::string("toast: ") + c.toast));
    }
    EXPECT_EQ(f.Current(), c.shownAfter);
    // Holds for every row: whatever the answer was, the loading screen must not stay open over the
    // form or the message.
    EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::LoadingScreen));
  }
}

TEST(RegistrationAnswers, TransportFailureShowsThePipelinesTextAndClosesTheLoadingScreen) {
  RegistrationFixture f;
  // The failure carries the transfer's raw text, with host and port. The user must see the general
  // "Server not reachable" in its place.
  f.app.http.FailAfter("/login", 0, "Failed to connect to 127.0.0.1 port 3001 after 15 ms: Couldn't connect to server");
  Drive(f, Flow::SignIn);
  // Waits for the pop-up itself, for at most 30 seconds, so the test does not depend on how long
  // the request pipeline takes to give up.
  ASSERT_TRUE(f.app.RunUntil([&] { return !f.Message().empty(); }, 30));
  EXPECT_EQ(f.Message(), "Server not reachable");
  EXPECT_FALSE(f.menu->IsScreenActive(MainMenuScreens::LoadingScreen));
}

TEST(RegistrationBack, BackButtonAndBackKeyLeadToTheSignInForm) {
  struct Case {
    const char* name;
    RegistrationScreens screen;
    RegistrationScreens after;
  };
  // The sign-up and sign-in forms stay where they are on back; the other four sub-screens return
  // to sign-in. The name is the node's name in the path of the Back button, so it has to match the
  // scene and not just the enum.
  const Case cases[] = {
      {"Registration", RegistrationScreens::Registration, RegistrationScreens::Registration},
      {"Login", RegistrationScreens::Login, RegistrationScreens::Login},
      {"OTP_Verification", RegistrationScreens::OTP_Verification, RegistrationScreens::Login},
      {"ChangeMobile", RegistrationScreens::ChangeMobile, RegistrationScreens::Login},
      {"ForgotPassword", RegistrationScreens::ForgotPassword, RegistrationScreens::Login},
      {"EnterMobileScreen", RegistrationScreens::EnterMobileScreen, RegistrationScreens::Login},
  };
  for (const bool byKey : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (byKey ? " (key)" : " (button)"));
      RegistrationFixture f;
      if (c.screen == RegistrationScreens::EnterMobileScreen) {
        // The OTP screen asked for with no number on record asks for the number first.
        f.app.Service<GlobalGameManager>()->playerPersonalDetails.mobileNo.clear();
        f.app.Service<RegistrationManager>()->ShowScreen(RegistrationScreens::OTP_Verification);
      } else {
        // The number must be on record before ShowScreen, or the OTP row would be sent to the
        // number form and fail the check on the starting screen.
        f.app.Service<GlobalGameManager>()->playerPersonalDetails.mobileNo = VALID_NUMBER;
        f.app.Service<RegistrationManager>()->ShowScreen(c.screen);
      }
      f.app.RunFor(1);
      ASSERT_EQ(f.Current(), c.screen);
      if (byKey) {
        f.app.PressBack();
      } else {
        ASSERT_TRUE(f.app.Tap(RegistrationFixture::Path(c.name, "Back")));
      }
      f.app.RunFor(1);
      EXPECT_EQ(f.Current(), c.after);
      // Back moves between sub-screens only; the registration screen around them stays open, even
      // when the sub-screen does not change.
      EXPECT_TRUE(f.menu->IsScreenActive(MainMenuScreens::Registration));
    }
  }
}

TEST(RegistrationScreensFlow, MissingNumberIsAskedForThenTheOtpScreenOpens) {
  RegistrationFixture f;
  f.app.Service<GlobalGameManager>()->playerPersonalDetails.mobileNo.clear();
  f.app.Service<RegistrationManager>()->ShowScreen(RegistrationScreens::OTP_Verification);
  f.app.RunFor(1);
  ASSERT_EQ(f.Current(), RegistrationScreens::EnterMobileScreen);
  f.app.Type(RegistrationFixture::Path("EnterMobileScreen", "Mobile"), "12345");
  f.TapAndWait(RegistrationFixture::Path("EnterMobileScreen", "Submit"));
  EXPECT_EQ(f.Message(), "Please enter correct mobile number.");
  // The refusal's pop-up lies over the form, so it is closed through its own Ok button before the
  // form is used again.
  Node* ok = f.menu->GetScreen(MainMenuScreens::Message)->FindDeep("Ok");
  ASSERT_TRUE(f.TapAndWait(ok->Path()));
  // The user clears the wrong number before typing the right one.
  f.app.Find(RegistrationFixture::Path("EnterMobileScreen", "Mobile"))->Get<InputField>()->SetText("");
  ASSERT_TRUE(f.app.Type(RegistrationFixture::Path("EnterMobileScreen", "Mobile"), VALID_NUMBER));
  ASSERT_TRUE(f.TapAndWait(RegistrationFixture::Path("EnterMobileScreen", "Submit")));
  EXPECT_EQ(f.Current(), RegistrationScreens::OTP_Verification);
  // The number has to be in the record and not just in the field: asking for the OTP screen
  // without one leads back to this form, as the first half of the test shows.
  EXPECT_EQ(f.app.Service<GlobalGameManager>()->playerPersonalDetails.mobileNo, VALID_NUMBER);
}

}  // namespace
}  // namespace ludo
