/*
 * Checks the SHA-256 and HMAC-SHA-256 code in two ways: against fixed digests with known results,
 * and against OpenSSL on random input of 0 to 260 bytes. The first catches a plain mistake in the
 * algorithm, the second a mistake that shows only at certain lengths.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>
#include <vector>

#include "host/Digest.h"

namespace ludo {
namespace {

std::string RandomBytes(std::mt19937& random, std::size_t length) {
  std::string text(length, '\0');
  // Only the low byte of each draw is kept, so zero bytes and bytes above 127 can occur too.
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

TEST(DigestTest, PublishedTestVectors) {
  struct Case {
    std::string key;  // empty for a plain SHA-256
    std::string message;
    std::string hex;
  };
  const std::vector<Case> cases = {
      {"", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"", std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // RFC 4231 cases 1, 2 and 6 (a key longer than a block).
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 40));
    const Digest::Bytes digest = c.key.empty() ? Digest::Sha256(c.message) : Digest::HmacSha256(c.key, c.message);
    EXPECT_EQ(Digest::Hex(digest), c.hex);
  }
}

// Every length around the block and padding boundaries (55, 56, 63, 64 bytes and their
// multiples) of the message and of the key, where a hand-written padding goes wrong, against
// OpenSSL.
TEST(DigestTest, MatchesOpenSslAcrossBlockBoundaries) {
  // The fixed seed gives the same bytes in each run, so a failing length can be repeated.
  std::mt19937 random(7);
  // 260 passes four whole blocks of 64 bytes (256), so the padding boundaries are crossed several
  // times.
  for (std::size_t length = 0; length <= 260; ++length) {
    SCOPED_TRACE(std::to_string(length) + " bytes");
    const std::string text = RandomBytes(random, length);
    Digest::Bytes expected{};
    unsigned int size = 0;
    ASSERT_EQ(EVP_Digest(text.data(), text.size(), expected.data(), &size, EVP_sha256(), nullptr), 1);
    // EVP_Digest reports how many bytes it wrote; a full array leaves no stale byte in the
    // comparison.
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(Digest::Sha256(text), expected);

    // Key lengths run from 0 to 139 and then start again, so length 141 gets a key of 1 byte. HMAC
    // hashes keys over 64 bytes first, which makes 64 and 65 the lengths to cover.
    const std::string key = RandomBytes(random, length % 140);
    const std::string message = RandomBytes(random, length);
    ASSERT_NE(HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                   reinterpret_cast<const unsigned char*>(message.data()), message.size(), expected.data(), &size),
              nullptr);
    EXPECT_EQ(Digest::HmacSha256(key, message), expected) << key.size() << "-byte key";
  }
}

}  // namespace
}  // namespace ludo
