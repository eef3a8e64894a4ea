'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { ManualClock } = require('../src/game/gameClocks');
const { startDevserver } = require('./support/devserver');
const { newPlayer, turnOf } = require('./support/gamePlayers');

test('a manual clock runs its timers in time order, only when moved on, including those set on the way', () => {
  const clock = new ManualClock();
  const ran = [];
  clock.after(300, () => ran.push('late'));
  clock.after(100, () => {
    ran.push('early');
    clock.after(50, () => ran.push('set by early'));
    clock.after(500, () => ran.push('beyond'));
  });
  clock.after(100, () => ran.push('early too'));
  const cancelled = clock.after(200, () => ran.push('cancelled'));
  clock.cancel(cancelled);
  assert.equal(clock.nextDueMs(), 100);
  clock.advance(99);
  assert.deepEqual(ran, [], 'nothing is due before its time');
  clock.advance(201);
  assert.deepEqual(ran, ['early', 'early too', 'set by early', 'late']);
  assert.equal(clock.nowMs, 300);
  assert.equal(clock.nextDueMs(), 600);
  clock.advance(300);
  assert.equal(ran.at(-1), 'beyond');
  assert.equal(clock.nextDueMs(), null);
});

test('with the test clock a table counts down, plays its computer seats and misses turns only as the clock moves', async t => {
  const dev = await startDevserver(t, { testClock: true });
  const advance = async ms => {
    const answer = await dev.post('/__test/clock', { advanceMs: ms });
    assert.equal(answer.json?.status, 1, answer.body);
    return answer.json.result;
  };
  const asha = await newPlayer(t, dev, { name: 'Asha' });
  asha.join({ roomId: '2p-free', players: 2 });
  await asha.socket.next('playerObject');
  assert.equal((await asha.socket.next('startRoundWaiting')).argument, 30);

  const waited = await advance(999);
  assert.equal(waited.nowMs, 999);
  assert.equal(waited.nextDueMs, 1000, 'the countdown waits for the clock');
  assert.deepEqual(asha.socket.received('startRoundWaiting'), [30]);
  await advance(1);
  assert.equal((await asha.socket.next('startRoundWaiting')).argument, 29);

  // The rest of the wait at once: the table gives up waiting and a computer seat takes the other chair.
  await advance(29 * 1000);
  const start = (await asha.socket.next('playerObject', entries => entries[0]?.isStart === true)).argument;
  assert.equal(start.length, 2);
  const bot = start.find(entry => entry.userId !== asha.userId).userId;
  assert.equal(turnOf(start), asha.userId, 'the first to join plays first');

  // Asha does nothing: her turn runs out after its twenty counted seconds and costs a life.
  const lives = start.find(entry => entry.userId === asha.userId).totalLifes;
  await advance(20 * 1000 - 1);
  assert.equal(asha.socket.received('playerObject').filter(entries => turnOf(entries) === bot).length, 0);
  await advance(1);
  const botTurn = (await asha.socket.next('playerObject', entries => turnOf(entries) === bot)).argument;
  assert.equal(botTurn.find(entry => entry.userId === asha.userId).totalLifes, lives - 1);

  // The computer seat rolls after its usual delay of table time, not before.
  await advance(1199);
  assert.equal(asha.socket.received('diceResult').length, 0);
  await advance(1);
  assert.equal((await asha.socket.next('diceResult')).argument.userId, bot);
});

test('the clock cannot be moved while the tables keep real time, nor by a malformed step', async t => {
  const realTime = await startDevserver(t);
  const refused = await realTime.post('/__test/clock', { advanceMs: 10 });
  assert.equal(refused.httpStatus, 409);
  assert.equal(refused.json.message, 'The game clock runs in real time');

  const manual = await startDevserver(t, { testClock: true });
  for (const advanceMs of [-1, 1.5, '10', null, 3600 * 1000 + 1]) {
    const answer = await manual.post('/__test/clock', { advanceMs });
    assert.equal(answer.httpStatus, 400, JSON.stringify(advanceMs));
  }
  assert.equal((await manual.post('/__test/clock', { advanceMs: 0 })).json.result.nowMs, 0);
});
