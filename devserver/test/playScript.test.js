'use strict';

// `make play` runs scripts/play: the game must find the devserver serving from its first request.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.join(__dirname, '..', '..');
const SERVERS = ['mainApi', 'gameServer', 'tournamentServer', 'auxiliaryApi', 'paymentHost'];
const WAIT_MS = 30000;

// Ports free a moment ago; the play script has no way to bind any free one.
async function freePorts(count) {
  const servers = await Promise.all(Array.from({ length: count }, () => new Promise(resolve => {
    const server = net.createServer().listen(0, '127.0.0.1', () => resolve(server));
  })));
  const ports = servers.map(server => server.address().port);
  await Promise.all(servers.map(server => new Promise(resolve => server.close(resolve))));
  return ports;
}

// A game stand-in that writes whether the main API accepts a connection the moment it starts.
async function setUp(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-play-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const ports = await freePorts(SERVERS.length);
  const config = JSON.parse(fs.readFileSync(path.join(ROOT, 'config', 'default.json'), 'utf8'));
  config.devserver.ports = Object.fromEntries(SERVERS.map((name, i) => [name, ports[i]]));
  fs.writeFileSync(path.join(dir, 'config.json'), JSON.stringify(config));
  const game = path.join(dir, 'game');
  fs.writeFileSync(game, `#!/usr/bin/env bash
if (exec 3<>/dev/tcp/127.0.0.1/${ports[0]}) 2>/dev/null; then echo up; else echo down; fi > "${dir}/result"
`, { mode: 0o755 });
  return { dir, game, mainPort: ports[0] };
}

function play({ dir, game }) {
  const child = spawn('bash', [path.join(ROOT, 'scripts', 'play'), game], {
    env: { ...process.env, LUDO_CONFIG: path.join(dir, 'config.json'), LUDO_DATA_DIR: path.join(dir, 'data') },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stdout.on('data', chunk => { output += chunk; });
  child.stderr.on('data', chunk => { output += chunk; });
  const timer = setTimeout(() => child.kill('SIGKILL'), WAIT_MS);
  return new Promise(resolve => child.on('exit', code => {
    clearTimeout(timer);
    resolve({ code, output });
  }));
}

test('the game starts only once the devserver serves', async t => {
  const setup = await setUp(t);
  const { code, output } = await play(setup);
  assert.equal(code, 0, output);
  assert.equal(fs.readFileSync(path.join(setup.dir, 'result'), 'utf8'), 'up\n');
  assert.match(output, /devserver ready/);
  assert.equal(fs.statSync(path.join(setup.dir, 'data', 'devserver.log')).mode & 0o077, 0, 'the log shows OTPs');
});

test('a devserver that cannot start ends the script with a message instead of the game', async t => {
  const setup = await setUp(t);
  const taken = net.createServer().listen(setup.mainPort, '127.0.0.1');
  t.after(() => taken.close());
  await new Promise(resolve => taken.once('listening', resolve));
  const { code, output } = await play(setup);
  assert.equal(code, 1);
  assert.match(output, /The devserver stopped before it was ready; see .*devserver\.log/);
  assert.ok(!fs.existsSync(path.join(setup.dir, 'result')), 'the game did not run');
});
