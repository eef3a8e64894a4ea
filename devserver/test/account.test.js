'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver, signUpBody } = require('./support/devserver');

const OTP_SENT = 'OTP is sent on your mobile number, Please verify OTP';
const SIGN_UP_KEYS = ['userId', 'kycStatus', 'name', 'emailId', 'socialId', 'mobile', 'referalCode', 'userProfile', 'mainWallet', 'winWallet'];
const LOGIN_KEYS = [...SIGN_UP_KEYS, 'lastSpinDate', 'referredAmt', 'totalWin', 'totalLoss', 'availableBalance'];
const AMOUNT = /^\d+\.\d{2}$/;
const REQUEST_LINE = /^\[\w+\] [A-Z]+ \S+ (\d{3}|closed) \d+ms$/;

function otherCode(otp) {
  return String((Number(otp) + 1) % 10000).padStart(4, '0');
}

test('phone sign-up, OTP verification and login', async t => {
  const dev = await startDevserver(t);
  const mobile = '9876543210';
  const signUp = await dev.post('/signUp', signUpBody({ name: 'Asha', mobile, deviceId: 'device-a' }));
  assert.equal(signUp.json.success, 1);
  assert.equal(signUp.json.message, OTP_SENT);
  assert.deepEqual(Object.keys(signUp.json.result), SIGN_UP_KEYS);
  assert.match(signUp.json.result.mainWallet, AMOUNT);
  assert.doesNotMatch(signUp.json.result.kycStatus, /Verified/);

  const early = await dev.login(mobile, 'device-a');
  assert.equal(early.json.status, 0);
  assert.match(early.json.message, /User Not Verified/);

  const otp = await dev.otpFor(mobile);
  assert.match(otp, /^\d{4}$/);
  const wrong = await dev.post('/OtpVerify', { mobile, otp: otherCode(otp) });
  assert.equal(wrong.json.success, 0);
  assert.equal(wrong.json.message, 'Invalid OTP');
  const right = await dev.post('/OtpVerify', { mobile, otp });
  assert.equal(right.json.message, 'Otp Verified successfully');
  const reused = await dev.post('/OtpVerify', { mobile, otp });
  assert.equal(reused.json.success, 0, 'a code works once');

  const login = await dev.login(mobile, 'device-a');
  assert.equal(login.json.status, 1);
  assert.equal(login.json.success, 1);
  const result = login.json.result;
  assert.deepEqual(Object.keys(result), LOGIN_KEYS);
  assert.equal(result.userId, signUp.json.result.userId);
  assert.equal(result.lastSpinDate, '0000-00-00 00:00:00');
  assert.equal(typeof result.totalWin, 'number');
  assert.equal(Number(result.availableBalance), Number(result.mainWallet) + Number(result.winWallet));

  // Request lines carry no bodies; the mobile number shows up masked in the OTP line only.
  assert.ok(dev.logs.every(line => REQUEST_LINE.test(line) || /^OTP for 98x{6}10: \d{4}$/.test(line)), dev.logs.join('\n'));
  assert.ok(dev.logs.every(line => !line.includes(mobile)));
});

test('every refusal the client recognises can be produced', async t => {
  const dev = await startDevserver(t);
  const active = await dev.verifiedUser({ mobile: '9000000001', deviceId: 'device-a' });
  const blocked = await dev.verifiedUser({ mobile: '9000000002', deviceId: 'device-b' });
  await dev.post('/__test/blocked', { mobile: blocked.mobile, blocked: true });
  const unverified = (await dev.post('/signUp', signUpBody({ name: 'Ravi', mobile: '9000000003', deviceId: 'device-c' }))).json.result;
  await dev.post('/signUp', signUpBody({ name: 'Guest512', mobile: '9000000004', deviceId: 'device-g', socialId: 'Guest5120001', registrationType: 'facebook' }));
  await dev.post('/updateProfile', { userId: active.userId, name: 'Asha', email: 'asha@example.in', mobile: active.mobile, country_name: 'India' });

  const cases = [
    ['login from another device', '/login', { email: active.mobile, password: null, LoginType: 'phone', deviceId: 'device-z' }, 'Device Id not matched'],
    ['login before verification', '/login', { email: unverified.mobile, password: null, LoginType: 'phone', deviceId: 'device-c' }, 'User Not Verified'],
    ['login of a blocked user', '/login', { email: blocked.mobile, password: null, LoginType: 'phone', deviceId: 'device-b' }, 'User is blocked by admin'],
    ['login of an unknown number', '/login', { email: '9111111111', password: null, LoginType: 'phone', deviceId: 'device-a' }, 'Data not found'],
    ['login of an unknown social id', '/login', { email: 'Guest999', password: null, LoginType: 'facebook', deviceId: 'device-a' }, 'Data not found'],
    ['login with a password', '/login', { email: active.mobile, password: 'secret', LoginType: 'phone', deviceId: 'device-a' }, 'Incorrect email or password'],
    ['sign-up with a used number', '/signUp', signUpBody({ name: 'Asha', mobile: active.mobile, deviceId: 'device-y' }), 'Mobile already exist'],
    ['sign-up with a blocked number', '/signUp', signUpBody({ name: 'Asha', mobile: blocked.mobile, deviceId: 'device-y' }), 'User is blocked by admin'],
    ['sign-up with a used social id', '/signUp', signUpBody({ name: 'Guest1', mobile: '9000000005', deviceId: 'device-y', socialId: 'Guest5120001', registrationType: 'facebook' }), 'Socialid already exits'],
    ['resend to an unknown number', '/resendOtp', { mobile: '9111111111' }, 'Invalid User'],
    ['update of a used e-mail', '/updateProfile', { userId: unverified.userId, name: 'Ravi', email: 'asha@example.in', mobile: unverified.mobile, country_name: 'India' }, 'Email already exist'],
    ['update to a used number', '/updateProfile', { userId: unverified.userId, name: 'Ravi', email: '', mobile: active.mobile, country_name: 'India' }, 'Mobile already exist'],
    ['password recovery of an unknown number', '/forgotPassword', { mobile: '9111111111' }, 'Data not found'],
    ['device move of an unknown number', '/updateDevice', { email: '9111111111', password: null, LoginType: 'phone', deviceId: 'device-y' }, 'Data not found'],
    ['referral credit of an unknown user', '/updateReferToBalance', { userId: '999' }, 'Data not found'],
  ];
  for (const [name, route, body, message] of cases) {
    const answer = await dev.post(route, body);
    assert.equal(answer.httpStatus, 200, name);
    assert.equal(answer.json.status, 0, name);
    assert.equal(answer.json.success, 0, name);
    assert.ok(answer.json.message.includes(message), `${name}: ${answer.json.message}`);
  }

  const wrongOwner = await dev.postForm('/sendotp', { userId: active.userId, mobile: unverified.mobile });
  assert.equal(wrongOwner.json.message, 'Invalid User', 'an OTP goes only to a number of that account');
});

