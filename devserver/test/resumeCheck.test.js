'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { startTwoPlayerTable, turnOf, winnerOf } = require('./support/gamePlayers');

const TIMERS = { matchmakingSeconds: 2, tickMs: 50, turnSeconds: 20, botDelayMs: 2, moveDelayMs: 2 };

async function waitUntil(check, timeoutMs = 3000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

// The login refresh a signed-in program sends at start and at every match, with its session.
function refreshLogin(dev, player, token) {
  return dev.as({ token }).post('/login', { email: player.mobile, password: null, LoginType: 'phone', deviceId: `device-${player.mobile}` });
}

test('signing in again with a live session keeps it, so a seated player\'s connection keeps speaking', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const { asha, ravi, start, tableId } = await startTwoPlayerTable(t, dev);
  const refreshes = [
    ['with the live session', () => refreshLogin(dev, asha, asha.token), true],
    ['without a session', () => dev.login(asha.mobile, `device-${asha.mobile}`), false],
    ['with another user\'s session', () => refreshLogin(dev, asha, ravi.token), false],
  ];
  for (const [name, refresh, kept] of refreshes) {
    const answer = (await refresh()).json;
    assert.equal(answer.status, 1, name);
    assert.equal(answer.sessionToken === asha.token, kept, name);
  }
  assert.equal((await dev.as({ token: ravi.token }).post('/getplayerProgress', { userId: ravi.userId })).json.message !== 'Please login to continue.', true,
    'a sign-in of one user ends no session of another');

  // The seated connection announces again before its next message, and is still heard.
  const player = turnOf(start) === asha.userId ? asha : ravi;
  const other = player === asha ? ravi : asha;
  player.socket.emit('connnectsenduserid', { userId: player.userId, socketId: player.socket.sid });
  player.roll(tableId, 3);
  assert.equal((await other.socket.next('diceResult')).argument.userId, player.userId);
  assert.deepEqual(player.socket.received('joinRefused'), []);
});

// A started table whose first player's program died; started again, its check announces the user
// on a connection of its own and asks about the table, which still runs.
async function checkOfRestartedProgram(t) {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const { asha, ravi, tableId } = await startTwoPlayerTable(t, dev);
  await asha.socket.drop();
  const check = await asha.reconnect();
  check.emit('userReconnect', { userId: asha.userId, tableId, playerType: 'Real' });
  assert.equal((await check.next('userReconnectMsg')).argument, 'Reconnect Success');
  return { asha, ravi, tableId, check };
}

test('a restarted program\'s check finds its table on a connection of its own, and its game connection rejoins', async t => {
  const { asha, ravi, tableId, check } = await checkOfRestartedProgram(t);
  // The check hears the table as it stands.
  assert.equal((await check.next('tableState')).argument.tableId, tableId);
  assert.equal((await check.next('playerObject')).argument[0].isStart, true);

  // "Yes": the game's own connection asks again while the check's is still open, then the check closes.
  const game = await asha.reconnect();
  game.emit('userReconnect', { userId: asha.userId, tableId, playerType: 'Real' });
  assert.equal((await game.next('userReconnectMsg')).argument, 'Reconnect Success');
  const state = (await game.next('tableState')).argument;
  assert.deepEqual([state.entryAmount, state.winAmount, state.players], ['5.00', '9.00', 2]);
  await check.close();
  const turn = turnOf((await game.next('playerObject')).argument);
  (turn === asha.userId ? asha : ravi).roll(tableId, 4);
  const heard = (await game.next('diceResult')).argument;
  assert.equal(heard.userId, turn, 'the rejoined connection follows the table after the check has gone');
  assert.equal(game.received('isBotWinner').length + ravi.socket.received('isBotWinner').length, 0);
});

test('a "No" from the check leaves the table: the other player wins and is paid, and the table is gone', async t => {
  const { asha, ravi, tableId, check } = await checkOfRestartedProgram(t);
  check.emit('leftFromTable', '');
  const end = (await ravi.socket.next('playerObject', entries => winnerOf(entries) !== null)).argument;
  assert.equal(winnerOf(end), ravi.userId);
  await waitUntil(async () => (await ravi.wallet()).winWallet === '9.00');
  assert.equal((await asha.wallet()).mainWallet, '95.00');
  check.emit('userReconnect', { userId: asha.userId, tableId, playerType: 'Real' });
  assert.equal((await check.next('userReconnectMsg', answer => answer === 'Reconnect Failed')).argument, 'Reconnect Failed');
});

test('under server dice the table as it stands names the roll that waits to be moved', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const { asha, ravi, start, tableId } = await startTwoPlayerTable(t, dev);
  const players = { [asha.userId]: asha, [ravi.userId]: ravi };
  let turn = turnOf(start);
  let six = null;
  for (let roll = 0; roll < 200 && !six; roll++) {
    players[turn].roll(tableId, 1);
    const result = (await ravi.socket.next('diceResult')).argument;
    if (result.diceNumber === 6) six = result;
    else turn = turnOf((await ravi.socket.next('playerObject', entries => turnOf(entries) !== turn)).argument);
  }
  assert.ok(six, 'a six within 200 rolls');
  const player = players[six.userId];
  await player.socket.drop();
  const socket = await player.reconnect();
  socket.emit('userReconnect', { userId: player.userId, tableId, playerType: 'Real' });
  const state = (await socket.next('tableState')).argument;
  assert.deepEqual([state.turnUserId, state.turnPhase, state.diceNumber, state.rollIndex], [six.userId, 'move', 6, six.rollIndex]);
});
