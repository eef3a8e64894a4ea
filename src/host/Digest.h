#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludo {

// SHA-256 and HMAC-SHA256 for the parts that check what a server committed to; the crypto
// library stays inside the host layer. Byte strings are passed as std::string_view.
class Digest {
 public:
  using Bytes = std::array<std::uint8_t, 32>;

  [[nodiscard]] static Bytes Sha256(std::string_view data);
  [[nodiscard]] static Bytes HmacSha256(std::string_view key, std::string_view message);
  // Lowercase hexadecimal, two digits per byte.
  [[nodiscard]] static std::string Hex(const Bytes& bytes);
};

}  // namespace ludo
