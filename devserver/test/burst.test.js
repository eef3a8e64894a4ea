'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { TestSocket } = require('./support/socketIoClient');

test('a burst reaches the named connection whole and in order', async t => {
  const dev = await startDevserver(t);
  const socket = await TestSocket.connect(dev.handle.ports.gameServer);
  t.after(() => socket.ws.close());
  const answer = await dev.post('/__test/burst', { socketId: socket.sid, event: 'rollDiceTimer', count: 500 });
  assert.equal(answer.json?.success, 1, answer.body);
  const received = [];
  while (received.length < 500) received.push((await socket.next('rollDiceTimer')).argument);
  assert.deepEqual(received, Array.from({ length: 500 }, (_, i) => i));
});

test('a burst request that names nothing usable is refused', async t => {
  const dev = await startDevserver(t);
  const socket = await TestSocket.connect(dev.handle.ports.gameServer);
  t.after(() => socket.ws.close());
  const good = { socketId: socket.sid, event: 'rollDiceTimer', count: 3 };
  const cases = [
    ['unknown connection', { ...good, socketId: 'nobody' }, 404],
    ['connection of the other server', { ...good, server: 'tournamentServer' }, 404],
    ['unknown server', { ...good, server: 'constructor' }, 400],
    ['reserved event name', { ...good, event: 'disconnect' }, 400],
    ['no count', { ...good, count: undefined }, 400],
    ['count as text', { ...good, count: '3' }, 400],
    ['count too large', { ...good, count: 1001 }, 400],
    ['count zero', { ...good, count: 0 }, 400],
  ];
  for (const [name, body, httpStatus] of cases) {
    const answer = await dev.post('/__test/burst', body);
    assert.equal(answer.httpStatus, httpStatus, name);
  }
  await dev.post('/__test/burst', good);
  assert.equal((await socket.next('rollDiceTimer')).argument, 0, 'the refusals sent nothing');
});
