'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { newPlayer, turnOf, winnerOf } = require('./support/gamePlayers');

// Waits long enough for every player of a case to sit down before the table gives up.
const TIMERS = { matchmakingSeconds: 20, tickMs: 30, turnSeconds: 20, botDelayMs: 2, moveDelayMs: 2 };
const isStart = entries => entries[0]?.isStart === true;

test('a paid table that does not fill gives every fee back and says so', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const cases = [
    // [room, players joining, fee]
    [{ roomId: '2p-5', players: 2 }, 1, '5.00'],
    [{ roomId: '4p-10', players: 4 }, 3, '10.00'],
  ];
  for (const [room, count, fee] of cases) {
    const players = [];
    for (let i = 0; i < count; i++) players.push(await newPlayer(t, dev));
    for (const player of players) {
      player.join(room);
      await player.socket.next('playerObject');
    }
    for (const player of players) {
      const refund = (await player.socket.next('entryRefund', undefined, 3000)).argument;
      assert.deepEqual(refund, {
        tableId: refund.tableId, refund: fee, mainWallet: '100.00', winWallet: '0.00',
        message: `No opponent joined in time. Your entry fee of ${fee} is back in your wallet.`,
      }, room.roomId);
      assert.equal((await player.socket.next('startRoundWaiting')).argument, 0, 'a client that knows no refund still stops waiting');
      assert.equal((await player.wallet()).mainWallet, '100.00');
      assert.deepEqual(player.socket.received('playerObject').filter(isStart), [], 'no computer player was seated');
    }
  }
  // The refunded player is free to sit down again.
  const again = await newPlayer(t, dev);
  again.join({ roomId: '2p-5', players: 2 });
  await again.socket.next('entryRefund', undefined, 3000);
  again.join({ roomId: '2p-5', players: 2 });
  assert.equal((await again.socket.next('playerObject')).argument[0].userId, again.userId);
});

test('a player out of lives at a three-seat table is told so and the others play on', async t => {
  const dev = await startDevserver(t, { fastTimers: { ...TIMERS, turnSeconds: 5, lives: 1 } });
  const [asha, ravi, mira] = [await newPlayer(t, dev), await newPlayer(t, dev), await newPlayer(t, dev)];
  const room = { roomId: '3p-10-a', players: 3 };
  for (const player of [asha, ravi, mira]) {
    player.join(room);
    await player.socket.next('playerObject');
  }
  const start = (await ravi.socket.next('playerObject', isStart)).argument;
  const tableId = start[0].tableId;
  assert.equal(turnOf(start), asha.userId);

  // Asha lets her turn run out; the table goes on with the next player.
  const out = (await asha.socket.next('playerOut', undefined, 3000)).argument;
  assert.deepEqual(out, { tableId, userId: asha.userId, result: 'Lose', reason: 'No lives left' });
  const next = (await ravi.socket.next('playerObject', entries => turnOf(entries) !== asha.userId)).argument;
  assert.equal(next.find(entry => entry.userId === asha.userId).status, 'Left');
  assert.equal(winnerOf(next), null);
  const seen = asha.socket.history.length;
  const player = next.find(entry => entry.isturn).userId === ravi.userId ? ravi : mira;
  player.roll(tableId, 3);
  await ravi.socket.next('playerObject');
  assert.equal(asha.socket.history.length, seen, 'the table no longer talks to her');

  // She can sit down at another table at once.
  asha.join({ roomId: '2p-5', players: 2 });
  assert.deepEqual((await asha.socket.next('playerObject')).argument.map(entry => entry.userId), [asha.userId]);
  assert.equal((await asha.wallet()).mainWallet, '85.00', 'her lost fee and the new one');
});

test('a player who leaves a running table hears no more of it at the next table', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const [asha, ravi, mira, kiran] = [await newPlayer(t, dev), await newPlayer(t, dev), await newPlayer(t, dev), await newPlayer(t, dev)];
  for (const player of [asha, ravi, mira]) {
    player.join({ roomId: '3p-10-a', players: 3 });
    await player.socket.next('playerObject');
  }
  const start = (await ravi.socket.next('playerObject', isStart)).argument;
  const oldTable = start[0].tableId;
  asha.socket.emit('leftFromTable', '');
  asha.join({ roomId: '2p-5', players: 2 });
  kiran.join({ roomId: '2p-5', players: 2 });
  const newTable = (await asha.socket.next('playerObject', entries => isStart(entries) && entries[0].tableId !== oldTable)).argument[0].tableId;

  // The old table plays on: its next turns reach Ravi and Mira only.
  const next = (await ravi.socket.next('playerObject', entries => turnOf(entries) !== asha.userId)).argument;
  (turnOf(next) === ravi.userId ? ravi : mira).roll(oldTable, 3);
  await ravi.socket.next('playerObject');
  const tablesHeard = asha.socket.received('playerObject').map(entries => entries[0].tableId);
  assert.equal(tablesHeard.at(-1), newTable);
  assert.equal(tablesHeard.lastIndexOf(oldTable) < tablesHeard.indexOf(newTable), true, 'nothing of the old table after the new one');
  assert.ok(!asha.socket.received('diceResult').some(roll => roll.userId !== kiran.userId), 'no roll of the old table');
});

test('the home counts answer the players seated, by table size and by kind of room', async t => {
  const dev = await startDevserver(t, { fastTimers: { ...TIMERS, matchmakingSeconds: 59 } });
  const counts = async () => (await dev.postForm('/get_Home_players', {}, 'gameServer')).json;
  const steps = [
    // [room a new player joins, counts afterwards]
    [{ roomId: '2p-5', players: 2 }, { count2player: '1', count4player: '0', timer: '0', nontimer: '1', playerCount: '1' }],
    [{ roomId: '2p-5', players: 2 }, { count2player: '2', count4player: '0', timer: '0', nontimer: '2', playerCount: '2' }],
    [{ roomId: 't2p-10-a', players: 2 }, { count2player: '3', count4player: '0', timer: '1', nontimer: '2', playerCount: '3' }],
    [{ roomId: '4p-10', players: 4 }, { count2player: '3', count4player: '1', timer: '1', nontimer: '3', playerCount: '4' }],
  ];
  assert.equal((await counts()).playerCount, '0');
  for (const [room, expected] of steps) {
    const player = await newPlayer(t, dev);
    player.join(room);
    await player.socket.next('playerObject');
    assert.deepEqual(await counts(), expected, room.roomId);
  }
});
