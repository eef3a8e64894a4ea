'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');

const json = body => ({ headers: { 'Content-Type': 'application/json' }, body: typeof body === 'string' ? body : JSON.stringify(body) });
const form = text => ({ headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: text });

test('malformed, mistyped and huge inputs get an error answer, not a crash', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser();

  const cases = [
    ['broken JSON', 'mainApi', '/signUp', json('{"name": "Asha", ')],
    ['a huge body', 'mainApi', '/login', json({ email: 'x'.repeat(300 * 1024) })],
    ['an array body', 'mainApi', '/login', json([1, 2, 3])],
    ['a JSON null body', 'gameServer', '/getRoomDetails', json('null')],
    ['objects for texts', 'mainApi', '/signUp', json({ name: { $gt: '' }, mobile: ['9876543210'], deviceId: {} })],
    ['a number for the OTP box', 'mainApi', '/OtpVerify', json({ mobile: user.mobile, otp: { code: 1 } })],
    ['a long name', 'mainApi', '/signUp', json({ name: 'A'.repeat(10000), mobile: '9000000099', deviceId: 'x' })],
    ['SQL in an id', 'mainApi', '/getplayerProgress', json({ userId: "1 OR 1=1; DROP TABLE users" })],
    ['SQL in a number', 'mainApi', '/login', json({ email: "' OR '1'='1", password: null, LoginType: 'phone', deviceId: 'x' })],
    ['an unknown login type', 'mainApi', '/login', json({ email: user.mobile, password: null, LoginType: 'admin', deviceId: 'x' })],
    ['a repeated form field', 'mainApi', '/sendotp', form(`userId=${user.userId}&userId=2&mobile=${user.mobile}`)],
    ['a huge number', 'tournamentServer', '/tournamentRegistration', json({ userId: 1e308, tournamentId: -1 })],
    ['a missing tournament id', 'tournamentServer', '/getWinLossTourHistory', json({})],
    ['an unknown path', 'auxiliaryApi', '/qx/PhpApis/index.php/Nothing/here', json({})],
    ['a KYC body of the wrong shape', 'auxiliaryApi', '/qx/PhpApis/index.php/Kyc/addKyc', json({ userId: user.userId, aadharFrontImg: 12 })],
  ];
  for (const [name, server, route, init] of cases) {
    const answer = await dev.send(server, route, { method: 'POST', ...init });
    assert.ok(answer.httpStatus < 500, `${name}: ${answer.httpStatus}`);
    assert.equal(answer.json?.status, 0, `${name}: ${answer.body.slice(0, 200)}`);
    assert.ok(answer.json.message.length > 0, name);
  }

  const login = await dev.login(user.mobile, user.deviceId);
  assert.equal(login.json.status, 1, 'the server and its data are intact');
});
