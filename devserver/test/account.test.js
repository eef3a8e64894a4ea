'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver, signUpBody } = require('./support/devserver');

const OTP_SENT = 'OTP is sent on your mobile number, Please verify OTP';
const SIGN_UP_KEYS = ['userId', 'kycStatus', 'name', 'emailId', 'socialId', 'mobile', 'referalCode', 'userProfile', 'mainWallet', 'winWallet'];
const LOGIN_KEYS = [...SIGN_UP_KEYS, 'lastSpinDate', 'referredAmt', 'totalWin', 'totalLoss', 'availableBalance'];
const AMOUNT = /^\d+\.\d{2}$/;
const REQUEST_LINE = /^\[\w+\] [A-Z]+ \S+ (\d{3}|closed) \d+ms$/;
const TOKEN = /^[A-Za-z0-9_-]{43}$/;

function otherCode(otp) {
  return String((Number(otp) + 1) % 10000).padStart(4, '0');
}

test('phone sign-up, OTP verification and login, each sign-in with a session', async t => {
  const dev = await startDevserver(t);
  const mobile = '9876543210';
  const signUp = await dev.post('/signUp', signUpBody({ name: 'Asha', mobile, deviceId: 'device-a' }));
  assert.equal(signUp.json.success, 1);
  assert.equal(signUp.json.message, OTP_SENT);
  assert.deepEqual(Object.keys(signUp.json.result), SIGN_UP_KEYS);
  assert.equal(signUp.json.result.mainWallet, '0.00', 'the welcome money waits for the verified number');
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
  assert.match(right.json.sessionToken, TOKEN);
  const reused = await dev.post('/OtpVerify', { mobile, otp });
  assert.equal(reused.json.success, 0, 'a code works once');

  const login = await dev.login(mobile, 'device-a');
  assert.equal(login.json.status, 1);
  assert.equal(login.json.success, 1);
  const result = login.json.result;
  assert.deepEqual(Object.keys(result), LOGIN_KEYS);
  assert.match(login.json.sessionToken, TOKEN);
  assert.notEqual(login.json.sessionToken, right.json.sessionToken, 'every sign-in opens its own session');
  assert.equal(result.mainWallet, '100.00');
  assert.equal(result.userId, signUp.json.result.userId);
  assert.equal(result.lastSpinDate, '0000-00-00 00:00:00');
  assert.equal(typeof result.totalWin, 'number');
  assert.equal(Number(result.availableBalance), Number(result.mainWallet) + Number(result.winWallet));

  // Request lines carry no bodies; the mobile number shows up masked in the OTP line only.
  assert.ok(dev.logs.every(line => REQUEST_LINE.test(line) || /^OTP for 98x{6}10: \d{4}$/.test(line)), dev.logs.join('\n'));
  assert.ok(dev.logs.every(line => !line.includes(mobile)));
  // Only hashes of the tokens are stored.
  const stored = dev.handle.context.db.prepare('SELECT token_hash FROM sessions').all().map(row => row.token_hash);
  assert.ok(stored.length > 0 && !stored.includes(login.json.sessionToken) && !stored.includes(right.json.sessionToken));

  const session = dev.as({ token: login.json.sessionToken });
  assert.equal((await session.post('/logout', {})).json.success, 1);
  assert.equal((await session.post('/getplayerProgress', { userId: result.userId })).json.message, 'Please login to continue.', 'a signed-out token is dead');
});

