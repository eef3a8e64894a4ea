'use strict';

const crypto = require('node:crypto');

// On by default: the faces a client sends are never believed, and every client can check each roll
// against the seed once the match is over. `--server-dice off` brings back the devices' own rolls.
const SERVER_DICE_BY_DEFAULT = true;
const SEED_BYTES = 32;
// The device's roll rule: a fresh roll is a six with 6 chances in 20, a roll right after the same
// seat's six is never one, and the other faces share what is left equally.
const SIX_CHANCES = 6;
const SIX_OUT_OF = 20;
const OTHER_FACES = 5;

// An endless stream of bytes for one roll: HMAC-SHA256(seed, "<matchId>:<rollIndex>"), then, in the
// unlikely case that is used up, the HMACs of "<matchId>:<rollIndex>:1", ":2" and so on.
function* rollBytes(seed, matchId, rollIndex) {
  for (let block = 0; ; block++) {
    const message = block === 0 ? `${matchId}:${rollIndex}` : `${matchId}:${rollIndex}:${block}`;
    yield* crypto.createHmac('sha256', seed).update(message, 'utf8').digest();
  }
}

// A whole number from 0 to n - 1 without modulo bias: bytes at or above the largest multiple of n
// below 256 are skipped. The stream is read with next() so that a second draw goes on from here.
function uniform(bytes, n) {
  const limit = 256 - (256 % n);
  for (;;) {
    const byte = bytes.next().value;
    if (byte < limit) return byte % n;
  }
}

// The face of roll `rollIndex` of the match, given whether the same seat's previous roll was a six.
function faceOf(seed, matchId, rollIndex, afterSix) {
  const bytes = rollBytes(seed, matchId, rollIndex);
  if (!afterSix && uniform(bytes, SIX_OUT_OF) < SIX_CHANCES) return 6;
  return 1 + uniform(bytes, OTHER_FACES);
}

function commitmentOf(seed) {
  return crypto.createHash('sha256').update(seed).digest('hex');
}

// The dice of one match: a secret seed whose hash is published at the start, every roll derived
// from it in order, and the seed with the list of rolls revealed at the end, so that any player
// can recompute each face.
class ServerDice {
  constructor(matchId, seed = crypto.randomBytes(SEED_BYTES)) {
    this.matchId = String(matchId);
    this.seed = seed;
    this.commitment = commitmentOf(seed);
    this.rolls = [];
    this.lastFace = new Map();
    // Test servers only: the roll of this index gets a face the seed does not give.
    this.falseRollIndex = null;
  }

  roll(userId) {
    const rollIndex = this.rolls.length;
    const seedFace = faceOf(this.seed, this.matchId, rollIndex, this.lastFace.get(userId) === 6);
    const diceNumber = rollIndex === this.falseRollIndex ? (seedFace === 6 ? 1 : 6) : seedFace;
    this.lastFace.set(userId, diceNumber);
    this.rolls.push({ rollIndex, userId, diceNumber });
    return { diceNumber, rollIndex };
  }

  reveal() {
    return { diceSeed: this.seed.toString('hex'), diceRolls: this.rolls.map(roll => ({ ...roll })) };
  }
}

module.exports = { ServerDice, faceOf, commitmentOf, SERVER_DICE_BY_DEFAULT };
