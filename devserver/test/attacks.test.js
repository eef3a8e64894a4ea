'use strict';

// What an outsider on this machine tried against the servers, each with the refusal it gets now;
// the honest paths are the other test files.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { startDevserver } = require('./support/devserver');
const { TestSocket } = require('./support/socketIoClient');
const { newPlayer, startTwoPlayerTable, joinPayload } = require('./support/gamePlayers');

const LOGIN_FIRST = 'Please login to continue.';
const KYC = '/qx/PhpApis/index.php/Kyc';
const PAYTM = '/qx/PhpApis/index.php/Withdraw/addWithdrawAmount';
const BANK = '/PhpApis/index.php/Withdraw/addWithdrawAmount';
const TIMERS = { tickMs: 100, turnSeconds: 20, moveDelayMs: 2 };

test('every operation on an account refuses a request without a live session of it', async t => {
  const dev = await startDevserver(t);
  const victim = await dev.verifiedUser({ mobile: '9000000061', deviceId: 'device-v' });
  const signedOut = await dev.verifiedUser({ mobile: '9000000062', deviceId: 'device-o' });
  await dev.as(signedOut).post('/logout', {});
  const userId = victim.userId;
  const operations = [
    ['mainApi', '/updateProfile', { userId, name: 'Owned', email: '', mobile: '9000000069', country_name: 'India' }],
    ['mainApi', '/updateReferToBalance', { userId }],
    ['mainApi', '/getplayerProgress', { userId }],
    ['mainApi', '/updateplayerProgress', { userId, playerProgress: '{}' }],
    ['mainApi', '/sendotp', { userId, mobile: victim.mobile }],
    ['mainApi', '/logout', {}],
    ['tournamentServer', '/getTournamentListByUserId', { userId }],
    ['tournamentServer', '/tournamentRegistration', { userId, tournamentId: '1' }],
    ['tournamentServer', '/tournamentUnRegistration', { userId, tournamentId: '1' }],
    ['auxiliaryApi', `${KYC}/getKyc`, { userId }],
    ['auxiliaryApi', `${KYC}/addKyc`, { userId, accno: '999999999999', accHolderName: 'Mallory', ifsc: 'EVIL0000001' }],
    ['auxiliaryApi', PAYTM, { userId, withdrawAmount: '10', userMobileNo: '9000000069' }],
    ['paymentHost', BANK, { userId, withdrawAmount: '10', paymentType: 'bank', userMobileNo: '9000000069', orderId: null }],
  ];
  const holders = [
    ['no token', {}],
    ['a made-up token', { token: 'A'.repeat(43) }],
    ['a signed-out token', signedOut],
  ];
  for (const [server, route, body] of operations) {
    for (const [holder, account] of holders) {
      for (const send of [dev.as(account).post, dev.as(account).postForm]) {
        const answer = await send(route, body, server);
        assert.equal(answer.json.message, LOGIN_FIRST, `${route} with ${holder}`);
      }
    }
  }
  await dev.post('/__test/blocked', { userId, blocked: true });
  assert.equal((await dev.as(victim).post('/getplayerProgress', { userId }, 'mainApi')).json.message, 'User is blocked by admin');
});

test("a session acts on its own account only, whatever user id the body names", async t => {
  const dev = await startDevserver(t);
  const victim = await dev.verifiedUser({ name: 'Asha', mobile: '9000000071', deviceId: 'device-v' });
  const attacker = await dev.verifiedUser({ name: 'Mallory', mobile: '9000000072', deviceId: 'device-m' });
  await dev.post('/__test/wallet', { userId: victim.userId, winWallet: '50.00' });
  const as = dev.as(attacker);
  const naming = body => ({ userId: victim.userId, ...body });

  // Reading the victim's KYC gives the attacker's own record, with the attacker's number.
  const kyc = (await as.post(`${KYC}/getKyc`, naming({}), 'auxiliaryApi')).json.result;
  assert.deepEqual([kyc.userId, kyc.mobile], [attacker.userId, attacker.mobile]);

  const attacks = [
    ['profile and number change', '/updateProfile', naming({ name: 'Owned', email: '', mobile: '9000000079', country_name: 'India' }), 'mainApi'],
    ['payout bank account', `${KYC}/addKyc`, naming({ accno: '999999999999', accHolderName: 'Mallory', ifsc: 'EVIL0000001' }), 'auxiliaryApi'],
    ['Paytm withdrawal', PAYTM, naming({ withdrawAmount: '10', userMobileNo: attacker.mobile }), 'auxiliaryApi'],
    ['bank withdrawal', BANK, naming({ withdrawAmount: '10', paymentType: 'paytm', userMobileNo: attacker.mobile }), 'paymentHost'],
    ['tournament entry', '/tournamentRegistration', naming({ tournamentId: '1' }), 'tournamentServer'],
  ];
  const refusals = {};
  for (const [name, route, body, server] of attacks) refusals[name] = (await as.post(route, body, server)).json.msg;
  assert.deepEqual([refusals['Paytm withdrawal'], refusals['bank withdrawal']], ['Insufficient balance', 'Insufficient balance'],
    "the attacker's own empty wallet was asked");

  const login = (await dev.login(victim.mobile, victim.deviceId)).json.result;
  assert.deepEqual([login.name, login.mobile, login.winWallet, login.mainWallet], ['Asha', victim.mobile, '50.00', '100.00']);
  assert.equal(dev.handle.context.stores.kyc.get(Number(victim.userId)), undefined, 'no KYC record was made for the victim');
  assert.equal(dev.handle.context.stores.users.findById(Number(victim.userId)).pending_mobile, null);
  assert.equal((await dev.login('9000000079', 'device-m')).json.message, 'Data not found');
});

