'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { openDatabase } = require('./storage/openDatabase');
const { UserStore } = require('./storage/UserStore');
const { OtpStore } = require('./storage/OtpStore');
const { SettingsStore } = require('./storage/SettingsStore');
const { ProgressStore } = require('./storage/ProgressStore');
const { RoomStore } = require('./storage/RoomStore');
const { TournamentStore } = require('./storage/TournamentStore');
const { WalletStore } = require('./storage/WalletStore');
const { WithdrawalStore } = require('./storage/WithdrawalStore');
const { KycStore } = require('./storage/KycStore');
const { SessionStore } = require('./storage/SessionStore');
const { RequestLimiter } = require('./http/RequestLimiter');
const { FaultTable } = require('./http/FaultTable');
const { buildApps, SERVER_NAMES } = require('./buildApps');
const { attachGameServers } = require('./game/attachGameServers');
const { SERVER_DICE_BY_DEFAULT } = require('./game/ServerDice');
const { realClock, ManualClock } = require('./game/gameClocks');

const DATABASE_FILE = 'devserver.sqlite';

function stderrLog(line) {
  process.stderr.write(`${line}\n`);
}

function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

function closeServer(server) {
  return new Promise(resolve => {
    if (!server.listening) return resolve();
    server.close(() => resolve());
    // Keep-alive and delayed connections would otherwise hold the close open.
    server.closeAllConnections();
  });
}

function makeStores(db, { log, otpTtlMs, otpLimits }) {
  const settings = new SettingsStore(db);
  return {
    settings,
    users: new UserStore(db, settings),
    otps: new OtpStore(db, { ttlMs: otpTtlMs, log, ...otpLimits }),
    sessions: new SessionStore(db),
    progress: new ProgressStore(db),
    rooms: new RoomStore(db),
    tournaments: new TournamentStore(db),
    wallets: new WalletStore(db),
    withdrawals: new WithdrawalStore(db),
    kyc: new KycStore(db),
  };
}

// Starts the five servers on `host`. `ports` maps each server name to a port (0 = any free one).
// The answer holds the http.Server objects (the game server's Socket.IO side attaches to
// `servers.gameServer`), the ports actually bound, the shared context, `testSecret` and `close()`.
// `fastTimers` is carried in the context for the game server's turn and room timers; with
// `testClock` those timers wait on a manual clock that only POST /__test/clock moves on.
// `serverDice` says whether the game servers roll for the players (the settings answer tells
// clients). The /__test/ routes exist only with `testRoutes`, and then answer only requests that
// carry `testSecret`, made afresh for each start. `otpLimits` and `otpRequestLimit` ({ limit,
// windowMs }) replace the OTP store's limits and the per-address limit of the OTP paths.
async function createServers({
  dataDir, ports, host = '127.0.0.1', log = stderrLog, otpTtlMs, otpLimits, otpRequestLimit,
  fastTimers = false, testClock = false, testRoutes = false, serverDice = SERVER_DICE_BY_DEFAULT,
}) {
  fs.mkdirSync(dataDir, { recursive: true, mode: 0o700 });
  const db = openDatabase(path.join(dataDir, DATABASE_FILE));
  const faults = new FaultTable();
  const testSecret = testRoutes ? crypto.randomBytes(24).toString('hex') : null;
  const gameClock = testClock ? new ManualClock() : realClock;
  const context = {
    db, log, faults, dataDir, fastTimers, gameClock, serverDice, testSecret,
    stores: makeStores(db, { log, otpTtlMs, otpLimits }),
    otpLimiter: new RequestLimiter(otpRequestLimit),
  };
  const apps = buildApps(context);
  const servers = Object.fromEntries(SERVER_NAMES.map(name => [name, http.createServer(apps[name])]));
  const game = attachGameServers(servers, context);
  // The test routes reach the game servers through the context.
  context.gameServers = game;

  let closed = null;
  async function close() {
    closed ??= (async () => {
      faults.cancelDelays();
      game.close();
      await Promise.all(Object.values(servers).map(closeServer));
      db.close();
    })();
    return closed;
  }

  const bound = {};
  try {
    for (const name of SERVER_NAMES) bound[name] = await listen(servers[name], ports?.[name] ?? 0, host);
  } catch (error) {
    await close();
    throw error;
  }
  return { servers, ports: bound, context, testSecret, close };
}

module.exports = { createServers };
