/*
 * Checks after a match that the dice followed from a seed the table had committed to beforehand.
 * Verify first ties the revealed seed to the published hash, then recomputes each revealed roll
 * with Face, and last compares the rolls shown during play with the revealed ones. Each stage
 * relies on the one before, and the first mismatch ends the check with its reason. Face draws its
 * numbers from RollBytes, a byte stream fixed by seed, table and roll index, so the same inputs
 * give the same face.
 */
#include "engine/DiceVerifier.h"

#include <cctype>
#include <map>

#include "host/Digest.h"

namespace ludo {
namespace {

// Bounds the search for a usable byte; at 32 bytes a block a roll can read 32000 bytes.
constexpr int MAX_BLOCKS = 1000;

// The bytes of one roll: HMAC-SHA256(seed, "<tableId>:<rollIndex>"), continued with the HMACs of
// "<tableId>:<rollIndex>:1", ":2"... when more are needed.
class RollBytes {
 public:
  RollBytes(std::string_view seedBytes, std::string_view tableId, int rollIndex)
      : seed(seedBytes), base(std::string(tableId) + ":" + std::to_string(rollIndex)), block(Digest::HmacSha256(seed, base)) {}

  // The next byte, or -1 once MAX_BLOCKS blocks are used up.
  int Next() {
    if (used == block.size()) {
      // The first block has no suffix, so the counter is raised before use and the second block
      // ends in ":1".
      if (++blockIndex >= MAX_BLOCKS) return -1;
      block = Digest::HmacSha256(seed, base + ":" + std::to_string(blockIndex));
      used = 0;
    }
    return block[used++];
  }

  // A whole number from 0 to n - 1 without bias: bytes at or above the largest multiple of n below
  // 256 are skipped. -1 when the stream ran out.
  int Draw(int n) {
    // For n = 5 the limit is 255: byte 254 gives 4, while 255 is skipped because it would make 0
    // more likely. n must lie between 1 and 256; zero would divide by zero.
    const int limit = 256 - (256 % n);
    for (int byte = Next(); byte >= 0; byte = Next())
      if (byte < limit) return byte % n;
    return -1;
  }

 private:
  // Only a view, so the caller's seed must outlive this object. The declaration order matters too:
  // block is computed from seed and base, which must be initialised before it.
  std::string_view seed;
  std::string base;
  Digest::Bytes block;
  std::size_t used = 0;
  int blockIndex = 0;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

DiceVerdict Unverified(std::string problem) { return {false, 0, std::move(problem)}; }

}  // namespace

// Returns 0 when the byte stream runs out. After a six the first draw is left out altogether, so
// the other faces are drawn from the start of the stream.
int DiceVerifier::Face(std::string_view seed, std::string_view tableId, int rollIndex, bool afterSix) {
  RollBytes bytes(seed, tableId, rollIndex);
  if (!afterSix) {
    const int draw = bytes.Draw(SIX_OUT_OF);
    if (draw < 0) return 0;
    if (draw < SIX_CHANCES) return 6;
  }
  // Continues after the bytes the first draw used, so the order of the two draws is part of the
  // result. A draw of 3 gives face 4.
  const int draw = bytes.Draw(OTHER_FACES);
  return draw < 0 ? 0 : 1 + draw;
}

std::optional<std::string> DiceVerifier::SeedBytes(std::string_view hex) {
  // The exact length also keeps the pairwise reading below within the text.
  if (hex.size() != 2 * SEED_BYTES) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The pair "a7" becomes 10 * 16 + 7 = 167.
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

DiceVerdict DiceVerifier::Verify(const DiceEvidence& evidence) {
  if (evidence.committedHash.empty()) return Unverified("the table published no hash of its seed");
  if (evidence.commitmentChanged) return Unverified("the table published another hash during the match");
  if (evidence.commitmentLate) return Unverified("the table published its seed's hash only after rolls were shown");
  if (!evidence.seedHex) return Unverified("the seed was not revealed");
  const std::optional<std::string> seed = SeedBytes(*evidence.seedHex);
  if (!seed) return Unverified("the revealed seed is not 64 hexadecimal digits");
  std::string committed = evidence.committedHash;
  for (char& c : committed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The hash covers the decoded bytes, not the hexadecimal text, and the published hash was put in
  // lower case so that capitals do not matter.
  if (Digest::Hex(Digest::Sha256(*seed)) != committed)
    return Unverified("the revealed seed does not hash to the published hash");
  if (evidence.revealUnreadable || !evidence.rolls) return Unverified("the revealed rolls cannot be read");
  const std::vector<RevealedRoll>& rolls = *evidence.rolls;
  // Tested before the loop, since each roll costs at least one HMAC.
  if (rolls.size() > MAX_ROLLS) return Unverified("the reveal lists more rolls than a match can have");
  // The six rule follows each user separately. If one user throws a six at roll 4 and next rolls
  // at 6, roll 6 is drawn without the six chance, while another user's roll 5 is unaffected.
  std::map<std::string, int, std::less<>> lastFace;
  for (std::size_t i = 0; i < rolls.size(); ++i) {
    const RevealedRoll& roll = rolls[i];
    const std::string at = "roll " + std::to_string(i);
    // Indices must run from 0 without gaps or repeats, since the index feeds the bytes of the
    // roll.
    if (roll.rollIndex != static_cast<int>(i)) return Unverified(at + " is numbered " + std::to_string(roll.rollIndex));
    auto last = lastFace.find(roll.userId);
    const int face = Face(*seed, evidence.tableId, static_cast<int>(i), last != lastFace.end() && last->second == 6);
    if (face != roll.diceNumber)
      return Unverified(at + " should be " + std::to_string(face) + ", not " + std::to_string(roll.diceNumber));
    lastFace[roll.userId] = face;
  }
  if (evidence.heard.size() > MAX_ROLLS) return Unverified("more rolls were shown than a match can have");
  for (const HeardRoll& heard : evidence.heard) {
    if (!heard.rollIndex) return Unverified("a roll was shown without its number");
    const int index = *heard.rollIndex;
    const std::string at = "roll " + std::to_string(index);
    // Checked before the index is used, as it comes from what was shown during play. Shown rolls
    // may come in any order, and each must agree with its revealed roll in user and number.
    if (index < 0 || index >= static_cast<int>(rolls.size())) return Unverified(at + " was shown but never revealed");
    const RevealedRoll& revealed = rolls[static_cast<std::size_t>(index)];
    if (heard.userId != revealed.userId || heard.diceNumber != revealed.diceNumber)
      return Unverified(at + " was shown as " + std::to_string(heard.diceNumber) + " for " + heard.userId +
                        " but revealed as " + std::to_string(revealed.diceNumber) + " for " + revealed.userId);
  }
  return {true, static_cast<int>(rolls.size()), {}};
}

}  // namespace ludo