test('a socket speaks only for the user of the session it connected with', async t => {
  // The devices' dice, so that the faces are the test's own and an impostor's move would count.
  const dev = await startDevserver(t, { fastTimers: TIMERS, serverDice: false });
  const { asha, ravi, tableId } = await startTwoPlayerTable(t, dev);
  const mallory = await newPlayer(t, dev, { name: 'Mallory' });
  const ashaBefore = await asha.wallet();
  const port = dev.handle.ports.gameServer;
  const impostors = [
    ['no token', null, LOGIN_FIRST],
    ['a made-up token', { token: 'A'.repeat(43) }, LOGIN_FIRST],
    ['a token that is no string', { token: 12345 }, LOGIN_FIRST],
    ["another player's session", { token: mallory.token }, 'Session belongs to another user'],
  ];
  for (const [name, auth, refusal] of impostors) {
    const socket = await TestSocket.connect(port, auth);
    t.after(() => socket.close());
    socket.emit('connnectsenduserid', { userId: asha.userId, socketId: socket.sid });
    assert.equal((await socket.next('sessionMessage')).argument, refusal, name);
    assert.equal((await socket.next('startRoundWaiting')).argument, 0, `${name}: told to stop waiting`);
    // Taking over the live seat, and a new paid seat in the victim's name.
    socket.emit('userReconnect', { userId: asha.userId, tableId, playerType: 'Real' });
    socket.emit('joinRoom', joinPayload(asha.userId, { roomId: '2p-10-a', players: 2 }));
    socket.emit('diceRoll', { isTest: 'Yes', diceNumber: 6, tableId, userId: asha.userId, playerType: 'Real' });
    socket.emit('onlinePlayerCount', '');
    await socket.next('onlinePlayerCount');
    assert.deepEqual([socket.received('userReconnectMsg'), socket.received('playerObject')], [[], []], name);
  }
  assert.deepEqual(await asha.wallet(), ashaBefore, 'no fee was taken in her name');

  // The real player still holds the seat and plays it.
  asha.roll(tableId, 6);
  assert.deepEqual((await ravi.socket.next('diceResult')).argument, { userId: asha.userId, diceNumber: 6 });

  // A session that ends (here by signing out) stops its socket too.
  await dev.as(asha).post('/logout', {});
  asha.socket.emit('connnectsenduserid', { userId: asha.userId, socketId: asha.socket.sid });
  assert.equal((await asha.socket.next('sessionMessage')).argument, LOGIN_FIRST);
  asha.move(tableId, 0);
  asha.socket.emit('onlinePlayerCount', '');
  await asha.socket.next('onlinePlayerCount');
  assert.deepEqual(ravi.socket.received('moveTokenResult'), []);
});

// A raw request, so that the Host header is the attacker's own.
function rawPost(port, route, headers, body) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: route, method: 'POST', headers }, response => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    });
    request.on('error', reject);
    request.end(body);
  });
}

test('the test routes exist only when asked for, and answer only this machine with the run\'s secret', async t => {
  const plain = await startDevserver(t, { testRoutes: false });
  assert.equal(plain.handle.testSecret, null);
  assert.equal((await plain.get('/__test/otp?mobile=9000000081')).httpStatus, 404);

  const dev = await startDevserver(t);
  const port = dev.handle.ports.mainApi;
  const secret = dev.handle.testSecret;
  assert.match(secret, /^[0-9a-f]{48}$/);
  const form = 'userId=1&mainWallet=99999';
  const formType = 'application/x-www-form-urlencoded';
  const cases = [
    ['a form post of a web page', { 'Content-Type': formType }, 403],
    ['a wrong secret', { 'Content-Type': formType, 'X-Test-Secret': 'f'.repeat(48) }, 403],
    ['a rebound host name', { 'Content-Type': formType, 'X-Test-Secret': secret, Host: `attacker.example:${port}` }, 403],
    // Past the guard, the route finds no user 1.
    ['the secret of this run', { 'Content-Type': formType, 'X-Test-Secret': secret, Host: `localhost:${port}` }, 404],
  ];
  for (const [name, headers, httpStatus] of cases) assert.equal(await rawPost(port, '/__test/wallet', headers, form), httpStatus, name);
});

test('bodies are held to what each server needs, and deep nesting is refused unparsed', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser();
  const nested = `{"userId":${'['.repeat(5e6)}${']'.repeat(5e6)}}`;
  const started = Date.now();
  const deep = await dev.as(user).post(`${KYC}/addKyc`, nested, 'auxiliaryApi');
  assert.deepEqual([deep.httpStatus, deep.json.message], [400, 'Malformed request']);
  assert.ok(Date.now() - started < 1500, `took ${Date.now() - started} ms`);

  const bulky = JSON.stringify({ userId: user.userId, note: 'x'.repeat(20 * 1024) });
  const cases = [['gameServer', '/getRoomDetails'], ['tournamentServer', '/getCurrentTime'], ['paymentHost', BANK], ['auxiliaryApi', PAYTM]];
  for (const [server, route] of cases) {
    const answer = await dev.as(user).post(route, bulky, server);
    assert.deepEqual([answer.httpStatus, answer.json.message], [413, 'Request too large'], server);
  }
  const picture = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Buffer.alloc(1024 * 1024)]).toString('base64');
  assert.equal((await dev.as(user).post(`${KYC}/addKyc`, { userId: user.userId, panImg: picture }, 'auxiliaryApi')).json.success, 1,
    'a KYC picture of a megabyte still goes in');
});
