'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { newPlayer, winnerOf, joinPayload } = require('./support/gamePlayers');
const { TestSocket } = require('./support/socketIoClient');

const TIMERS = { matchmakingSeconds: 20, tickMs: 30, turnSeconds: 2, lives: 1, botDelayMs: 2, moveDelayMs: 2 };
const MINUTE = 60 * 1000;
const isStart = entries => entries[0]?.isStart === true;

async function tournamentDay(t, timers = TIMERS) {
  const dev = await startDevserver(t, { fastTimers: timers });
  const list = (await dev.post('/getTournaments', {}, 'tournamentServer')).json.result;
  const idOf = name => list.find(entry => entry.tournamentName === name).tournamentId;
  const register = (player, tournamentId) => dev.as(player).post('/tournamentRegistration', { userId: player.userId, tournamentId }, 'tournamentServer');
  // Registration closes at the start, so tests register first and then move the start.
  const startsIn = (tournamentId, ms) => dev.handle.context.db.prepare('UPDATE tournaments SET start_at = ? WHERE id = ?').run(Date.now() + ms, Number(tournamentId));
  const player = () => newPlayer(t, dev, { server: 'tournamentServer' });
  return { dev, idOf, register, startsIn, player };
}

test('a tournament table opens only to registered players of the running round, and says why not', async t => {
  const { dev, idOf, register, startsIn, player } = await tournamentDay(t);
  const cup = idOf('Morning Cup');
  const [asha, ravi, stranger] = [await player(), await player(), await player()];
  const anonymous = { socket: await TestSocket.connect(dev.handle.ports.tournamentServer) };
  t.after(() => anonymous.socket.close());
  anonymous.join = room => anonymous.socket.emit('joinTournament', joinPayload(asha.userId, room));
  for (const someone of [asha, ravi]) assert.equal((await register(someone, cup)).json.success, 1);
  const room = { roomId: cup, players: 2 };

  const cases = [
    ['a connection that names no user of its own', anonymous, 0, 'NOT_SIGNED_IN', 'Please sign in again'],
    ['a player who did not register', stranger, 0, 'NOT_REGISTERED', 'Not registered'],
    ['before the start', asha, 5 * MINUTE, 'ROUND_NOT_STARTED', 'This round has not started yet'],
    ['after the entry window', asha, -3 * MINUTE, 'ENTRY_CLOSED', 'Entry to this round is closed'],
    ['a tournament that does not exist', asha, 0, 'TOURNAMENT_NOT_FOUND', 'Tournament not found', { roomId: '999', tournamentId: '999' }],
  ];
  for (const [name, someone, offset, reason, message, other = {}] of cases) {
    startsIn(cup, offset);
    someone.join({ ...room, ...other });
    assert.deepEqual((await someone.socket.next('joinRefused')).argument, { event: 'joinTournament', reason, message }, name);
    assert.equal((await someone.socket.next('sessionMessage')).argument, message, name);
  }

  startsIn(cup, -30 * 1000);
  asha.join(room);
  assert.equal((await asha.socket.next('sessionMessage')).argument, 'Success');
  ravi.join(room);
  const start = (await asha.socket.next('playerObject', isStart)).argument;
  assert.deepEqual(start.map(entry => [entry.userId, entry.isBot]), [[asha.userId, false], [ravi.userId, false]]);

  // Asha misses her turn and loses her only life: her round is over, and so is Ravi's table.
  const end = (await ravi.socket.next('playerObject', entries => winnerOf(entries) !== null, 3000)).argument;
  assert.equal(winnerOf(end), ravi.userId);
  assert.equal((await asha.socket.next('playerOut')).argument.result, 'Lose');
  for (const someone of [asha, ravi]) {
    someone.join(room);
    assert.equal((await someone.socket.next('joinRefused')).argument.reason, 'ROUND_PLAYED', 'a round is played once, won or lost');
  }
  assert.deepEqual(stranger.socket.received('playerObject'), []);
});

test('a paid tournament seats no computer players: a lone player goes through, a free one plays the computer', async t => {
  const { idOf, register, startsIn, player } = await tournamentDay(t);
  const cup = idOf('Morning Cup');
  const asha = await player();
  await register(asha, cup);
  startsIn(cup, 0);
  asha.join({ roomId: cup, players: 2 });
  assert.equal((await asha.socket.next('startRoundWaiting', count => count === 0)).argument, 0, 'nobody came: the round is hers');
  assert.deepEqual(asha.socket.received('playerObject').filter(isStart), []);
  asha.join({ roomId: cup, players: 2 });
  assert.equal((await asha.socket.next('joinRefused')).argument.reason, 'ROUND_PLAYED');
  assert.equal((await asha.wallet()).mainWallet, '90.00', 'the registration fee is the only charge');

  const free = idOf('Free Roll');
  const ravi = await player();
  await register(ravi, free);
  startsIn(free, 0);
  ravi.join({ roomId: free, players: 4 });
  const start = (await ravi.socket.next('playerObject', isStart, 3000)).argument;
  assert.deepEqual(start.map(entry => entry.isBot), [false, true, true, true]);
});
