'use strict';

// Load benchmark of the game server: N two-player tables played by scripted clients as fast as the
// fast timers allow. It reports the events per second the server takes in and sends out, and the
// time from a player's diceRoll to the opponent's diceResult (p50, p99, max).
//
//   node bench/gameLoad.js [--tables 50,100,200] [--seconds 10] [--cpu N|none] [--devserver DIR] [--flood N]
//
// `--flood N` has one more connection send N events back to back as the measurement starts, to
// show what one misbehaving client costs every other table.
// The server runs as its own process pinned to one core (`--cpu`, default the last core), so the
// clients, spread over worker threads, do not compete with it. `--devserver` names the devserver
// checkout to measure, so the same script measures an older commit.
const { Worker, isMainThread, parentPort, workerData } = require('node:worker_threads');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOMS = ['2p-5', '2p-10-a', '2p-10-b', '2p-25', '2p-50'];
const START_TIMEOUT_MS = 60000;

function parseArguments(argv) {
  const options = { tables: [50, 100, 200], seconds: 10, cpu: String(os.cpus().length - 1), devserver: path.join(__dirname, '..'), flood: 0 };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${name} needs a value`);
    if (name === '--tables') options.tables = value.split(',').map(Number);
    else if (name === '--seconds') options.seconds = Number(value);
    else if (name === '--cpu') options.cpu = value;
    else if (name === '--devserver') options.devserver = path.resolve(value);
    else if (name === '--flood') options.flood = Number(value);
    else throw new Error(`unknown argument ${name}`);
  }
  if (!options.tables.every(n => Number.isInteger(n) && n > 0) || !(options.seconds > 0) || !(Number.isInteger(options.flood) && options.flood >= 0)) {
    throw new Error('bad --tables, --seconds or --flood');
  }
  return options;
}

// Accounts go straight into the database of the checkout under test, so the benchmark needs no
// sign-up route and measures only the game server.
function seedPlayers(devserver, dataDir, count) {
  fs.mkdirSync(dataDir, { recursive: true });
  const { openDatabase } = require(path.join(devserver, 'src', 'storage', 'openDatabase'));
  const db = openDatabase(path.join(dataDir, 'devserver.sqlite'));
  const insert = db.prepare(`INSERT INTO users (name, mobile, login_type, referral_code, verified, main_paise, created_at)
    VALUES (?, ?, 'phone', ?, 1, 1000000000, ?)`);
  const ids = db.transaction(() => Array.from({ length: count }, (_, i) => String(
    insert.run(`Bench${i}`, String(8000000000 + i), `BENCH${i}`, Date.now()).lastInsertRowid)))();
  db.close();
  return ids;
}

function startServer(options, dataDir) {
  const node = [process.execPath, path.join(options.devserver, 'src', 'index.js'),
    '--config', path.join(options.devserver, '..', 'config', 'default.json'), '--data-dir', dataDir, '--free-ports', '--fast-timers'];
  const pinned = options.cpu !== 'none' && spawnSync('taskset', ['--version']).status === 0;
  // The server logs every event, to a file as when it is played against.
  const log = fs.openSync(path.join(dataDir, 'devserver.log'), 'w');
  const child = spawn(pinned ? 'taskset' : node[0], pinned ? ['-c', options.cpu, ...node] : node.slice(1), { stdio: ['ignore', 'pipe', log] });
  fs.closeSync(log);
  return new Promise((resolve, reject) => {
    let out = '';
    child.once('exit', code => reject(new Error(`devserver exited with ${code}`)));
    child.stdout.on('data', chunk => {
      out += chunk;
      if (out.includes('\n')) resolve({ child, ports: JSON.parse(out.split('\n')[0]).ports, pinned });
    });
  });
}

function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}

async function runLevel(options, tables) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-bench-'));
  try {
    const ids = seedPlayers(options.devserver, dataDir, tables * 2 + 1);
    const flooderId = ids.pop();
    const server = await startServer(options, dataDir);
    try {
      const workerCount = Math.min(ROOMS.length, Math.max(1, Math.ceil(tables / 40)));
      // Each worker plays its own room, so every table's two players live in the same thread.
      const shares = Array.from({ length: workerCount }, (_, w) => Math.floor(tables / workerCount) + (w < tables % workerCount ? 1 : 0));
      let next = 0;
      // The flood leaves from this thread, so that sending it holds up none of the measured players.
      const flooder = options.flood ? await floodingConnection(server.ports.gameServer, flooderId) : null;
      const onMeasuring = () => flooder?.flood(options.flood);
      const results = await Promise.all(shares.map((share, w) => {
        const userIds = ids.slice(next * 2, (next + share) * 2);
        next += share;
        return runWorker({ port: server.ports.gameServer, userIds, room: ROOMS[w], seconds: options.seconds }, w === 0 ? onMeasuring : null);
      }));
      flooder?.ws.terminate();
      const latencies = results.flatMap(result => result.latencies).sort((a, b) => a - b);
      const events = results.reduce((sum, result) => sum + result.events, 0);
      const unstarted = results.reduce((sum, result) => sum + result.unstarted, 0);
      return {
        tables, pinned: server.pinned, unstarted, floodClosed: flooder?.closed,
        eventsPerSecond: Math.round(events / options.seconds),
        rolls: latencies.length,
        p50: percentile(latencies, 0.5), p99: percentile(latencies, 0.99), max: latencies.at(-1),
      };
    } finally {
      server.child.kill('SIGTERM');
    }
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}

// `onMeasuring` runs when the worker's players are seated and the measurement starts.
function runWorker(data, onMeasuring) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(__filename, { workerData: data });
    worker.on('message', message => (message === 'measuring' ? onMeasuring?.() : resolve(message)));
    worker.once('error', reject);
  });
}

// A connection that announces its user, sits at no table, and on `flood(count)` sends that many
// diceRoll events back to back.
function floodingConnection(port, userId) {
  const WebSocket = require('ws');
  const ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?EIO=4&transport=websocket`);
  const connection = { ws, closed: false };
  ws.once('close', () => { connection.closed = true; });
  ws.on('error', () => {});
  connection.flood = count => {
    const frame = `42${JSON.stringify(['diceRoll', { isTest: 'Yes', diceNumber: 6, tableId: '0', userId, playerType: 'Real' }])}`;
    for (let i = 0; i < count && ws.readyState === WebSocket.OPEN; i++) ws.send(frame);
  };
  return new Promise(resolve => {
    ws.on('message', data => {
      const text = data.toString();
      if (text.startsWith('0')) ws.send('40');
      else if (text === '2') ws.send('3');
      else if (text.startsWith('40')) {
        ws.send(`42${JSON.stringify(['connnectsenduserid', { userId, socketId: JSON.parse(text.slice(2)).sid }])}`);
        resolve(connection);
      }
    });
  });
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  console.log(`devserver: ${options.devserver}, ${options.seconds} s per level, server on ${options.cpu === 'none' ? 'any core' : `core ${options.cpu}`}`
    + `${options.flood ? `, a flood of ${options.flood} events at the start` : ''}`);
  console.log('tables  events/s  rolls   p50 ms  p99 ms  max ms');
  for (const tables of options.tables) {
    const r = await runLevel(options, tables);
    const ms = value => value.toFixed(1).padStart(7);
    console.log(`${String(r.tables).padStart(6)}  ${String(r.eventsPerSecond).padStart(8)}  ${String(r.rolls).padStart(5)}  ${ms(r.p50)} ${ms(r.p99)} ${ms(r.max)}`
      + `${r.pinned ? '' : '  (not pinned)'}${r.unstarted ? `  (${r.unstarted} players never seated)` : ''}`
      + `${options.flood ? `  (flooding connection ${r.floodClosed ? 'closed' : 'still open'})` : ''}`);
  }
}

