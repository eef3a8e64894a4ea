#include "host/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace ludo {

Digest::Bytes Digest::Sha256(std::string_view data) {
  Bytes digest{};
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

Digest::Bytes Digest::HmacSha256(std::string_view key, std::string_view message) {
  Bytes digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), digest.data(), &length);
  return digest;
}

std::string Digest::Hex(const Bytes& bytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    out += HEX[byte >> 4];
    out += HEX[byte & 0xF];
  }
  return out;
}

}  // namespace ludo
