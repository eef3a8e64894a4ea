/*
 * Runs the code entry screen: Awake binds the named children, wires the pad and starts the
 * countdown. Pad presses edit OTP, and SetOtp then mirrors it into the boxes and the input field.
 * The countdown keeps no number of its own: each step reads the seconds from the shown text and
 * writes back one less. Changing the format of that text therefore means changing CountdownText
 * and SecondsIn together.
 */
#include "account/OtpManager.h"

#include <charconv>
#include <spdlog/spdlog.h>

#include "account/RegistrationManager.h"
#include "runtime/Button.h"
#include "runtime/Image.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/ServiceRegistry.h"
#include "runtime/Text.h"

namespace ludo {

namespace {

constexpr int PAD_DIGITS = 10;

// Returns null, with a log line, when the child or its component is missing; callers check the
// result so that an incomplete screen still works in part.
template <typename T>
T* Widget(const Node& root, std::string_view path) {
  const Node* node = root.Find(path);
  T* widget = node ? node->Get<T>() : nullptr;
  if (!widget) spdlog::error("OTP screen has no '{}'", path);
  return widget;
}

std::string CountdownText(int seconds) { return "in " + std::to_string(seconds) + " s"; }

// The second blank-separated word of "in N s"; a text without a number ends the countdown.
int SecondsIn(const std::string& text) {
  // For "in 60 s" the first blank is at 2, the word starts at 3 and ends before 5, which gives 60.
  const std::size_t first = text.find(' ');
  if (first == std::string::npos) return 0;
  const std::size_t start = text.find_first_not_of(' ', first);
  if (start == std::string::npos) return 0;
  // Without a second blank find returns npos, the largest value, so min picks the end of the text.
  const std::size_t end = std::min(text.find(' ', start), text.size());
  int seconds = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, seconds);
  // The whole word must be a positive number: "6x", "0" and "-5" all give 0.
  return ec == std::errc() && ptr == text.data() + end && seconds > 0 ? seconds : 0;
}

}  // namespace

void OtpManager::Awake() {
  Node& root = GetNode();
  resend_button = Widget<Button>(root, "Resend");
  resend_button_image = Widget<Image>(root, "Resend/Icon");
  resend_button_text = Widget<Text>(root, "Resend/Text");
  resend_time = Widget<Text>(root, "Resend/Time");
  numInput = Widget<InputField>(root, "Otp");
  Discription = Widget<Text>(root, "Discription");
  BackButton = Widget<Button>(root, "Pad/Back");
  // The order of the children decides which digit a box shows, and the number of texts found
  // limits the length of the code.
  if (const Node* boxes = root.Find("Boxes")) {
    for (const auto& box : boxes->Children())
      if (Text* text = box->Get<Text>()) OTPTexts.push_back(text);
  }
  for (int digit = 0; digit < PAD_DIGITS; ++digit) {
    Button* pad = Widget<Button>(root, "Pad/" + std::to_string(digit));
    // A missing button is stored as null, so that the index in the list stays equal to the digit.
    numPadbuttons.push_back(pad);
    if (pad) Listen(pad->onClick, [this, digit] { OnClickOnNumber(std::to_string(digit)); });
  }
  if (BackButton) Listen(BackButton->onClick, [this] { OnClickOnBack(); });
  if (resend_button) Listen(resend_button->onClick, [this] { resend_btn_click(); });

  const RegistrationManager* registration = Services().Lookup<RegistrationManager>();
  const std::string mobile = registration && registration->playerPersonalDetails
                                 ? registration->playerPersonalDetails->mobileNo
                                 : std::string();
  if (Discription) Discription->text = "Please type verification code sent \n  to " + mobile;
  SetOtp(OTP);
  // The time text is not written here, so the first countdown starts from the number the screen
  // itself holds.
  SetResendLook(WAITING_COLOR, false);
  StartCountdown();
}

void OtpManager::OnClickOnNumber(const std::string& number) {
  // With all boxes full, or with no boxes at all, a press is ignored.
  if (OTP.size() >= OTPTexts.size()) return;
  OTP += number;
  SetOtp(OTP);
}

void OtpManager::OnClickOnBack() {
  if (OTP.empty()) return;
  OTP.pop_back();
  SetOtp(OTP);
}

void OtpManager::SetOtp(const std::string& otp) {
  // With "123" the first three boxes show 1, 2 and 3 and the others are emptied. The text given is
  // shown but not stored in OTP.
  for (std::size_t i = 0; i < OTPTexts.size(); ++i) OTPTexts[i]->text = i < otp.size() ? otp.substr(i, 1) : "";
  if (numInput) numInput->SetText(otp);
}

void OtpManager::resend_btn_click() {
  SetResendLook(WAITING_COLOR, false);
  // Must be written before the next step runs, since that step reads its number from here.
  if (resend_time) resend_time->text = CountdownText(RESEND_SECONDS);
  StartCountdown();
}

void OtpManager::OnClickBak() {
  if (RegistrationFlow* registration = Services().Lookup<RegistrationFlow>())
    registration->ShowScreen(RegistrationScreens::ChangeMobile);
}

void OtpManager::StartCountdown() {
  start_resend_time = true;
  // A restart must not leave the previous countdown ticking alongside.
  if (countdownCall) CancelInvoke(countdownCall);
  // The starting number stays up for a whole second, so a restart is seen showing 60.
  countdownCall = Invoke(1, [this] { CountdownStep(); });
}

void OtpManager::CountdownStep() {
  // This call has fired, so its id is dropped; 0 means that nothing is left to cancel.
  countdownCall = 0;
  if (!start_resend_time) return;
  const int seconds = resend_time ? SecondsIn(resend_time->text) : 0;
  if (seconds > 0) {
    // "in 1 s" becomes "in 0 s" and one more step follows, so a start at 60 takes 61 steps until
    // the control is usable.
    resend_time->text = CountdownText(seconds - 1);
    countdownCall = Invoke(1, [this] { CountdownStep(); });
    return;
  }
  start_resend_time = false;
  SetResendLook(READY_COLOR, true);
}

void OtpManager::SetResendLook(Color color, bool usable) {
  if (resend_button_text) resend_button_text->color = color;
  if (resend_button_image) resend_button_image->color = color;
  if (resend_button) resend_button->interactable = usable;
}

}  // namespace ludo
