'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { newPlayer, startTwoPlayerTable } = require('./support/gamePlayers');
const { EVENT_BURST, FLOOD_EVENTS, CHAT_BURST } = require('../src/game/EventLimiter');

// One displayed second lasts 100 ms, and every allowance runs on that clock.
const TIMERS = { tickMs: 100, turnSeconds: 20, moveDelayMs: 2 };

function within(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(what)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

test('a flood from one connection is cut off and closes it, while the other tables play on', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const { asha, ravi, tableId } = await startTwoPlayerTable(t, dev);
  const vandal = await newPlayer(t, dev);
  const frame = `42${JSON.stringify(['diceRoll', { isTest: 'Yes', diceNumber: 6, tableId: '1', userId: vandal.userId, playerType: 'Real' }])}`;
  for (let i = 0; i < 50000; i++) vandal.socket.ws.send(frame);
  asha.roll(tableId, 3);
  const relayed = Date.now();
  assert.equal((await ravi.socket.next('diceResult')).argument.userId, asha.userId);
  assert.ok(Date.now() - relayed < 1000, `the other table waited ${Date.now() - relayed} ms`);
  await within(vandal.socket.closed, 5000, 'the flooding connection is still open');

  const handled = dev.logs.filter(line => line.includes(`event diceRoll from ${vandal.socket.sid}`)).length;
  assert.ok(handled <= EVENT_BURST + FLOOD_EVENTS, `${handled} flood events were handled`);
  assert.equal(dev.logs.filter(line => line.includes(`closed ${vandal.socket.sid}: event flood`)).length, 1);
});

test('a chat flood is not relayed whole, and the sender may go on playing', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const { asha, ravi, tableId } = await startTwoPlayerTable(t, dev);
  const lines = 30;
  for (let i = 0; i < lines; i++) {
    asha.socket.emit('sendMessage', { from: asha.userId, to: ravi.userId, title: 'm', desc: `line ${i}`, tableId, userId: asha.userId, playerType: 'Real' });
  }
  asha.roll(tableId, 3);
  await ravi.socket.next('diceResult');
  const relayed = ravi.socket.received('sendMessage').map(message => message.desc);
  assert.ok(relayed.length >= CHAT_BURST && relayed.length < lines, `${relayed.length} of ${lines} lines relayed`);
  assert.deepEqual(relayed.slice(0, CHAT_BURST), Array.from({ length: CHAT_BURST }, (_, i) => `line ${i}`));
});

test('a client at the game client\'s own pace is never held back', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const asha = await newPlayer(t, dev);
  // Two events every 0.2 displayed seconds, the most the game client sends, for 12 seconds.
  const pairs = 60;
  for (let i = 0; i < pairs; i++) {
    asha.socket.emit('connnectsenduserid', { userId: asha.userId, socketId: asha.socket.sid });
    asha.socket.emit('onlinePlayerCount', '');
    await new Promise(resolve => setTimeout(resolve, TIMERS.tickMs / 5));
  }
  for (let i = 0; i < pairs; i++) await asha.socket.next('onlinePlayerCount');
  assert.ok(!dev.logs.some(line => line.includes('dropping events')));
});
