'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver, signUpBody } = require('./support/devserver');

test('a new number replaces a verified one only after a code to each of the two numbers', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser({ mobile: '9000000031', deviceId: 'device-a' });
  const newMobile = '9000000032';
  const update = await dev.as(user).post('/updateProfile', { userId: user.userId, name: 'Asha', email: '', mobile: newMobile, country_name: 'India' });
  assert.equal(update.json.success, 1);

  assert.equal((await dev.login(newMobile, 'device-a')).json.message, 'Data not found');
  assert.equal((await dev.login(user.mobile, 'device-a')).json.status, 1);
  const taken = await dev.post('/signUp', signUpBody({ name: 'Ravi', mobile: newMobile, deviceId: 'device-r' }));
  assert.equal(taken.json.message, 'Mobile already exist', 'a number waiting for its OTP is not free');

  assert.equal((await dev.post('/resendOtp', { mobile: newMobile })).json.success, 1);
  assert.equal(await dev.otpFor(newMobile), undefined, 'the first code goes to the phone the account has');
  const first = await dev.post('/OtpVerify', { mobile: newMobile, otp: await dev.otpFor(user.mobile) });
  assert.equal(first.json.success, 2);
  assert.ok(!first.json.message.includes('Otp Verified successfully'), 'the client stays on its OTP page');
  assert.equal((await dev.login(newMobile, 'device-a')).json.message, 'Data not found', 'one code is not enough');

  const verify = await dev.post('/OtpVerify', { mobile: newMobile, otp: await dev.otpFor(newMobile) });
  assert.equal(verify.json.message, 'Otp Verified successfully');
  const login = await dev.login(newMobile, 'device-a');
  assert.equal(login.json.status, 1);
  assert.equal(login.json.result.userId, user.userId);
  assert.equal(login.json.result.mainWallet, '100.00', 'a second verified number earns no second welcome');
  assert.equal((await dev.login(user.mobile, 'device-a')).json.message, 'Data not found');
});

test('a new phone account corrects a mistyped number with its sign-up claim', async t => {
  const dev = await startDevserver(t);
  const signUp = (await dev.post('/signUp', signUpBody({ name: 'Ravi', mobile: '9000000033', deviceId: 'device-r' }))).json;
  const claim = dev.as({ token: signUp.sessionToken });
  const fixed = '9000000034';
  const body = { userId: signUp.result.userId, name: 'Ravi', email: '', mobile: fixed, country_name: 'India' };
  assert.equal((await claim.post('/getplayerProgress', { userId: signUp.result.userId })).json.message, 'Please login to continue.',
    'a claim is no session');
  assert.equal((await claim.post('/updateProfile', body)).json.success, 1);
  assert.equal((await dev.post('/resendOtp', { mobile: fixed })).json.success, 1);
  const verify = await dev.post('/OtpVerify', { mobile: fixed, otp: await dev.otpFor(fixed) });
  assert.equal(verify.json.message, 'Otp Verified successfully');
  assert.equal((await dev.login(fixed, 'device-r')).json.result.mainWallet, '100.00');
  assert.equal((await claim.post('/updateProfile', body)).json.message, 'Please login to continue.', 'the claim ends with the OTP');
});

test('a referral reward is earned on verification and credited once', async t => {
  const dev = await startDevserver(t);
  const referrer = await dev.verifiedUser({ mobile: '9000000041', deviceId: 'device-a' });
  const badCode = await dev.post('/signUp', signUpBody({ name: 'Ravi', mobile: '9000000042', deviceId: 'device-b', referalCode: 'NOSUCH' }));
  assert.equal(badCode.json.success, 0);

  await dev.post('/signUp', signUpBody({ name: 'Ravi', mobile: '9000000042', deviceId: 'device-b', referalCode: referrer.referralCode.toLowerCase() }));
  assert.equal((await dev.login(referrer.mobile, 'device-a')).json.result.referredAmt, '0.00', 'nothing before the friend is verified');
  await dev.post('/OtpVerify', { mobile: '9000000042', otp: await dev.otpFor('9000000042') });
  const login = await dev.login(referrer.mobile, 'device-a');
  assert.equal(login.json.result.referredAmt, '10.00');

  assert.equal((await dev.as(referrer).post('/updateReferToBalance', { userId: referrer.userId })).json.success, 1);
  assert.equal((await dev.as(referrer).post('/updateReferToBalance', { userId: referrer.userId })).json.success, 0);
  const wallet = await dev.get(`/__test/wallet?userId=${referrer.userId}`);
  assert.equal(wallet.json.result.mainWallet, (Number(login.json.result.mainWallet) + 10).toFixed(2));
  assert.equal(wallet.json.result.referredAmt, '0.00');
});

test('player progress is stored as the text sent', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser();
  const { userId } = user;
  const { post } = dev.as(user);
  const before = await post('/getplayerProgress', { userId });
  assert.deepEqual(before.json.result, { userId, playerProgress: '' });

  const playerProgress = JSON.stringify({ profilePicture: 'user', socialId: '', winMatches: Array(20).fill(0) });
  assert.equal((await post('/updateplayerProgress', { userId, playerProgress })).json.success, 1);
  assert.equal((await post('/getplayerProgress', { userId })).json.result.playerProgress, playerProgress);

  for (const bad of ['not json', '[1,2]', 'x'.repeat(30000), null]) {
    const answer = await post('/updateplayerProgress', { userId, playerProgress: bad });
    assert.equal(answer.httpStatus, 400);
  }
  assert.equal((await post('/getplayerProgress', { userId: '999' })).json.message, 'Data not found');
  assert.equal((await post('/getplayerProgress', { userId })).json.result.playerProgress, playerProgress);
});

test('password recovery sends a fresh code to a known number', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser();
  const answer = await dev.post('/forgotPassword', { mobile: user.mobile });
  assert.equal(answer.json.success, 1);
  assert.equal(answer.json.message, 'Password is sent on your mobile number.');
  assert.match(await dev.otpFor(user.mobile), /^\d{4}$/);
});
