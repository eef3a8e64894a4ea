#pragma once

#include <string>
#include <string_view>

#include "runtime/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/PointerHandler.h"

namespace ludo {

class Input;

// What an input field accepts. IntegerNumber: digits with an optional leading minus.
// Alphanumeric: ASCII letters and digits. Name: letters (any script), single spaces and
// apostrophes, each word capitalised.
enum class ContentType : std::uint8_t { Standard, IntegerNumber, Alphanumeric, Name };

// A one-line text entry. A tap focuses it; typed text goes through the content rules and the
// character limit (counted in characters, not bytes; 0 is no limit).
class InputField : public Behaviour, public PointerHandler {
 public:
  std::string placeholder;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  bool interactable = true;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  [[nodiscard]] const std::string& GetText() const { return text; }
  // Replaces the text, keeping only what the content rules and the limit accept.
  void SetText(std::string_view value);
  // Appends typed characters one by one, as a keyboard would.
  void Type(std::string_view utf8);
  void Backspace();
  [[nodiscard]] bool IsFocused() const;
  void Focus();

  void Configure(const TemplateProps& props) override;
  void OnPointerClick() override;
  [[nodiscard]] bool NeedsEveryFrame() const override { return false; }

  // Called by the world with the frame's keyboard input while the field has the focus.
  void ApplyInput(const Input& input);
  void OnFocusLost();

 private:
  bool Accepts(char32_t c, const std::u32string& before) const;
  std::string text;
};

}  // namespace ludo
