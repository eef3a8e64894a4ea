/*
 * Filters typed or assigned text down to what a field may hold and reports each change. Typing and
 * assignment both end in SetText, which rebuilds the whole string one character at a time, while
 * Backspace cuts the stored text directly. The focus is held by the world: Focus asks for it,
 * ApplyInput feeds in a frame's keyboard input and gives the focus up on Enter, and OnFocusLost
 * sends out the final text.
 */
#include "runtime/InputField.h"

#include "runtime/Input.h"
#include "runtime/Node.h"
#include "runtime/TemplateProps.h"
#include "runtime/Utf8.h"
#include "runtime/World.h"

namespace ludo {

namespace {
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// Without Unicode tables, every non-ASCII character that is not punctuation of the general
// punctuation or symbol blocks counts as a letter, so names in any script can be typed.
bool IsLetter(char32_t c) {
  if (c < 0x80) return IsAsciiLetter(c);
  const bool punctuationOrSymbol = (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                                   (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0x1F000 && c <= 0x1FAFF) || c == 0xFFFD;
  // The range 0x80 to 0xBF, with its control codes and signs such as ©, is refused as well.
  return !punctuationOrSymbol && c >= 0xC0;
}
char32_t ToUpper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
char32_t ToLower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}  // namespace

// `before` holds the characters already kept, so a rule can depend on position: "-5" stays whole,
// while "5-" becomes "5".
bool InputField::Accepts(char32_t c, const std::u32string& before) const {
  switch (contentType) {
    case ContentType::Standard:
      return c >= 0x20 && c != 0x7F;
    case ContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && before.empty());
    case ContentType::Alphanumeric:
      return IsAsciiLetter(c) || IsDigit(c);
    case ContentType::Name:
      if (IsLetter(c)) return true;
      if (c == ' ') return !before.empty() && before.back() != ' ';
      if (c == '\'') return !before.empty() && IsLetter(before.back());
      return false;
  }
  return false;
}

// For a Name, "o'NEIL  smith" becomes "O'neil Smith": the second space is dropped, and only a
// character at the start or after a space is raised.
void InputField::SetText(std::string_view value) {
  std::u32string accepted;
  for (char32_t c : DecodeUtf8(value)) {
    // Only kept characters count towards the limit, so an IntegerNumber field limited to 3 turns
    // "a1b2c3d4" into "123".
    if (characterLimit > 0 && accepted.size() >= static_cast<std::size_t>(characterLimit)) break;
    if (!Accepts(c, accepted)) continue;
    if (contentType == ContentType::Name) {
      const bool startsWord = accepted.empty() || accepted.back() == ' ';
      c = startsWord ? ToUpper(c) : ToLower(c);
    }
    accepted.push_back(c);
  }
  std::string result = EncodeUtf8(std::vector<char32_t>(accepted.begin(), accepted.end()));
  // Input that was refused entirely leaves the text as it was, and then listeners hear nothing.
  if (result == text) return;
  text = std::move(result);
  onValueChanged.Invoke(text);
}

void InputField::Type(std::string_view utf8) {
  if (!interactable) return;
  SetText(text + std::string(utf8));
}

void InputField::Backspace() {
  if (!interactable) return;
  // Works on decoded characters, since cutting one byte could split a multi-byte UTF-8 sequence.
  std::vector<char32_t> cps = DecodeUtf8(text);
  if (cps.empty()) return;
  cps.pop_back();
  text = EncodeUtf8(cps);
  onValueChanged.Invoke(text);
}

bool InputField::IsFocused() const { return GetNode().GetWorld().FocusedInput() == this; }

void InputField::Focus() {
  if (interactable && IsActiveAndEnabled()) GetWorld().Focus(this);
}

void InputField::Configure(const TemplateProps& props) {
  placeholder = props.GetString("placeholder", placeholder);
  characterLimit = props.GetInt("limit", characterLimit);
  interactable = props.GetBool("interactable", interactable);
  // An absent or unknown type leaves the current rules in place.
  const std::string type = props.GetString("contentType", "");
  if (type == "integer") contentType = ContentType::IntegerNumber;
  if (type == "alphanumeric") contentType = ContentType::Alphanumeric;
  if (type == "name") contentType = ContentType::Name;
  if (type == "standard") contentType = ContentType::Standard;
  // Comes last because SetText filters by the content type and limit set above.
  if (props.Has("text")) SetText(props.GetString("text", ""));
}

void InputField::OnPointerClick() { Focus(); }

void InputField::ApplyInput(const Input& input) {
  // Text goes in before the keys, so a Backspace in the same frame removes from the newly typed
  // text.
  if (!input.TextTyped().empty()) Type(input.TextTyped());
  for (Key key : input.KeysDown()) {
    if (key == Key::Backspace) Backspace();
    if (key == Key::Enter) GetWorld().Focus(nullptr);
  }
}

void InputField::OnFocusLost() { onEndEdit.Invoke(text); }

}  // namespace ludo
