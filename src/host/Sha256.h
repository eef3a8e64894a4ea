#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludo {

// SHA-256 (FIPS 180-4) of a short text, for identifiers derived on this machine. Our own because
// OpenSSL's digest interface loads its provider tables and configuration on first use, which adds
// about 2 MB to every start for one hash; TLS, which needs OpenSSL anyway, stays with it.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  [[nodiscard]] static Digest Of(std::string_view text);
  // The digest as 64 lower-case hex digits.
  [[nodiscard]] static std::string Hex(std::string_view text);
};

}  // namespace ludo