test('every refusal the client recognises can be produced', async t => {
  const dev = await startDevserver(t);
  const active = await dev.verifiedUser({ mobile: '9000000001', deviceId: 'device-a' });
  const blocked = await dev.verifiedUser({ mobile: '9000000002', deviceId: 'device-b' });
  await dev.post('/__test/blocked', { mobile: blocked.mobile, blocked: true });
  const unverifiedSignUp = (await dev.post('/signUp', signUpBody({ name: 'Ravi', mobile: '9000000003', deviceId: 'device-c' }))).json;
  const unverified = { ...unverifiedSignUp.result, token: unverifiedSignUp.sessionToken };
  await dev.post('/signUp', signUpBody({ name: 'Guest512', mobile: '9000000004', deviceId: 'device-g', socialId: 'Guest5120001', registrationType: 'facebook' }));
  await dev.as(active).post('/updateProfile', { userId: active.userId, name: 'Asha', email: 'asha@example.in', mobile: active.mobile, country_name: 'India' });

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
    ['update of a used e-mail', '/updateProfile', { userId: unverified.userId, name: 'Ravi', email: 'asha@example.in', mobile: unverified.mobile, country_name: 'India' }, 'Email already exist', unverified],
    ['update to a used number', '/updateProfile', { userId: unverified.userId, name: 'Ravi', email: '', mobile: active.mobile, country_name: 'India' }, 'Mobile already exist', unverified],
    ['password recovery of an unknown number', '/forgotPassword', { mobile: '9111111111' }, 'Data not found'],
    ['device move of an unknown number', '/updateDevice', { email: '9111111111', password: null, LoginType: 'phone', deviceId: 'device-y' }, 'Data not found'],
    ['referral credit with nothing to credit', '/updateReferToBalance', { userId: active.userId }, 'No refer amount to add', active],
  ];
  for (const [name, route, body, message, account = {}] of cases) {
    const answer = await dev.as(account).post(route, body);
    assert.equal(answer.httpStatus, 200, name);
    assert.equal(answer.json.status, 0, name);
    assert.equal(answer.json.success, 0, name);
    assert.ok(answer.json.message.includes(message), `${name}: ${answer.json.message}`);
  }

  const wrongOwner = await dev.as(active).postForm('/sendotp', { userId: active.userId, mobile: unverified.mobile });
  assert.equal(wrongOwner.json.message, 'Invalid User', 'an OTP goes only to a number of that account');
});

test('a guest signs up with its social id and logs in without an OTP, but without money', async t => {
  const dev = await startDevserver(t);
  const guest = { email: 'Guest40000123', password: null, LoginType: 'facebook', deviceId: 'device-g' };
  assert.equal((await dev.post('/login', guest)).json.message, 'Data not found');

  const signUp = await dev.post('/signUp', signUpBody({
    name: 'Guest417', mobile: '5123456789', deviceId: 'device-g', socialId: guest.email, registrationType: 'facebook',
  }));
  assert.equal(signUp.json.success, 1);
  assert.equal(signUp.json.message, OTP_SENT);
  assert.match(signUp.json.sessionToken, TOKEN);
  assert.equal(await dev.otpFor('5123456789'), undefined, 'no code is sent to a placeholder number');

  const login = await dev.post('/login', guest);
  assert.equal(login.json.status, 1);
  assert.equal(login.json.result.socialId, guest.email);
  assert.equal(login.json.result.mainWallet, '0.00', 'no welcome money for a number nobody proved');
  assert.match(login.json.sessionToken, TOKEN);

  // Proving a number of its own (here straight to it, as the placeholder was never verified)
  // earns the guest its welcome money, once per number.
  const session = dev.as({ token: login.json.sessionToken });
  const own = '9000000099';
  await session.post('/updateProfile', { userId: login.json.result.userId, name: 'Guest417', email: '', mobile: own, country_name: 'India' });
  await dev.post('/resendOtp', { mobile: own });
  assert.equal((await dev.post('/OtpVerify', { mobile: own, otp: await dev.otpFor(own) })).json.message, 'Otp Verified successfully');
  assert.equal((await dev.post('/login', guest)).json.result.mainWallet, '100.00');
});

test('an account moves to another device only after an OTP typed on that device', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser({ mobile: '9000000011', deviceId: 'device-a' });
  const moveTo = deviceId => dev.post('/updateDevice', {
    email: user.mobile, password: null, LoginType: 'phone', deviceId,
    deviceName: 'Other', deviceOs: 'Linux', deviceRam: '4096', deviceModel: 'Other', deviceProcessor: 'arm64',
  });
  const typeCode = async holder => {
    assert.equal((await holder.postForm('/sendotp', { userId: user.userId, mobile: user.mobile })).json.success, 1);
    return holder.post('/OtpVerify', { mobile: user.mobile, otp: await dev.otpFor(user.mobile) });
  };

  // Someone parks their device on the account; the owner then types a code on their own device.
  await moveTo('device-z');
  const owner = dev.as({ token: (await dev.login(user.mobile, 'device-a')).json.sessionToken });
  assert.equal((await typeCode(owner)).json.message, 'Otp Verified successfully');
  assert.equal((await dev.login(user.mobile, 'device-z')).json.message, 'Device Id not matched', "the owner's code moves nothing");

  const move = await moveTo('device-b');
  assert.equal(move.json.message, 'Device Id updated successfully');
  assert.equal(move.json.result.userId, user.userId);
  assert.equal(move.json.result.mobile, user.mobile);
  assert.equal((await dev.login(user.mobile, 'device-b')).json.message, 'Device Id not matched');
  const oldSession = dev.as({ token: (await dev.login(user.mobile, 'device-a')).json.sessionToken });

  const verify = await typeCode(dev.as({ token: move.json.sessionToken }));
  assert.equal(verify.json.message, 'Otp Verified successfully');
  assert.equal((await dev.login(user.mobile, 'device-b')).json.status, 1);
  assert.equal((await dev.login(user.mobile, 'device-a')).json.message, 'Device Id not matched');
  assert.equal((await oldSession.post('/getplayerProgress', { userId: user.userId })).json.message, 'Please login to continue.',
    "the old device's sessions end with the move");
});

