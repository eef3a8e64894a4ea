#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// One roll of the list a server reveals when a match under server dice ends.
struct RevealedRoll {
  int rollIndex = 0;
  std::string userId;
  int diceNumber = 0;
};

// One roll as a "diceResult" event told it during the match.
struct HeardRoll {
  std::optional<int> rollIndex;
  std::string userId;
  int diceNumber = 0;
};

// What a match under server dice gave the client to check its dice with.
struct DiceEvidence {
  std::string tableId;
  // The first hash of the seed the table published; empty when none came.
  std::string committedHash;
  // A later report published another hash.
  bool commitmentChanged = false;
  // The first hash came only after rolls were shown, or with the seed itself: it commits to nothing.
  bool commitmentLate = false;
  std::optional<std::string> seedHex;
  // Unset until the reveal came (or when it could not be read).
  std::optional<std::vector<RevealedRoll>> rolls;
  bool revealUnreadable = false;
  std::vector<HeardRoll> heard;
};

struct DiceVerdict {
  bool verified = false;
  int rolls = 0;
  // Why the dice could not be verified, for the log.
  std::string problem;
};

// Recomputes a match's rolls from the seed its server revealed: the seed must hash to the
// commitment the table published, the rolls must be numbered 0, 1, 2... without a gap, each face
// must follow from the seed by the roll rule, and every roll the match showed must be the one
// revealed under its number.
class DiceVerifier {
 public:
  // The roll rule: a roll right after the same seat's six is never a six; any other roll is one
  // with SIX_CHANCES in SIX_OUT_OF; every other face is equally likely.
  static constexpr int SIX_CHANCES = 6;
  static constexpr int SIX_OUT_OF = 20;
  static constexpr int OTHER_FACES = 5;
  static constexpr std::size_t SEED_BYTES = 32;
  // More rolls than any match can have; a longer list is not worked through.
  static constexpr std::size_t MAX_ROLLS = 10000;

  // The face (1..6) of roll `rollIndex` of the table, from the seed's bytes; 0 only if the roll's
  // byte stream gave no usable byte in a thousand blocks, which no real HMAC does.
  [[nodiscard]] static int Face(std::string_view seed, std::string_view tableId, int rollIndex, bool afterSix);
  [[nodiscard]] static DiceVerdict Verify(const DiceEvidence& evidence);
  // The bytes of exactly 2 * SEED_BYTES hexadecimal digits; nothing for anything else.
  [[nodiscard]] static std::optional<std::string> SeedBytes(std::string_view hex);
};

}  // namespace ludo
