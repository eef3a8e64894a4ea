#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "host/Sha256.h"

namespace ludo {
namespace {

TEST(Sha256Test, PublishedTestVectors) {
  struct Case {
    std::string text;
    std::string hex;
  };
  const std::vector<Case> cases = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256::Hex(c.text), c.hex) << c.text.size() << " bytes";
}

// Every length around the block and padding boundaries (55, 56, 63, 64 bytes and their
// multiples), where a hand-written padding goes wrong, against OpenSSL's digest.
TEST(Sha256Test, MatchesOpenSslAcrossPaddingBoundaries) {
  std::mt19937 random(7);
  for (std::size_t length = 0; length <= 260; ++length) {
    std::string text(length, '\0');
    for (char& c : text) c = static_cast<char>(random());
    Sha256::Digest expected{};
    unsigned int size = 0;
    ASSERT_EQ(EVP_Digest(text.data(), text.size(), expected.data(), &size, EVP_sha256(), nullptr), 1);
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(Sha256::Of(text), expected) << length << " bytes";
  }
}

}  // namespace
}  // namespace ludo
