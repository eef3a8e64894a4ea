'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver, signUpBody } = require('./support/devserver');

const ONE_PIXEL_PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';
const KYC_PATH = '/qx/PhpApis/index.php/Kyc';

const BANK = { accno: '123456789012', accHolderName: 'Asha Rao', ifsc: 'SBIN0001234', bankName: 'SBI', bankCity: 'None' };
const BANK_PATH = '/PhpApis/index.php/Withdraw/addWithdrawAmount';
const PAYTM_PATH = '/qx/PhpApis/index.php/Withdraw/addWithdrawAmount';

// Submits bank details and confirms them with the OTP sent to the account's number; answers the
// submission. The user's token is replaced by the one the OTP check gave.
async function confirmBank(dev, user, bank) {
  const submitted = await dev.as(user).post(`${KYC_PATH}/addKyc`, { userId: user.userId, mobile: user.mobile, ...bank }, 'auxiliaryApi');
  if (submitted.json.success === 4) {
    const verify = await dev.as(user).post('/OtpVerify', { mobile: user.mobile, otp: await dev.otpFor(user.mobile) });
    user.token = verify.json.sessionToken;
  }
  return submitted;
}

// A verified user with winnings, a bank account confirmed by OTP and the back office's approval.
async function approvedUser(dev, account = {}) {
  const user = await dev.verifiedUser(account);
  await confirmBank(dev, user, BANK);
  await dev.post('/__test/kyc', { userId: user.userId, status: 'Verified' });
  await dev.post('/__test/wallet', { userId: user.userId, mainWallet: '100.00', winWallet: '50.00' });
  return user;
}

function withdrawals(dev, userId) {
  return dev.handle.context.db.prepare(
    'SELECT payment_type, mobile, account_no, ifsc, amount_paise FROM withdrawals WHERE user_id = ? ORDER BY id').all(userId);
}

test('withdrawals come out of winnings only, paid to what the account has proven', async t => {
  const dev = await startDevserver(t);
  const user = await approvedUser(dev);
  const bank = (amount, paymentType = 'bank', userMobileNo = user.mobile) => dev.as(user).post(BANK_PATH,
    { userId: user.userId, withdrawAmount: amount, paymentType, userMobileNo, orderId: 'order-1' }, 'paymentHost');
  const paytm = (amount, userMobileNo = user.mobile) => dev.as(user).post(PAYTM_PATH,
    { userId: user.userId, withdrawAmount: amount, userMobileNo }, 'auxiliaryApi');

  const short = await bank('60');
  assert.deepEqual([short.json.status, short.json.success, short.json.msg], [1, 0, 'Insufficient balance'], 'the reader shows msg of status 1');
  assert.equal((await bank('20.50', 'bank', '9999999999')).json.result.winWallet, '29.50', 'a bank transfer goes to the KYC account');
  for (const other of [() => paytm('5', '9999999999'), () => bank('5', 'paytm', '9999999999')]) {
    assert.equal((await other()).json.msg, 'Withdrawals are paid only to your own verified mobile number');
  }
  assert.equal((await bank('9.50', 'paytm')).json.result.winWallet, '20.00');
  assert.equal((await paytm('20')).json.result.winWallet, '0.00');
  for (const amount of ['-5', '0', 'abc', '1e3', '10.123', null]) {
    assert.equal((await bank(amount)).httpStatus, 400, String(amount));
  }
  assert.equal((await bank('1', 'cash')).httpStatus, 400);
  const wallet = (await dev.get(`/__test/wallet?userId=${user.userId}`)).json.result;
  assert.deepEqual([wallet.mainWallet, wallet.winWallet], ['100.00', '0.00']);
  assert.deepEqual(withdrawals(dev, Number(user.userId)), [
    { payment_type: 'bank', mobile: '', account_no: BANK.accno, ifsc: BANK.ifsc, amount_paise: 2050 },
    { payment_type: 'paytm', mobile: user.mobile, account_no: '', ifsc: '', amount_paise: 950 },
    { payment_type: 'paytm', mobile: user.mobile, account_no: '', ifsc: '', amount_paise: 2000 },
  ]);
});

