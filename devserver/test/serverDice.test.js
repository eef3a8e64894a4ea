'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const { startDevserver } = require('./support/devserver');
const { verifyDice } = require('./support/diceVerifier');
const { startTwoPlayerTable, turnOf, winnerOf, positionsOf } = require('./support/gamePlayers');
const { ServerDice } = require('../src/game/ServerDice');

const SEATS = 4;
const ROLLS_PER_SEAT = 100;

test('server dice follow the device roll rule: sixes at their rate, never two in a row for a seat', () => {
  // A fresh roll is a six 6 times in 20; the roll after a six never is.
  let chance = 6 / 20;
  let expectedSixes = 0;
  for (let k = 0; k < ROLLS_PER_SEAT; k++) {
    expectedSixes += chance;
    chance = (6 / 20) * (1 - chance);
  }
  const expectedSixRate = expectedSixes / ROLLS_PER_SEAT;
  const counts = [0, 0, 0, 0, 0, 0, 0];
  let rolls = 0;
  for (let match = 0; match < 200; match++) {
    const dice = new ServerDice(String(match + 1));
    const last = new Map();
    for (let k = 0; k < SEATS * ROLLS_PER_SEAT; k++) {
      const seat = String(k % SEATS);
      const { diceNumber, rollIndex } = dice.roll(seat);
      assert.equal(rollIndex, k);
      assert.ok(!(diceNumber === 6 && last.get(seat) === 6), 'a six after the same seat\'s six');
      last.set(seat, diceNumber);
      counts[diceNumber] += 1;
      rolls += 1;
    }
    assert.equal(verifyDice(String(match + 1), { diceHash: dice.commitment, ...dice.reveal() }), SEATS * ROLLS_PER_SEAT);
  }
  assert.ok(Math.abs(counts[6] / rolls - expectedSixRate) < 0.01, `six rate ${counts[6] / rolls}, expected ${expectedSixRate}`);
  for (let face = 1; face <= 5; face++) {
    assert.ok(Math.abs(counts[face] / rolls - (1 - expectedSixRate) / 5) < 0.01, `face ${face}: ${counts[face] / rolls}`);
  }
});

test('a revealed seed that was not the committed one, or a roll it does not give, is caught', () => {
  const dice = new ServerDice('7');
  for (let k = 0; k < 20; k++) dice.roll(String(k % 2));
  const honest = { diceHash: dice.commitment, ...dice.reveal() };
  const swapped = honest.diceRolls.map(roll => ({ ...roll, diceNumber: roll.diceNumber === 6 ? 5 : 6 }));
  const cases = [
    ['another seed', { ...honest, diceSeed: crypto.randomBytes(32).toString('hex') }, /hash/],
    ['a changed face', { ...honest, diceRolls: [...honest.diceRolls.slice(0, 5), swapped[5], ...honest.diceRolls.slice(6)] }, /roll 5/],
    ['a roll left out', { ...honest, diceRolls: honest.diceRolls.filter((_, i) => i !== 3) }, /numbered/],
    ['another match', honest, /roll/, '8'],
  ];
  for (const [name, revealed, error, matchId = '7'] of cases) assert.throws(() => verifyDice(matchId, revealed), error, name);
});

const FAST = { tickMs: 30, turnSeconds: 10, lives: 2, moveDelayMs: 2 };

// Asha always claims a six (once a nonsense face) and moves what the server's face allows; Ravi
// never rolls and loses his two lives. Resolves with the rolls Asha heard and the last board.
async function playToTheEnd({ asha, start, tableId }) {
  const seenByAsha = [];
  let board = start;
  while (!winnerOf(board)) {
    if (turnOf(board) === asha.userId) {
      asha.roll(tableId, seenByAsha.length === 1 ? 0 : 6);
      const { argument: roll } = await asha.socket.next('diceResult');
      seenByAsha.push(roll);
      const tokenIndex = positionsOf(board, asha.userId).findIndex(pos => (roll.diceNumber === 6 ? pos < 52 : pos > 0 && pos + roll.diceNumber <= 57));
      if (tokenIndex >= 0) asha.move(tableId, tokenIndex);
    }
    board = (await asha.socket.next('playerObject', undefined, 3000)).argument;
  }
  return { seenByAsha, board };
}

