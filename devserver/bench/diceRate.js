'use strict';

// The server's dice over many real matches: a devserver with server dice plays N free four-seat
// tables, each with one scripted player and three computer seats, to their winners. Every match's
// revealed seed and rolls are checked the way a client checks them, and the six rate of all rolls
// is compared with the roll rule's (a fresh roll is a six 6 times in 20, a roll right after the
// same seat's six never is).
//
//   node bench/diceRate.js [--matches 200] [--parallel 10]
const { startDevserver } = require('../test/support/devserver');
const { verifyDice } = require('../test/support/diceVerifier');
const { newPlayer, turnOf, winnerOf, positionsOf } = require('../test/support/gamePlayers');

const TIMERS = { matchmakingSeconds: 1, tickMs: 20, turnSeconds: 50, botDelayMs: 2, moveDelayMs: 2 };
const ROOM = { roomId: '4p-free', players: 4 };
const MATCH_TIMEOUT_MS = 60000;

function parseArguments(argv) {
  const options = { matches: 200, parallel: 10 };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], Number(argv[i + 1])];
    if (!['--matches', '--parallel'].includes(name) || !Number.isInteger(value) || value < 1) throw new Error(`bad argument ${name}`);
    options[name.slice(2)] = value;
  }
  return options;
}

const movable = (pos, face) => (face === 6 ? pos < 52 : pos > 0 && pos + face <= 57);

// One match of the player's to its winner; answers the table id, the hash its start published and
// its last board.
async function playMatch(player) {
  player.join(ROOM);
  let board = (await player.socket.next('playerObject', entries => entries[0]?.isStart === true, MATCH_TIMEOUT_MS)).argument;
  const tableId = board[0].tableId;
  const diceHash = board[0].diceHash;
  if (turnOf(board) === player.userId) player.roll(tableId, 6);
  while (!winnerOf(board)) {
    const { event, argument } = await player.socket.next(['playerObject', 'diceResult', 'playerOut'], undefined, MATCH_TIMEOUT_MS);
    if (event === 'playerOut') throw new Error(`the player was put out of table ${tableId}`);
    if (event === 'diceResult' && argument.userId === player.userId) {
      const tokenIndex = positionsOf(board, player.userId).findIndex(pos => movable(pos, argument.diceNumber));
      if (tokenIndex >= 0) player.move(tableId, tokenIndex);
    } else if (event === 'playerObject') {
      board = argument;
      if (!winnerOf(board) && turnOf(board) === player.userId) player.roll(tableId, 6);
    }
  }
  return { tableId, diceHash, board };
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const cleanups = [];
  const t = { after: cleanup => cleanups.push(cleanup) };
  const dev = await startDevserver(t, { serverDice: true, fastTimers: TIMERS, log: () => {} });
  const started = Date.now();
  // Fresh rolls are those not right after the same seat's six.
  const count = { rolls: 0, sixes: 0, freshRolls: 0, freshSixes: 0, sixAfterSix: 0 };
  let next = 0;
  // Each player plays one match after another; the sign-ups stay within the servers' OTP limits.
  async function worker() {
    const player = await newPlayer(t, dev);
    while (next < options.matches) {
      next += 1;
      const { tableId, diceHash, board } = await playMatch(player);
      const { diceSeed, diceRolls } = board[0];
      // Throws, ending the run, for a match whose rolls the seed does not prove.
      verifyDice(tableId, { diceHash, diceSeed, diceRolls });
      const lastFace = new Map();
      for (const { userId, diceNumber } of diceRolls) {
        const fresh = lastFace.get(userId) !== 6;
        const six = diceNumber === 6 ? 1 : 0;
        count.rolls += 1;
        count.sixes += six;
        count.freshRolls += fresh ? 1 : 0;
        count.freshSixes += fresh ? six : 0;
        count.sixAfterSix += fresh ? 0 : six;
        lastFace.set(userId, diceNumber);
      }
    }
  }
  await Promise.all(Array.from({ length: options.parallel }, worker));
  console.log(JSON.stringify({
    matches: options.matches,
    rolls: count.rolls,
    sixRate: Number((count.sixes / count.rolls).toFixed(4)),
    // The rule's long-run rate p solves p = 0.3 (1 - p).
    expectedSixRate: Number((3 / 13).toFixed(4)),
    freshSixRate: Number((count.freshSixes / count.freshRolls).toFixed(4)),
    expectedFreshSixRate: 0.3,
    sixesRightAfterASix: count.sixAfterSix,
    seconds: Number(((Date.now() - started) / 1000).toFixed(1)),
  }));
  for (const cleanup of cleanups.reverse()) await cleanup();
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});
