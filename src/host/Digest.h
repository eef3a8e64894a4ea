#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludo {

// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104) for the device id and for the parts that check
// what a server committed to. Byte strings are passed as std::string_view. Our own because
// OpenSSL's digest interface loads its provider tables and configuration on first use, about 2 MB
// of memory for a few short hashes; TLS, which needs OpenSSL anyway, stays with it.
class Digest {
 public:
  using Bytes = std::array<std::uint8_t, 32>;

  [[nodiscard]] static Bytes Sha256(std::string_view data);
  [[nodiscard]] static Bytes HmacSha256(std::string_view key, std::string_view message);
  // Lowercase hexadecimal, two digits per byte.
  [[nodiscard]] static std::string Hex(const Bytes& bytes);
};

}  // namespace ludo
