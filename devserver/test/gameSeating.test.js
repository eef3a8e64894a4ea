'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startDevserver } = require('./support/devserver');
const { newPlayer, startTwoPlayerTable, turnOf, positionsOf } = require('./support/gamePlayers');

const TIMERS = { matchmakingSeconds: 2, tickMs: 50, turnSeconds: 20, botDelayMs: 2, moveDelayMs: 2 };
const isStart = entries => entries[0]?.isStart === true;

async function waitUntil(check, timeoutMs = 3000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

test('a join the server cannot seat is refused without taking money', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const asha = await newPlayer(t, dev);
  const cases = [
    ['an unknown room', { roomId: 'nope', players: 4 }, 'Room not found'],
    ['the private room', { roomId: 'friends', players: 2 }, 'Room not found'],
    ['a size the room does not have', { roomId: '4p-10', players: 2 }, 'Invalid table size'],
    ['a size no table has', { roomId: '4p-10', players: 9 }, 'Invalid table size'],
    ['a fee above the balance', { roomId: '4p-10', players: 4 }, 'Insufficient balance'],
  ];
  for (const [name, room, refusal] of cases) {
    if (refusal === 'Insufficient balance') await dev.post('/__test/wallet', { userId: asha.userId, mainWallet: '6.00', winWallet: '3.00' });
    const before = await asha.wallet();
    asha.join(room);
    assert.equal((await asha.socket.next('sessionMessage')).argument, refusal, name);
    assert.equal((await asha.socket.next('startRoundWaiting')).argument, 0, `${name}: the client is told to stop waiting`);
    assert.deepEqual(await asha.wallet(), before, name);
  }
  assert.deepEqual(asha.socket.received('playerObject'), [], 'nobody was seated');
});

test('leaving or dropping out before the start gives the seat and the fee back', async t => {
  const dev = await startDevserver(t, { fastTimers: { ...TIMERS, matchmakingSeconds: 30 } });
  const asha = await newPlayer(t, dev);
  const ravi = await newPlayer(t, dev);
  const room = { roomId: '4p-10', players: 4 };
  const mainOf = async player => (await player.wallet()).mainWallet;

  asha.join(room);
  await asha.socket.next('playerObject');
  assert.equal(await mainOf(asha), '90.00');
  asha.socket.emit('leftFromTable', '');
  await waitUntil(async () => (await mainOf(asha)) === '100.00');

  asha.join(room);
  await asha.socket.next('playerObject');
  ravi.join(room);
  await ravi.socket.next('playerObject', entries => entries.length === 2);
  await asha.socket.drop();
  await waitUntil(async () => (await mainOf(asha)) === '100.00');
  const left = (await ravi.socket.next('playerObject')).argument;
  assert.deepEqual(left.map(entry => entry.userId), [ravi.userId]);
  assert.equal(await mainOf(ravi), '90.00');
});

