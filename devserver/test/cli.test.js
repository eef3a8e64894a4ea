'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.join(__dirname, '..');
const CONFIG = path.join(ROOT, '..', 'config', 'default.json');
const WAIT_MS = 10000;

function run(args) {
  const child = spawn(process.execPath, [path.join(ROOT, 'src', 'index.js'), ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  child.stdout.on('data', chunk => { stdout += chunk; });
  const exited = new Promise(resolve => child.on('exit', (code, signal) => resolve({ code, signal })));
  return { child, exited, stdout: () => stdout };
}

function within(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), ms); });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

function readyLine(server) {
  return within(new Promise(resolve => {
    server.child.stdout.on('data', () => { if (server.stdout().includes('\n')) resolve(server.stdout().split('\n')[0]); });
  }), WAIT_MS, 'ready line');
}

test('the command prints one ready line, serves, and stops on SIGTERM', async t => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  t.after(() => fs.rmSync(dataDir, { recursive: true, force: true }));
  const server = run(['--config', CONFIG, '--data-dir', path.join(dataDir, 'nested'), '--free-ports', '--fast-timers', '--server-dice', 'off']);
  t.after(() => server.child.kill('SIGKILL'));

  const line = await readyLine(server);
  const ready = JSON.parse(line);
  assert.equal(ready.ready, true);
  assert.deepEqual(Object.keys(ready.ports), ['mainApi', 'gameServer', 'tournamentServer', 'auxiliaryApi', 'paymentHost']);
  assert.equal(new Set(Object.values(ready.ports)).size, 5);
  assert.equal(ready.testSecret, undefined, 'no test routes unless asked for');
  const testRoute = await fetch(`http://127.0.0.1:${ready.ports.mainApi}/__test/otp?mobile=9000000001`, { signal: AbortSignal.timeout(5000) });
  assert.equal(testRoute.status, 404);

  const answer = await fetch(`http://127.0.0.1:${ready.ports.tournamentServer}/getCurrentTime`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}', signal: AbortSignal.timeout(5000),
  });
  assert.equal((await answer.json()).status, 1);
  const settings = await fetch(`http://127.0.0.1:${ready.ports.mainApi}/getSettings`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}', signal: AbortSignal.timeout(5000),
  });
  assert.equal((await settings.json()).result[0].serverDice, false, 'one switch turns the server dice off');

  server.child.kill('SIGTERM');
  assert.deepEqual(await within(server.exited, WAIT_MS, 'exit'), { code: 0, signal: null });
  assert.equal(server.stdout(), `${line}\n`, 'nothing else on stdout');
});

test('with --test-routes the ready line carries the secret the test routes want', async t => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  t.after(() => fs.rmSync(dataDir, { recursive: true, force: true }));
  const server = run(['--config', CONFIG, '--data-dir', dataDir, '--free-ports', '--test-routes']);
  t.after(() => server.child.kill('SIGKILL'));
  const line = await readyLine(server);
  const { ports, testSecret } = JSON.parse(line);
  assert.match(testSecret, /^[0-9a-f]{48}$/);
  const otp = secret => fetch(`http://127.0.0.1:${ports.mainApi}/__test/otp?mobile=9000000001`,
    { headers: secret ? { 'X-Test-Secret': secret } : {}, signal: AbortSignal.timeout(5000) });
  assert.equal((await otp(null)).status, 403);
  assert.equal((await otp(testSecret)).status, 404, 'past the guard: no code was sent to that number');
});

test('bad arguments end with a usage message', async () => {
  for (const args of [['--data-dir'], ['--config', CONFIG, '--data-dir', os.tmpdir(), '--server-dice', 'maybe']]) {
    const server = run(args);
    assert.equal((await within(server.exited, WAIT_MS, 'exit')).code, 2, args.join(' '));
  }
});
