/*
 * Writes JSON text by hand in two independent passes: QuoteJson makes a literal from a raw value,
 * and EscapeNonAscii turns a finished text into ASCII. The second leaves ASCII bytes alone, so
 * escapes made by the first survive it.
 */
#include "net/JsonText.h"

#include <algorithm>

#include "runtime/Utf8.h"

namespace ludo {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// The cast matters where char is signed, since bytes from 0x80 up would be negative there.
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

void AppendUnitEscape(std::string& out, unsigned unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xF];
}

}  // namespace

std::string QuoteJson(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  out += '"';
  for (const char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Without the cast, a signed UTF-8 byte would be negative and pass for a control
        // character.
        if (static_cast<unsigned char>(c) < 0x20) {
          AppendUnitEscape(out, static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string EscapeNonAscii(std::string_view jsonText) {
  if (std::all_of(jsonText.begin(), jsonText.end(), IsAscii)) return std::string(jsonText);
  std::string out;
  out.reserve(jsonText.size() + jsonText.size() / 2);
  std::size_t i = 0;
  while (i < jsonText.size()) {
    if (IsAscii(jsonText[i])) {
      out += jsonText[i++];
      continue;
    }
    // A UTF-8 sequence holds no ASCII byte, so decoding up to the next one never cuts a character.
    std::size_t end = i;
    while (end < jsonText.size() && !IsAscii(jsonText[end])) ++end;
    for (const char32_t cp : DecodeUtf8(jsonText.substr(i, end - i))) {
      if (cp <= 0xFFFF) {
        AppendUnitEscape(out, static_cast<unsigned>(cp));
      } else {
        const char32_t offset = cp - 0x10000;
        AppendUnitEscape(out, static_cast<unsigned>(0xD800 + (offset >> 10)));
        AppendUnitEscape(out, static_cast<unsigned>(0xDC00 + (offset & 0x3FF)));
      }
    }
    i = end;
  }
  return out;
}

}  // namespace ludo