test('under server dice a client that always sends 6 gets the server\'s numbers, and the seed proves them', async t => {
  const dev = await startDevserver(t, { serverDice: true, fastTimers: FAST });
  assert.equal((await dev.post('/getSettings', {})).json.result[0].serverDice, true);
  const table = await startTwoPlayerTable(t, dev);
  const { asha, ravi, start, tableId } = table;
  const diceHash = start[0].diceHash;
  assert.match(diceHash, /^[0-9a-f]{64}$/, 'the start commits to the seed');
  assert.equal(start[0].diceSeed, undefined, 'the seed stays secret while the match runs');

  const { seenByAsha, board } = await playToTheEnd(table);
  assert.equal(winnerOf(board), asha.userId);
  assert.ok(seenByAsha.length >= 2);
  assert.ok(seenByAsha.some(roll => roll.diceNumber !== 6), 'her sixes were not taken');
  assert.deepEqual(seenByAsha.map(roll => roll.userId), seenByAsha.map(() => asha.userId), 'the roller hears its own roll');
  const { diceSeed, diceRolls } = board[0];
  assert.equal(board[0].diceHash, diceHash);
  assert.deepEqual(diceRolls, seenByAsha, 'the revealed list is every roll of the match');
  assert.deepEqual(ravi.socket.received('diceResult'), seenByAsha, 'the others hear the same rolls');
  assert.equal(verifyDice(tableId, { diceHash, diceSeed, diceRolls }), seenByAsha.length);
  assert.deepEqual(asha.socket.received('isBotWinner'), []);
});

test('a server told to lie about one roll sends a face its seed does not give, which the check catches', async t => {
  const dev = await startDevserver(t, { serverDice: true, fastTimers: FAST });
  for (const rollIndex of [-1, 1.5, '1', 10001]) {
    assert.equal((await dev.post('/__test/falseRoll', { rollIndex })).httpStatus, 400, JSON.stringify(rollIndex));
  }
  assert.equal((await dev.post('/__test/falseRoll', { rollIndex: 1 })).json.success, 1);
  const table = await startTwoPlayerTable(t, dev);
  const { board } = await playToTheEnd(table);
  assert.throws(() => verifyDice(table.tableId, { diceHash: table.start[0].diceHash, ...board[0] }), /roll 1 should be/);

  // Honest again for the tables that follow.
  assert.equal((await dev.post('/__test/falseRoll', { rollIndex: null })).json.success, 1);
  const next = await startTwoPlayerTable(t, dev);
  const after = await playToTheEnd(next);
  assert.equal(verifyDice(next.tableId, { diceHash: next.start[0].diceHash, ...after.board[0] }), after.seenByAsha.length);
});

test('the server rolls by default, and the settings say which dice are in use', async t => {
  for (const [options, serverDice] of [[{}, true], [{ serverDice: true }, true], [{ serverDice: false }, false]]) {
    const dev = await startDevserver(t, options);
    assert.equal((await dev.post('/getSettings', {})).json.result[0].serverDice, serverDice, JSON.stringify(options));
  }
});

test('with server dice off the devices roll and no table commits to a seed', async t => {
  const dev = await startDevserver(t, { fastTimers: { tickMs: 100, moveDelayMs: 2 }, serverDice: false });
  assert.equal((await dev.post('/getSettings', {})).json.result[0].serverDice, false);
  const { asha, ravi, start, tableId } = await startTwoPlayerTable(t, dev);
  assert.equal(Object.hasOwn(start[0], 'diceHash'), false);
  asha.roll(tableId, 6);
  assert.deepEqual((await ravi.socket.next('diceResult')).argument, { userId: asha.userId, diceNumber: 6 });
  asha.move(tableId, 0);
  await ravi.socket.next('moveTokenResult');
  assert.deepEqual(positionsOf((await ravi.socket.next('playerObject')).argument, asha.userId), [1, 0, 0, 0]);
  assert.deepEqual(asha.socket.received('diceResult'), [], 'a device roll is not echoed');
});
