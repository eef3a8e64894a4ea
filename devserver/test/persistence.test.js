'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startDevserver } = require('./support/devserver');

test('accounts, wallets, statistics and settings survive a restart', async t => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-devserver-'));
  t.after(() => fs.rmSync(dataDir, { recursive: true, force: true }));
  const playerProgress = JSON.stringify({ profilePicture: 'user', winMatches: [1, 2, 3] });

  const first = await startDevserver(t, { dataDir, keepDataDir: true });
  const user = await first.verifiedUser();
  await first.post('/__test/wallet', { userId: user.userId, mainWallet: '12.34', winWallet: '5.00' });
  await first.post('/updateplayerProgress', { userId: user.userId, playerProgress });
  await first.post('/__test/version', { version: '3.1' });
  const roomsBefore = (await first.post('/getRoomDetails', {}, 'gameServer')).json.result;
  await first.handle.close();

  const second = await startDevserver(t, { dataDir, keepDataDir: true });
  const login = await second.login(user.mobile, user.deviceId);
  assert.equal(login.json.status, 1);
  assert.equal(login.json.result.userId, user.userId);
  assert.equal(login.json.result.mainWallet, '12.34');
  assert.equal(login.json.result.winWallet, '5.00');
  assert.equal((await second.post('/getplayerProgress', { userId: user.userId })).json.result.playerProgress, playerProgress);
  assert.equal((await second.post('/getGameVersion', {})).json.result[0].version, '3.1');
  assert.deepEqual((await second.post('/getRoomDetails', {}, 'gameServer')).json.result, roomsBefore, 'seeding runs once');
});
