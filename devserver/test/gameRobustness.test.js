'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { TestSocket } = require('./support/socketIoClient');
const { startTwoPlayerTable, turnOf, positionsOf } = require('./support/gamePlayers');

const TIMERS = { tickMs: 100, turnSeconds: 20, moveDelayMs: 2 };

test('malformed, impersonating and out-of-turn messages are ignored and the table plays on', async t => {
  // The devices' dice: the faces sent are checked, and the one real roll is the test's six.
  const dev = await startDevserver(t, { fastTimers: TIMERS, serverDice: false });
  const { asha, ravi, start, tableId } = await startTwoPlayerTable(t, dev);
  assert.equal(turnOf(start), asha.userId);

  const roll = (overrides = {}) => ({ isTest: 'Yes', diceNumber: 6, tableId, userId: asha.userId, playerType: 'Real', ...overrides });
  const intruder = await TestSocket.connect(dev.handle.ports.gameServer);
  t.after(() => intruder.close());
  const cases = [
    ['no argument', asha.socket, 'diceRoll', undefined],
    ['null', asha.socket, 'diceRoll', null],
    ['a number', asha.socket, 'diceRoll', 6],
    ['an array', asha.socket, 'diceRoll', [roll()]],
    ['broken JSON text', asha.socket, 'diceRoll', '{"diceNumber": 6,'],
    ['an empty object', asha.socket, 'diceRoll', {}],
    ['face 0', asha.socket, 'diceRoll', roll({ diceNumber: 0 })],
    ['face 7', asha.socket, 'diceRoll', roll({ diceNumber: 7 })],
    ['a fractional face', asha.socket, 'diceRoll', roll({ diceNumber: 5.5 })],
    ['an object for the face', asha.socket, 'diceRoll', roll({ diceNumber: { value: 6 } })],
    ['a huge face', asha.socket, 'diceRoll', roll({ diceNumber: 1e308 })],
    ['another table', asha.socket, 'diceRoll', roll({ tableId: 'x'.repeat(100000) })],
    ['the other player\'s id', asha.socket, 'diceRoll', roll({ userId: ravi.userId })],
    ['a move before the roll', asha.socket, 'moveToken', { status: 'active', tokenIndex: 0, tableId, userId: asha.userId, playerType: 'Real' }],
    ['out of turn', ravi.socket, 'diceRoll', roll({ userId: ravi.userId })],
    ['a socket that never announced', intruder, 'diceRoll', roll()],
    ['an unknown user announced', intruder, 'connnectsenduserid', { userId: '999999', socketId: 'x' }],
    ['a second identity on one socket', asha.socket, 'connnectsenduserid', { userId: ravi.userId, socketId: 'x' }],
    ['the second identity rolls', asha.socket, 'diceRoll', roll({ userId: ravi.userId })],
    ['an unknown event', asha.socket, 'makeMeWin', roll()],
    ['a join while seated', asha.socket, 'joinRoom', { userId: asha.userId, roomId: '2p-5', players: '2' }],
  ];
  for (const [, socket, event, argument] of cases) socket.emit(event, argument);
  intruder.emit('diceRoll', roll());

  // A broken frame only costs the sender its connection.
  const vandal = await TestSocket.connect(dev.handle.ports.gameServer);
  vandal.ws.send('42["diceRoll",');
  await vandal.closed;

  asha.roll(tableId, 6);
  for (const tokenIndex of [4, -1, '1x', null]) asha.move(tableId, tokenIndex);
  asha.move(tableId, 1);
  assert.deepEqual((await ravi.socket.next('diceResult')).argument, { userId: asha.userId, diceNumber: 6 }, 'the first roll relayed is the real one');
  assert.deepEqual((await ravi.socket.next('moveTokenResult')).argument, { userId: asha.userId, tokenIndex: 1, diceNum: 6 });
  const after = (await ravi.socket.next('playerObject')).argument;
  assert.deepEqual(positionsOf(after, asha.userId), [0, 1, 0, 0]);
  assert.deepEqual(positionsOf(after, ravi.userId), [0, 0, 0, 0]);
  assert.equal(after.find(entry => entry.userId === asha.userId).totalLifes, start[0].totalLifes);
  assert.equal(turnOf(after), asha.userId);

  // With a 3 only the token on the board may move; the one in the yard may not.
  asha.roll(tableId, 3);
  asha.move(tableId, 0);
  asha.move(tableId, 1);
  assert.deepEqual((await ravi.socket.next('moveTokenResult')).argument, { userId: asha.userId, tokenIndex: 1, diceNum: 3 });
  assert.deepEqual(positionsOf((await ravi.socket.next('playerObject')).argument, asha.userId), [0, 4, 0, 0]);
  assert.equal(ravi.socket.received('diceResult').length, 2);
  assert.equal(ravi.socket.received('moveTokenResult').length, 2);

  assert.ok(dev.logs.some(line => line.includes('ignored diceRoll')));
  assert.ok(!dev.logs.some(line => line.includes('failed')), dev.logs.filter(line => line.includes('failed')).join('\n'));
  assert.equal((await dev.post('/getRoomDetails', {}, 'gameServer')).json.status, 1, 'the server is still up');
});
