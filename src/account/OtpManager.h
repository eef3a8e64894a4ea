#pragma once

#include <string>
#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"

namespace ludo {

class Button;
class Image;
class InputField;
class Text;

// The OTP sub-screen: a number pad that types into one box per digit (the boxes' count is the
// code's length), the prompt with the number the code went to, and the resend control, which
// stays unusable while its countdown runs. Named children: "Discription", "Boxes" (one text per
// digit), "Pad/0".."Pad/9", "Pad/Back", the input "Otp" that Submit reads, and "Resend" with its
// look "Resend/Text" and "Resend/Icon" and its countdown "Resend/Time".
class OtpManager : public Behaviour {
 public:
  static constexpr int RESEND_SECONDS = 60;
  static constexpr Color WAITING_COLOR{0, 0, 0, 1};
  static constexpr Color READY_COLOR{0, 1, 0, 1};

  void Awake() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  void OnClickOnNumber(const std::string& number);
  // Deletes the last digit.
  void OnClickOnBack();
  void SetOtp(const std::string& otp);
  // Restarts the countdown at RESEND_SECONDS with the resend control unusable.
  void resend_btn_click();
  // Opens the number change.
  void OnClickBak();

  Text* resend_time = nullptr;
  Text* resend_button_text = nullptr;
  Image* resend_button_image = nullptr;
  Button* resend_button = nullptr;
  std::string OTP;
  std::vector<Text*> OTPTexts;
  std::vector<Button*> numPadbuttons;
  InputField* numInput = nullptr;
  Text* Discription = nullptr;
  Button* BackButton = nullptr;
  bool start_resend_time = false;

 private:
  void StartCountdown();
  void CountdownStep();
  void SetResendLook(Color color, bool usable);
  CallId countdownCall = 0;
};

}  // namespace ludo
