'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');

const VERSION = ['/getGameVersion', 'mainApi'];
const SERVER_TIME = ['/getCurrentTime', 'tournamentServer'];

test('injected faults, per path and on every server', async t => {
  const dev = await startDevserver(t);
  const call = ([route, server]) => dev.post(route, {}, server);
  const inject = fault => dev.post('/__test/fault', fault);

  const cases = [
    ['an error status', VERSION, { mode: 'status', status: 500 }, async target => {
      const answer = await call(target);
      assert.equal(answer.httpStatus, 500);
    }],
    ['a closed connection', SERVER_TIME, { mode: 'close' }, async target => {
      await assert.rejects(call(target));
    }],
    ['a delay', VERSION, { mode: 'delay', ms: 300 }, async target => {
      const started = Date.now();
      const answer = await call(target);
      assert.ok(Date.now() - started >= 290);
      assert.equal(answer.json.status, 1, 'a delayed request is still answered');
    }],
  ];
  for (const [name, target, fault, expectFault] of cases) {
    await t.test(name, async () => {
      assert.equal((await inject({ path: target[0], times: 1, ...fault })).json.success, 1);
      await expectFault(target);
      assert.equal((await call(target)).json.status, 1, 'cleared after `times` requests');
    });
  }

  await t.test('a fault without `times` stays until `none`', async () => {
    await inject({ path: '/getGameVersion', mode: 'status', status: 503 });
    assert.equal((await call(VERSION)).httpStatus, 503);
    assert.equal((await call(VERSION)).httpStatus, 503);
    assert.equal((await call(SERVER_TIME)).json.status, 1, 'other paths are untouched');
    await inject({ path: '/getGameVersion', mode: 'none' });
    assert.equal((await call(VERSION)).json.status, 1);
  });

  await t.test('the test paths cannot be broken', async () => {
    await inject({ path: '/__test/fault', mode: 'status', status: 500 });
    assert.equal((await inject({ path: '/__test/fault', mode: 'none' })).httpStatus, 200);
  });

  await t.test('a closed request is logged as such', () => {
    assert.ok(dev.logs.some(line => line.startsWith('[tournamentServer] POST /getCurrentTime closed')), dev.logs.join('\n'));
  });

  await t.test('malformed fault descriptions are refused', async () => {
    for (const fault of [
      { path: 'login', mode: 'close' },
      { path: '/login', mode: 'explode' },
      { path: '/login', mode: 'delay', ms: -1 },
      { path: '/login', mode: 'delay', ms: '100' },
      { path: '/login', mode: 'status', status: 42 },
      { path: '/login', mode: 'close', times: 0 },
    ]) {
      assert.equal((await inject(fault)).httpStatus, 400, JSON.stringify(fault));
    }
  });
});

test('stopping neither waits for a delayed request nor runs it afterwards', async t => {
  const delayMs = 1500;
  const dev = await startDevserver(t);
  await dev.post('/__test/fault', { path: '/getsociallink', mode: 'delay', ms: delayMs });
  const pending = dev.get('/getsociallink');
  await new Promise(resolve => setTimeout(resolve, 100));
  const started = Date.now();
  await dev.handle.close();
  assert.ok(Date.now() - started < delayMs / 2);
  await assert.rejects(pending);
  await new Promise(resolve => setTimeout(resolve, delayMs));
  assert.ok(!dev.logs.some(line => line.includes('failed')), dev.logs.join('\n'));
});
