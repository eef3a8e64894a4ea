'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');

const TIME_TEXT = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/;

test('tournament registration takes the fee and unregistration gives it back', async t => {
  const dev = await startDevserver(t);
  const user = await dev.verifiedUser();
  const { userId } = user;
  const post = (route, body) => dev.as(user).post(route, body, 'tournamentServer');
  const wallet = async () => (await dev.get(`/__test/wallet?userId=${userId}`)).json.result;
  const setWallet = (mainWallet, winWallet) => dev.post('/__test/wallet', { userId, mainWallet, winWallet });

  const list = (await post('/getTournaments', {})).json;
  assert.equal(list.status, 1);
  const byName = Object.fromEntries(list.result.map(entry => [entry.tournamentName, entry]));
  const morning = byName['Morning Cup'];
  const evening = byName['Evening Cup'];
  const past = byName['Yesterday Cup'];
  assert.equal(morning.tournamentStatus, 'Upcoming');
  assert.equal(past.tournamentStatus, 'Completed');
  assert.match(morning.startTime, TIME_TEXT);

  await setWallet('30.00', '0.00');
  const register = body => post('/tournamentRegistration', { userId, ...body });
  const unregister = body => post('/tournamentUnRegistration', { userId, ...body });
  assert.equal((await register({ tournamentId: morning.tournamentId })).json.success, 1);
  assert.equal((await wallet()).mainWallet, '20.00');
  assert.equal((await register({ tournamentId: morning.tournamentId })).json.message, 'Already registered');
  assert.equal((await wallet()).mainWallet, '20.00');
  const mine = (await post('/getTournamentListByUserId', { userId })).json.result;
  assert.deepEqual(mine.map(entry => entry.tournamentId), [morning.tournamentId]);
  assert.equal(mine[0].registeredPlayers, 1);

  assert.equal((await unregister({ tournamentId: morning.tournamentId })).json.success, 1);
  assert.equal((await wallet()).mainWallet, '30.00');
  assert.equal((await unregister({ tournamentId: morning.tournamentId })).json.message, 'Not registered');
  assert.equal((await wallet()).mainWallet, '30.00');

  // The fee is taken from both wallets when the main one is short, and refunded to each.
  await setWallet('5.00', '15.00');
  assert.equal((await register({ tournamentId: evening.tournamentId })).json.message, 'Insufficient balance');
  await setWallet('5.00', '20.00');
  assert.equal((await register({ tournamentId: evening.tournamentId })).json.success, 1);
  assert.deepEqual([(await wallet()).mainWallet, (await wallet()).winWallet], ['0.00', '0.00']);
  await unregister({ tournamentId: evening.tournamentId });
  assert.deepEqual([(await wallet()).mainWallet, (await wallet()).winWallet], ['5.00', '20.00']);

  assert.equal((await register({ tournamentId: past.tournamentId })).json.message, 'Registration closed');
  assert.equal((await register({ tournamentId: '999' })).json.message, 'Tournament not found');
});

test('server time and winners of a finished tournament', async t => {
  const dev = await startDevserver(t);
  const post = (route, body) => dev.post(route, body, 'tournamentServer');
  const time = (await post('/getCurrentTime', {})).json;
  assert.equal(time.status, 1);
  assert.match(time.result.currentTime, TIME_TEXT);
  assert.ok(Math.abs(time.result.timestamp - Date.now()) < 60000);

  const past = (await post('/getTournaments', {})).json.result.find(entry => entry.tournamentStatus === 'Completed');
  const winners = (await post('/getWinLossTourHistory', { tournamentId: past.tournamentId })).json;
  assert.deepEqual(winners.result.map(winner => winner.rank), [1, 2, 3]);
  assert.ok(winners.result.every(winner => /^\d+\.\d{2}$/.test(winner.winningAmount)));
});