test('a player whose connection dropped resumes the seat with userReconnect', async t => {
  // The devices' dice, so that the roll left to move is the test's six.
  const dev = await startDevserver(t, { fastTimers: TIMERS, serverDice: false });
  const asha = await newPlayer(t, dev);
  const ravi = await newPlayer(t, dev);
  const stranger = await newPlayer(t, dev);
  const room = { roomId: '2p-5', players: 2 };
  asha.join(room);
  await asha.socket.next('playerObject');
  ravi.join(room);
  const start = (await ravi.socket.next('playerObject', isStart)).argument;
  const tableId = start[0].tableId;
  assert.equal(turnOf(start), asha.userId);

  // Asha rolls a six, and her program dies before she moves.
  asha.roll(tableId, 6);
  assert.deepEqual((await ravi.socket.next('diceResult')).argument, { userId: asha.userId, diceNumber: 6 });
  await asha.socket.drop();
  await asha.reconnect();
  const cases = [
    ['another table', asha, String(Number(tableId) + 1), 'Reconnect Failed'],
    ['a user not at the table', stranger, tableId, 'Reconnect Failed'],
    ['its own table', asha, tableId, 'Reconnect Success'],
  ];
  for (const [name, player, id, answer] of cases) {
    player.socket.emit('userReconnect', { userId: player.userId, tableId: id, playerType: 'Real' });
    assert.equal((await player.socket.next('userReconnectMsg')).argument, answer, name);
  }
  const state = (await asha.socket.next('tableState')).argument;
  assert.ok(state.turnRemaining > 0 && state.turnRemaining <= 20);
  assert.deepEqual(state, {
    tableId, roomId: '2p-5', players: 2, gameMode: 'Classic', entryAmount: '5.00', winAmount: '9.00', isPrivate: false,
    RoomTime: '0', serverDice: false, turnUserId: asha.userId, turnPhase: 'move', diceNumber: 6, turnRemaining: state.turnRemaining, roomRemaining: 0,
  }, 'what a restarted client needs to rebuild the match, with the six still to move');
  const resumed = (await asha.socket.next('playerObject')).argument;
  assert.equal(isStart(resumed), true);
  assert.equal(turnOf(resumed), asha.userId, 'the turn is still hers');
  assert.equal((await asha.socket.next('rollDiceTimer')).argument, state.turnRemaining);
  assert.deepEqual(stranger.socket.received('tableState'), []);

  asha.move(tableId, 0);
  assert.deepEqual((await ravi.socket.next('moveTokenResult')).argument, { userId: asha.userId, tokenIndex: 0, diceNum: 6 });
  const after = (await asha.socket.next('playerObject')).argument;
  assert.deepEqual(positionsOf(after, asha.userId), [1, 0, 0, 0]);
  assert.equal(turnOf(after), asha.userId, 'a six plays again');
});

test('chat lines reach the other players only, and the online count answers', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const { asha, ravi, tableId } = await startTwoPlayerTable(t, dev);

  const line = { from: asha.userId, to: ravi.userId, title: 'm', desc: 'Good luck', tableId, userId: asha.userId, playerType: 'Real' };
  asha.socket.emit('sendMessage', line);
  asha.socket.emit('sendMessage', { ...line, title: 'x' });
  asha.socket.emit('sendMessage', { ...line, from: ravi.userId });
  asha.socket.emit('sendMessage', { ...line, desc: 'c'.repeat(5000) });
  asha.socket.emit('sendMessage', { ...line, title: 'c', desc: 'Rose' });
  assert.deepEqual((await ravi.socket.next('sendMessage')).argument, { from: asha.userId, to: ravi.userId, title: 'm', desc: 'Good luck' });
  assert.deepEqual((await ravi.socket.next('sendMessage')).argument, { from: asha.userId, to: ravi.userId, title: 'c', desc: 'Rose' });
  assert.deepEqual(asha.socket.received('sendMessage'), []);

  asha.socket.emit('onlinePlayerCount', '');
  assert.deepEqual((await asha.socket.next('onlinePlayerCount')).argument, { online: 2, private: 0 });
});

test('a shutdown gives back the fees of tables that have not finished', async t => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  t.after(() => fs.rmSync(dataDir, { recursive: true, force: true }));
  const first = await startDevserver(t, { dataDir, keepDataDir: true, fastTimers: { ...TIMERS, matchmakingSeconds: 30 } });
  const waiting = await newPlayer(t, first);
  const asha = await newPlayer(t, first);
  const ravi = await newPlayer(t, first);
  waiting.join({ roomId: '4p-10', players: 4 });
  await waiting.socket.next('playerObject');
  asha.join({ roomId: '2p-5', players: 2 });
  await asha.socket.next('playerObject');
  ravi.join({ roomId: '2p-5', players: 2 });
  await ravi.socket.next('playerObject', isStart);
  assert.equal((await waiting.wallet()).mainWallet, '90.00');
  assert.equal((await ravi.wallet()).mainWallet, '95.00');
  await first.handle.close();

  const second = await startDevserver(t, { dataDir, keepDataDir: true });
  for (const player of [waiting, asha, ravi]) {
    const wallet = (await second.get(`/__test/wallet?userId=${player.userId}`)).json.result;
    assert.deepEqual([wallet.mainWallet, wallet.winWallet], ['100.00', '0.00']);
  }
});
