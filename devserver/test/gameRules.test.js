'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const Rules = require('../src/game/BoardRules');

// Seats as the table builds them: start offsets of a four-player table, entry 0 first.
function seats({ quick = false, positions = [[], [], [], []] } = {}) {
  const offsets = Rules.startOffsets(4);
  return positions.map((tokens, index) => {
    const seat = { offset: offsets[index], quick, hasCaptured: false, active: true, tokens: Rules.newTokens() };
    tokens.forEach((pos, tokenIndex) => { seat.tokens[tokenIndex].pos = pos; });
    return seat;
  });
}

// Entry 0 sees entry 1 at offset 39, entry 2 at 26 and entry 3 at 13: a local position of
// entry k on the same cell as local position p of entry 0.
const sameCell = (p, k) => ((p - Rules.startOffsets(4)[k] + 52 - 1) % 52) + 1;

test('every device agrees on where the seats start and who plays next', () => {
  assert.deepEqual(Rules.startOffsets(4), [0, 39, 26, 13]);
  assert.deepEqual(Rules.turnOrder(4), [0, 3, 2, 1]);
  assert.deepEqual(Rules.turnOrder(3), [0, 2, 1]);
  assert.deepEqual(Rules.turnOrder(2), [0, 1]);
  assert.equal(Rules.globalPos(51, 39), 38);
  assert.equal(Rules.globalPos(1, 13), 14);
  for (const pos of [0, 52, 57]) assert.equal(Rules.globalPos(pos, 13), -1);
});

test('a token leaves the yard only with a six and reaches the finish only exactly', () => {
  const cases = [
    // [position, face, movable, position after]
    [0, 5, false],
    [0, 6, true, 1],
    [51, 6, true, 57],
    [52, 6, false],
    [53, 4, true, 57],
    [53, 5, false],
    [57, 1, false],
    [20, 3, true, 23],
  ];
  for (const [pos, face, movable, after] of cases) {
    const table = seats({ positions: [[pos], [], [], []] });
    assert.equal(Rules.canMove(table[0], table[0].tokens[0], face), movable, `${pos} + ${face}`);
    if (!movable) continue;
    const { arrived } = Rules.moveToken(table, 0, 0, face);
    assert.equal(table[0].tokens[0].pos, after, `${pos} + ${face}`);
    assert.equal(arrived, after === Rules.END_POS);
  }
});

test('landing on opponents captures by how many stand there', () => {
  const cases = [
    // [name, opponents on the target cell as [entry, token], which of them are captured]
    ['one alone', [[1, 0]], [[1, 0]]],
    ['two guard each other', [[1, 0], [2, 0]], []],
    ['two of one seat guard each other too', [[3, 0], [3, 1]], []],
    ['of three the first found goes', [[3, 0], [1, 0], [2, 0]], [[1, 0]]],
    ['four all go', [[1, 0], [2, 0], [3, 0], [3, 1]], [[1, 0], [2, 0], [3, 0], [3, 1]]],
  ];
  for (const [name, opponents, expected] of cases) {
    const target = 20;
    const positions = [[17], [], [], []];
    for (const [entry, token] of opponents) positions[entry][token] = sameCell(target, entry);
    const table = seats({ positions: positions.map(list => Array.from(list, pos => pos ?? 0)) });
    const { captured } = Rules.moveToken(table, 0, 0, 3);
    assert.deepEqual(captured.map(({ seat, tokenIndex }) => [table.indexOf(seat), tokenIndex]), expected, name);
    for (const [entry, token] of opponents) {
      const wasCaptured = expected.some(([e, k]) => e === entry && k === token);
      assert.equal(table[entry].tokens[token].pos, wasCaptured ? 0 : sameCell(target, entry), name);
    }
    assert.equal(table[0].hasCaptured, expected.length > 0, name);
  }
});

test('a safe cell never captures, not even a lone opponent', () => {
  for (const target of [9, 14, 48]) {
    const table = seats({ positions: [[target - 2], [sameCell(target, 1)], [], []] });
    assert.deepEqual(Rules.moveToken(table, 0, 0, 2).captured, [], `cell ${target}`);
    assert.equal(table[1].tokens[0].pos, sameCell(target, 1));
  }
});

test('a captured token in a timed room stays out of the yard and moves on with any number', () => {
  const table = seats({ positions: [[17], [sameCell(20, 1)], [], []] });
  Rules.moveToken(table, 0, 0, 3, { timed: true });
  const victim = table[1].tokens[0];
  assert.equal(victim.pos, 0);
  assert.equal(Rules.canMove(table[1], victim, 1), true);
  Rules.moveToken(table, 1, 0, 4, { timed: true });
  assert.equal(victim.pos, 1, 'the first move after a capture is one step onto the start cell');
  assert.equal(Rules.canMove(table[1], table[1].tokens[1], 1), false, 'a token never captured still needs a six');
});

test('quick tokens circle the track until their seat has captured, then turn into the home lane', () => {
  const circling = seats({ quick: true });
  const token = circling[0].tokens[0];
  Rules.moveToken(circling, 0, 0, 6);
  assert.equal(token.pos, 1);
  token.pos = 49;
  Rules.moveToken(circling, 0, 0, 3);
  assert.equal(token.pos, 52, 'the cell before the start cell is the last one of the quick path');
  assert.equal(Rules.canMove(circling[0], token, 6), true);
  Rules.moveToken(circling, 0, 0, 6);
  assert.equal(token.pos, 6, 'past the end the token starts the round again');
  token.pos = 50;
  Rules.moveToken(circling, 0, 0, 5);
  assert.equal(token.pos, 3);

  const opened = seats({ quick: true, positions: [[50], [], [], []] });
  opened[0].hasCaptured = true;
  Rules.moveToken(opened, 0, 0, 5);
  assert.equal(opened[0].tokens[0].pos, 55);
});