test('a guest signs up with its social id and logs in without an OTP', async t => {
  const dev = await startDevserver(t);
  const guest = { email: 'Guest40000123', password: null, LoginType: 'facebook', deviceId: 'device-g' };
  assert.equal((await dev.post('/login', guest)).json.message, 'Data not found');

  const signUp = await dev.post('/signUp', signUpBody({
    name: 'Guest417', mobile: '5123456789', deviceId: 'device-g', socialId: guest.email, registrationType: 'facebook',
  }));
  assert.equal(signUp.json.success, 1);
  assert.equal(signUp.json.message, OTP_SENT);
  assert.equal(await dev.otpFor('5123456789'), undefined, 'no code is sent to a placeholder number');

  const login = await dev.post('/login', guest);
  assert.equal(login.json.status, 1);
  assert.equal(login.json.result.socialId, guest.email);
});

test('an account moves to another device only after an OTP', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser({ mobile: '9000000011', deviceId: 'device-a' });
  const move = await dev.post('/updateDevice', {
    email: user.mobile, password: null, LoginType: 'phone', deviceId: 'device-b',
    deviceName: 'Other', deviceOs: 'Linux', deviceRam: '4096', deviceModel: 'Other', deviceProcessor: 'arm64',
  });
  assert.equal(move.json.message, 'Device Id updated successfully');
  assert.equal(move.json.result.userId, user.userId);
  assert.equal(move.json.result.mobile, user.mobile);

  assert.equal((await dev.login(user.mobile, 'device-b')).json.message, 'Device Id not matched');
  assert.equal((await dev.login(user.mobile, 'device-a')).json.status, 1);

  const sent = await dev.postForm('/sendotp', { userId: user.userId, mobile: user.mobile });
  assert.equal(sent.json.success, 1);
  await dev.post('/OtpVerify', { mobile: user.mobile, otp: await dev.otpFor(user.mobile) });
  assert.equal((await dev.login(user.mobile, 'device-b')).json.status, 1);
  assert.equal((await dev.login(user.mobile, 'device-a')).json.message, 'Device Id not matched');
});

test('wrong guesses use a code up', async t => {
  const dev = await startDevserver(t);
  const mobile = '9000000021';
  await dev.post('/signUp', signUpBody({ name: 'Asha', mobile, deviceId: 'device-a' }));
  const otp = await dev.otpFor(mobile);
  for (let attempt = 0; attempt < 5; attempt++) {
    assert.equal((await dev.post('/OtpVerify', { mobile, otp: otherCode(otp) })).json.message, 'Invalid OTP');
  }
  assert.equal((await dev.post('/OtpVerify', { mobile, otp })).json.message, 'OTP expired, please resend');

  const resend = await dev.postForm('/resendOtp', { mobile });
  assert.equal(resend.json.message, OTP_SENT);
  assert.equal((await dev.post('/OtpVerify', { mobile, otp: await dev.otpFor(mobile) })).json.message, 'Otp Verified successfully');
});

test('codes expire', async t => {
  const ttlMs = 1000;
  const dev = await startDevserver(t, { otpTtlMs: ttlMs });
  const mobile = '9000000022';
  await dev.post('/signUp', signUpBody({ name: 'Asha', mobile, deviceId: 'device-a' }));
  const otp = await dev.otpFor(mobile);
  await new Promise(resolve => setTimeout(resolve, ttlMs + 100));
  assert.equal(await dev.otpFor(mobile), undefined);
  assert.equal((await dev.post('/OtpVerify', { mobile, otp })).json.message, 'OTP expired, please resend');
});
