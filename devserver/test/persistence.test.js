'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const Database = require('better-sqlite3');
const { startDevserver } = require('./support/devserver');

test('accounts, wallets, statistics and settings survive a restart', async t => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  t.after(() => fs.rmSync(dataDir, { recursive: true, force: true }));
  const playerProgress = JSON.stringify({ profilePicture: 'user', winMatches: [1, 2, 3] });

  const first = await startDevserver(t, { dataDir, keepDataDir: true });
  const user = await first.verifiedUser();
  await first.post('/__test/wallet', { userId: user.userId, mainWallet: '12.34', winWallet: '5.00' });
  await first.as(user).post('/updateplayerProgress', { userId: user.userId, playerProgress });
  await first.post('/__test/version', { version: '3.1' });
  const roomsBefore = (await first.post('/getRoomDetails', {}, 'gameServer')).json.result;
  await first.handle.close();

  const second = await startDevserver(t, { dataDir, keepDataDir: true });
  const login = await second.login(user.mobile, user.deviceId);
  assert.equal(login.json.status, 1);
  assert.equal(login.json.result.userId, user.userId);
  assert.equal(login.json.result.mainWallet, '12.34');
  assert.equal(login.json.result.winWallet, '5.00');
  const session = { token: login.json.sessionToken };
  assert.equal((await second.as(session).post('/getplayerProgress', { userId: user.userId })).json.result.playerProgress, playerProgress);
  assert.equal((await second.post('/getGameVersion', {})).json.result[0].version, '3.1');
  assert.deepEqual((await second.post('/getRoomDetails', {}, 'gameServer')).json.result, roomsBefore, 'seeding runs once');
});

test('the data files can be read by their owner only, also when an earlier run left them open', async t => {
  const parent = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  t.after(() => fs.rmSync(parent, { recursive: true, force: true }));
  const dataDir = path.join(parent, 'data');
  fs.mkdirSync(dataDir);
  const database = path.join(dataDir, 'devserver.sqlite');
  fs.writeFileSync(database, '');
  fs.chmodSync(database, 0o644);

  const dev = await startDevserver(t, { dataDir, keepDataDir: true });
  await dev.verifiedUser();
  for (const file of [database, `${database}-wal`, `${database}-shm`]) {
    assert.equal(fs.statSync(file).mode & 0o077, 0, path.basename(file));
  }
  const fresh = path.join(parent, 'fresh');
  await (await startDevserver(t, { dataDir: fresh, keepDataDir: true })).handle.close();
  assert.equal(fs.statSync(fresh).mode & 0o077, 0, 'a data folder it makes');
});

test('a database of an earlier run gets the newer columns, filled for the accounts it holds', async t => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  t.after(() => fs.rmSync(dataDir, { recursive: true, force: true }));
  const first = await startDevserver(t, { dataDir, keepDataDir: true });
  const user = await first.verifiedUser();
  await first.post('/__test/wallet', { userId: user.userId, mainWallet: '100.00' });
  await first.handle.close();
  const file = path.join(dataDir, 'devserver.sqlite');
  const old = new Database(file);
  for (const column of ['mobile_verified', 'welcome_rewarded', 'pending_mobile_stage']) old.exec(`ALTER TABLE users DROP COLUMN ${column}`);
  old.exec('DELETE FROM rewarded_mobiles');
  old.close();

  const second = await startDevserver(t, { dataDir, keepDataDir: true });
  const login = await second.login(user.mobile, user.deviceId);
  assert.equal(login.json.status, 1);
  const kyc = (await second.as({ token: login.json.sessionToken }).post('/qx/PhpApis/index.php/Kyc/getKyc', {}, 'auxiliaryApi')).json.result;
  assert.equal(kyc.mobileStatus, 'Verified');
  await second.post('/forgotPassword', { mobile: user.mobile });
  await second.post('/OtpVerify', { mobile: user.mobile, otp: await second.otpFor(user.mobile) });
  assert.equal((await second.login(user.mobile, user.deviceId)).json.result.mainWallet, '100.00', 'its welcome money was paid long ago');
});
