'use strict';

const fs = require('node:fs');
const { createServers } = require('./createServers');
const { SERVER_NAMES } = require('./buildApps');

const USAGE = 'usage: node src/index.js --config FILE --data-dir DIR [--free-ports] [--fast-timers] [--test-clock] [--test-routes] [--server-dice on|off]';
const SWITCH = { on: true, off: false };

function parseArguments(argv) {
  const options = { freePorts: false, fastTimers: false, testClock: false, testRoutes: false };
  for (let i = 0; i < argv.length; i++) {
    const argument = argv[i];
    if (argument === '--free-ports') options.freePorts = true;
    else if (argument === '--fast-timers') options.fastTimers = true;
    else if (argument === '--test-routes') options.testRoutes = true;
    else if (argument === '--server-dice' && Object.hasOwn(SWITCH, argv[i + 1] ?? '')) options.serverDice = SWITCH[argv[++i]];
    else if (argument === '--test-clock') options.testClock = true;
    else if ((argument === '--config' || argument === '--data-dir') && i + 1 < argv.length) {
      options[argument === '--config' ? 'config' : 'dataDir'] = argv[++i];
    } else throw new Error(`unknown argument ${argument}`);
  }
  if (!options.config || !options.dataDir) throw new Error('--config and --data-dir are required');
  return options;
}

function portsOf(config, freePorts) {
  const configured = config?.devserver?.ports ?? {};
  const ports = {};
  for (const name of SERVER_NAMES) {
    const port = freePorts ? 0 : configured[name];
    if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`config: devserver.ports.${name} is not a port`);
    ports[name] = port;
  }
  return ports;
}

async function main() {
  let options;
  let config;
  try {
    options = parseArguments(process.argv.slice(2));
    config = JSON.parse(fs.readFileSync(options.config, 'utf8'));
  } catch (error) {
    process.stderr.write(`${error.message}\n${USAGE}\n`);
    process.exit(2);
  }
  const handle = await createServers({
    dataDir: options.dataDir,
    ports: portsOf(config, options.freePorts),
    host: config?.devserver?.host ?? '127.0.0.1',
    fastTimers: options.fastTimers,
    testRoutes: options.testRoutes,
    serverDice: options.serverDice,
    testClock: options.testClock,
  });
  // The only line on stdout: test fixtures wait for it, and read the secret of the test routes.
  const ready = { ready: true, ports: handle.ports };
  if (handle.testSecret) ready.testSecret = handle.testSecret;
  process.stdout.write(`${JSON.stringify(ready)}\n`);

  const stop = () => {
    handle.close().then(() => process.exit(0), error => {
      process.stderr.write(`stop failed: ${error.message}\n`);
      process.exit(1);
    });
  };
  process.once('SIGTERM', stop);
  process.once('SIGINT', stop);
}

main().catch(error => {
  process.stderr.write(`devserver failed: ${error.message}\n`);
  process.exit(1);
});