// ---------------------------------------------------------------- worker: the scripted players

function movable(pos, face) {
  return face === 6 ? pos < 52 : pos > 0 && pos + face <= 57;
}

async function playWorker({ port, userIds, room, seconds }) {
  const WebSocket = require('ws');
  const { performance } = require('node:perf_hooks');
  let measuring = false;
  let events = 0;
  const latencies = [];
  const rolledAt = new Map();

  function player(userId) {
    const ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?EIO=4&transport=websocket`);
    const self = { userId, ws, seated: false, sid: null };
    const send = (event, argument) => {
      if (measuring) events += 1;
      ws.send(`42${JSON.stringify([event, argument])}`);
    };
    // Every JSON message goes out after a user announcement, as the game's client sends them.
    const sendJson = (event, argument) => {
      send('connnectsenduserid', { userId, socketId: self.sid });
      send(event, argument);
    };
    self.join = () => sendJson('joinRoom', {
      userId, roomId: room, players: '2', color: 'Blue', type: 'Real', gameMode: 'Classic', value: '', isFree: 'No',
      playerType: 'Real', tournamentId: room, currentRound: '0', remainingTable: '0', RoomType: '', RoomTime: '0',
    });
    ws.on('message', data => {
      const text = data.toString();
      if (text.startsWith('0')) return ws.send('40');
      if (text === '2') return ws.send('3');
      if (text.startsWith('40')) {
        self.sid = JSON.parse(text.slice(2)).sid;
        return self.join();
      }
      if (!text.startsWith('42')) return undefined;
      if (measuring) events += 1;
      const [event, argument] = JSON.parse(text.slice(2));
      if (event === 'diceResult' && argument.userId !== userId) {
        const sent = rolledAt.get(argument.userId);
        if (sent !== undefined && measuring) latencies.push(performance.now() - sent);
        rolledAt.delete(argument.userId);
      } else if (event === 'playerObject' && Array.isArray(argument) && argument[0]?.isStart === true) {
        self.seated = true;
        if (argument.some(entry => entry.isWin === true)) return self.join();
        const me = argument.find(entry => entry.userId === userId);
        if (!argument.find(entry => entry.isturn === true && entry.userId === userId) || !me) return undefined;
        const tableId = argument[0].tableId;
        const face = 1 + Math.floor(Math.random() * 6);
        rolledAt.set(userId, performance.now());
        sendJson('diceRoll', { isTest: 'Yes', diceNumber: face, tableId, userId, playerType: 'Real' });
        const tokenIndex = me.fourToken.findIndex(token => movable(token.position, face));
        if (tokenIndex >= 0) sendJson('moveToken', { status: 'active', tokenIndex, tableId, userId, playerType: 'Real' });
      }
      return undefined;
    });
    return self;
  }

  const players = userIds.map(player);
  const deadline = Date.now() + START_TIMEOUT_MS;
  while (players.some(p => !p.seated) && Date.now() < deadline) await new Promise(resolve => setTimeout(resolve, 50));
  measuring = true;
  parentPort.postMessage('measuring');
  await new Promise(resolve => setTimeout(resolve, seconds * 1000));
  measuring = false;
  for (const p of players) p.ws.terminate();
  return { latencies, events, unstarted: players.filter(p => !p.seated).length };
}

if (isMainThread) {
  main().catch(error => {
    console.error(error.message);
    process.exit(1);
  });
} else {
  playWorker(workerData).then(result => parentPort.postMessage(result));
}
