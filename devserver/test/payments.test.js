'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');

const ONE_PIXEL_PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';
const KYC_PATH = '/qx/PhpApis/index.php/Kyc';

test('withdrawals come out of winnings only, on both hosts', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser();
  await dev.post('/__test/wallet', { userId: user.userId, mainWallet: '100.00', winWallet: '50.00' });
  const bank = amount => dev.post('/PhpApis/index.php/Withdraw/addWithdrawAmount',
    { userId: user.userId, withdrawAmount: amount, paymentType: 'bank', userMobileNo: user.mobile, orderId: 'order-1' }, 'paymentHost');
  const paytm = amount => dev.post('/qx/PhpApis/index.php/Withdraw/addWithdrawAmount',
    { userId: user.userId, withdrawAmount: amount, userMobileNo: user.mobile }, 'auxiliaryApi');

  assert.equal((await bank('60')).json.message, 'Insufficient balance');
  assert.equal((await bank('20.50')).json.result.winWallet, '29.50');
  assert.equal((await paytm('29.50')).json.result.winWallet, '0.00');
  for (const amount of ['-5', '0', 'abc', '1e3', '10.123', null]) {
    assert.equal((await bank(amount)).httpStatus, 400, String(amount));
  }
  const wallet = (await dev.get(`/__test/wallet?userId=${user.userId}`)).json.result;
  assert.deepEqual([wallet.mainWallet, wallet.winWallet], ['100.00', '0.00']);
});

test('KYC details are kept and shown masked', async t => {
  const dev = await startDevserver(t);
  const { userId, mobile } = await dev.verifiedUser();
  const add = body => dev.post(`${KYC_PATH}/addKyc`, { userId, mobile, ...body }, 'auxiliaryApi');
  assert.equal((await add({ aadharUserName: 'Asha Rao', aadharNo: '123412345678', aadharFrontImg: ONE_PIXEL_PNG })).json.success, 1);
  assert.equal((await add({ panImg: 'aGVsbG8=' })).httpStatus, 400, 'a picture that is not a PNG');

  const kyc = (await dev.post(`${KYC_PATH}/getKyc`, { userId }, 'auxiliaryApi')).json.result;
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
