'use strict';

// Checks a match's dice the way a client does from what the server revealed, written from the
// description of the procedure rather than from the server's code: the seed must hash to the
// commitment, the rolls must be numbered 0, 1, 2... and each face must follow from the seed.
const crypto = require('node:crypto');

function facesFromSeed(seed, matchId, rollIndex, previousWasSix) {
  const blocks = [];
  let offset = 0;
  const nextByte = () => {
    const block = Math.floor(offset / 32);
    while (blocks.length <= block) {
      const suffix = blocks.length === 0 ? '' : `:${blocks.length}`;
      blocks.push(crypto.createHmac('sha256', seed).update(`${matchId}:${rollIndex}${suffix}`).digest());
    }
    const byte = blocks[block][offset % 32];
    offset += 1;
    return byte;
  };
  const draw = n => {
    let byte = nextByte();
    while (byte >= 256 - (256 % n)) byte = nextByte();
    return byte % n;
  };
  if (!previousWasSix && draw(20) < 6) return 6;
  return draw(5) + 1;
}

// Answers the number of rolls verified, or throws with the first thing that does not hold.
function verifyDice(matchId, { diceHash, diceSeed, diceRolls }) {
  const seed = Buffer.from(diceSeed, 'hex');
  if (seed.length !== 32 || crypto.createHash('sha256').update(seed).digest('hex') !== diceHash) throw new Error('seed does not match its hash');
  const lastFace = new Map();
  diceRolls.forEach((roll, index) => {
    if (roll.rollIndex !== index) throw new Error(`roll ${index} is numbered ${roll.rollIndex}`);
    const face = facesFromSeed(seed, matchId, index, lastFace.get(roll.userId) === 6);
    if (face !== roll.diceNumber) throw new Error(`roll ${index} should be ${face}, not ${roll.diceNumber}`);
    lastFace.set(roll.userId, face);
  });
  return diceRolls.length;
}

module.exports = { verifyDice };