test('a withdrawal needs a verified number, and a bank transfer an approved KYC', async t => {
  const dev = await startDevserver(t);
  const guestSignUp = (await dev.post('/signUp', signUpBody({
    name: 'Guest1', mobile: '5000000001', deviceId: 'device-g', socialId: 'Guest1000001', registrationType: 'facebook',
  }))).json;
  const guest = { userId: guestSignUp.result.userId, mobile: '5000000001', token: guestSignUp.sessionToken };
  const pending = await dev.verifiedUser({ mobile: '9000000051', deviceId: 'device-p' });
  await confirmBank(dev, pending, BANK);
  for (const user of [guest, pending]) await dev.post('/__test/wallet', { userId: user.userId, winWallet: '50.00' });
  const bank = user => dev.as(user).post(BANK_PATH,
    { userId: user.userId, withdrawAmount: '10', paymentType: 'bank', userMobileNo: user.mobile, orderId: null }, 'paymentHost');
  const paytm = user => dev.as(user).post(PAYTM_PATH, { userId: user.userId, withdrawAmount: '10', userMobileNo: user.mobile }, 'auxiliaryApi');

  const cases = [
    ['a guest, by bank', () => bank(guest), 'Please verify your mobile number before withdrawing'],
    ['a guest, by Paytm', () => paytm(guest), 'Please verify your mobile number before withdrawing'],
    ['KYC waiting for the back office, by bank', () => bank(pending), 'Your KYC is not completed, please make sure to submit all details.'],
  ];
  for (const [name, attempt, refusal] of cases) assert.equal((await attempt()).json.msg, refusal, name);
  assert.equal((await paytm(pending)).json.success, 1, 'Paytm to the verified number needs no KYC');

  await dev.post('/__test/kyc', { userId: pending.userId, status: 'Rejected' });
  assert.equal((await bank(pending)).json.success, 0);
  await dev.post('/__test/kyc', { userId: pending.userId, status: 'Verified' });
  assert.equal((await bank(pending)).json.success, 1);
});

test('a new bank account replaces the old one only after the OTP of the account, typed in its session', async t => {
  const dev = await startDevserver(t, { otpLimits: { resendIntervalMs: 0 } });
  const user = await approvedUser(dev);
  const kyc = async () => (await dev.as(user).post(`${KYC_PATH}/getKyc`, { userId: user.userId }, 'auxiliaryApi')).json.result;
  const other = { ...BANK, accno: '999988887777', ifsc: 'HDFC0000001' };

  const submitted = await dev.as(user).post(`${KYC_PATH}/addKyc`, { userId: user.userId, mobile: user.mobile, ...other }, 'auxiliaryApi');
  assert.equal(submitted.json.success, 4);
  assert.ok(submitted.json.message.includes('otp send'));
  assert.equal((await kyc()).accno, 'XXXXXXXX9012', 'the old account stays until the code comes back');
  // The same code typed without the session proves the number only.
  await dev.post('/OtpVerify', { mobile: user.mobile, otp: await dev.otpFor(user.mobile) });
  assert.equal((await kyc()).accno, 'XXXXXXXX9012');

  await confirmBank(dev, user, other);
  const now = await kyc();
  assert.deepEqual([now.accno, now.ifsc, now.bankStatus], ['XXXXXXXX7777', 'HDFC0000001', 'Pending'], 'a new account is checked again');
  assert.equal((await confirmBank(dev, user, other)).json.success, 1, 'the same details again need no code');

  const guest = (await dev.post('/signUp', signUpBody({
    name: 'Guest2', mobile: '5000000002', deviceId: 'device-g', socialId: 'Guest1000002', registrationType: 'facebook',
  }))).json;
  const refused = await dev.as({ token: guest.sessionToken }).post(`${KYC_PATH}/addKyc`, { userId: guest.result.userId, ...BANK }, 'auxiliaryApi');
  assert.equal(refused.json.message, 'Please verify your mobile number.');
});

test('KYC details are kept and shown masked', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser();
  const { userId, mobile } = user;
  const add = body => dev.as(user).post(`${KYC_PATH}/addKyc`, { userId, mobile, ...body }, 'auxiliaryApi');
  assert.equal((await add({ aadharUserName: 'Asha Rao', aadharNo: '123412345678', aadharFrontImg: ONE_PIXEL_PNG })).json.success, 1);
  assert.equal((await add({ panImg: 'aGVsbG8=' })).httpStatus, 400, 'a picture that is not a PNG');

  const kyc = (await dev.as(user).post(`${KYC_PATH}/getKyc`, { userId }, 'auxiliaryApi')).json.result;
  assert.equal(kyc.aadharNo, 'XXXXXXXX5678');
  assert.equal(kyc.aadharStatus, 'Pending');
  assert.equal(kyc.panStatus, '');
  assert.equal(kyc.mobileStatus, 'Verified');
});

test('the payment page shows what it was asked for, escaped', async t => {
  const dev = await startDevserver(t);
  const plain = await dev.get('/PhpApis/Register/pay////false', 'paymentHost');
  assert.equal(plain.httpStatus, 200);
  assert.match(plain.headers.get('content-type'), /text\/html/);
  assert.ok(plain.body.includes('<li>false</li>'));

  const hostile = await dev.get('/PhpApis/Register/pay/1/%3Cscript%3Ealert(1)%3C%2Fscript%3E', 'paymentHost');
  assert.ok(!hostile.body.includes('<script>'));
  assert.ok(hostile.body.includes('&lt;script&gt;'));
});
