'use strict';

// Shared fixture: starts all servers on free loopback ports in a fresh data directory.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createServers } = require('../../src/createServers');

const REQUEST_TIMEOUT_MS = 5000;

async function startDevserver(t, { dataDir, keepDataDir = false, ...options } = {}) {
  const dir = dataDir ?? fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  if (!keepDataDir) t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const logs = [];
  const handle = await createServers({ dataDir: dir, log: line => logs.push(line), testRoutes: true, ...options });
  t.after(() => handle.close());

  const url = (server, route) => `http://127.0.0.1:${handle.ports[server]}${route}`;
  // The test routes want this run's secret; every other path gets only the headers asked for.
  async function send(server, route, { headers = {}, ...init }) {
    const secret = route.startsWith('/__test/') && handle.testSecret ? { 'X-Test-Secret': handle.testSecret } : {};
    const response = await fetch(url(server, route), {
      signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS), headers: { ...secret, ...headers }, ...init,
    });
    const body = await response.text();
    let json = null;
    try { json = JSON.parse(body); } catch { /* an HTML page or an empty answer */ }
    return { httpStatus: response.status, json, body, headers: response.headers };
  }
  // Requests as the holder of `token` (none when it is empty) sends them.
  function client(token) {
    const auth = token ? { Authorization: `Bearer ${token}` } : {};
    return {
      post: (route, body, server = 'mainApi') => send(server, route, {
        method: 'POST', headers: { 'Content-Type': 'application/json', ...auth },
        body: typeof body === 'string' ? body : JSON.stringify(body),
      }),
      postForm: (route, formFields, server = 'mainApi') => send(server, route, {
        method: 'POST', headers: auth, body: new URLSearchParams(formFields),
      }),
      get: (route, server = 'mainApi') => send(server, route, { method: 'GET', headers: auth }),
    };
  }
  const dev = {
    dataDir: dir,
    handle,
    logs,
    url,
    send,
    ...client(null),
    // The requests of a signed-in client: `account.token` goes in every Authorization header.
    as: account => client(account.token),
    async otpFor(mobile) {
      const answer = await dev.get(`/__test/otp?mobile=${mobile}`);
      return answer.json?.result?.otp;
    },
    // A phone account that went through sign-up and OTP, ready to log in from `deviceId`, with
    // the session its OTP check opened.
    async verifiedUser({ name = 'Asha', mobile = '9876543210', deviceId = 'device-a', referalCode = null } = {}) {
      const signUp = await dev.post('/signUp', signUpBody({ name, mobile, deviceId, referalCode }));
      if (signUp.json?.success !== 1) throw new Error(`sign-up refused: ${signUp.body}`);
      const verify = await dev.post('/OtpVerify', { mobile, otp: await dev.otpFor(mobile) });
      if (verify.json?.success !== 1) throw new Error(`verification refused: ${verify.body}`);
      return {
        userId: signUp.json.result.userId, mobile, deviceId, referralCode: signUp.json.result.referalCode,
        token: verify.json.sessionToken,
      };
    },
    login: (email, deviceId, LoginType = 'phone') => dev.post('/login', { email, password: null, LoginType, deviceId }),
  };
  return dev;
}

function signUpBody({ name, mobile, deviceId, referalCode = null, socialId = null, registrationType = null }) {
  return {
    name, mobile, referalCode, deviceId,
    deviceName: 'Desk', deviceOs: 'Linux', deviceRam: '8192', deviceModel: 'Desk', deviceProcessor: 'x86_64',
    socialId, registrationType,
  };
}

module.exports = { startDevserver, signUpBody };