test('wrong guesses lock the number, and asking for new codes does not reset them', async t => {
  const lockMs = 400;
  const dev = await startDevserver(t, { otpLimits: { resendIntervalMs: 0, lockMs } });
  const user = await dev.verifiedUser({ mobile: '9000000021', deviceId: 'device-a' });
  const { mobile } = user;
  const guess = async () => (await dev.post('/OtpVerify', { mobile, otp: otherCode(await dev.otpFor(mobile)) })).json;
  // Each way of asking for a code, between the guesses.
  const reissues = [
    () => dev.post('/resendOtp', { mobile }),
    () => dev.post('/forgotPassword', { mobile }),
    () => dev.as(user).postForm('/sendotp', { userId: user.userId, mobile }),
    () => dev.postForm('/resendOtp', { mobile }),
  ];
  for (const reissue of reissues) {
    assert.equal((await reissue()).json.success, 1);
    assert.equal((await guess()).message, 'Invalid OTP');
  }
  await dev.post('/resendOtp', { mobile });
  const locked = await guess();
  assert.match(locked.message, /^Too many wrong OTP attempts, please try again in 1 minute$/);

  // While locked, no code is sent and even the right one is refused.
  for (const reissue of reissues) assert.match((await reissue()).json.message, /^Too many wrong OTP attempts/);
  assert.match((await dev.post('/OtpVerify', { mobile, otp: '0000' })).json.message, /^Too many wrong OTP attempts/);

  await new Promise(resolve => setTimeout(resolve, lockMs + 50));
  assert.equal((await dev.post('/resendOtp', { mobile })).json.message, OTP_SENT);
  assert.equal((await dev.post('/OtpVerify', { mobile, otp: await dev.otpFor(mobile) })).json.message, 'Otp Verified successfully');
});

test('the server keeps the resend interval, and the code already sent stays good', async t => {
  const dev = await startDevserver(t);
  const mobile = '9000000023';
  await dev.post('/signUp', signUpBody({ name: 'Asha', mobile, deviceId: 'device-a' }));
  const otp = await dev.otpFor(mobile);
  for (const ask of [() => dev.post('/resendOtp', { mobile }), () => dev.postForm('/resendOtp', { mobile })]) {
    const early = await ask();
    assert.equal(early.json.success, 0);
    assert.match(early.json.message, /^Please wait (29|30) seconds before asking for a new OTP$/);
  }
  assert.equal(await dev.otpFor(mobile), otp);
  assert.equal((await dev.post('/OtpVerify', { mobile, otp })).json.message, 'Otp Verified successfully');
});

test('one address may ask for and check only so many codes', async t => {
  const dev = await startDevserver(t, { otpRequestLimit: { limit: 3, windowMs: 60000 } });
  const asks = ['9000000024', '9000000025', '9000000026'].map(mobile => dev.post('/resendOtp', { mobile }));
  for (const answer of await Promise.all(asks)) assert.equal(answer.httpStatus, 200);
  for (const [route, body] of [['/OtpVerify', { mobile: '9000000024', otp: '1234' }], ['/signUp', {}], ['/forgotPassword', { mobile: '9000000024' }]]) {
    const refused = await dev.post(route, body);
    assert.equal(refused.httpStatus, 429, route);
    assert.equal(refused.json.message, 'Too many requests, please try again later');
    assert.ok(Number(refused.headers.get('retry-after')) > 0);
  }
  assert.equal((await dev.post('/getSettings', {})).json.status, 1, 'the other paths are not limited');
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
