'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');

test('maintenance and version answers follow the admin switches', async t => {
  const dev = await startDevserver(t);
  const maintenance = async () => (await dev.post('/getMaintainance', {})).json;
  const first = await maintenance();
  assert.equal(first.status, 1);
  assert.equal(first.result[0].maintainance, 'No');

  await dev.post('/__test/maintenance', { on: true, message: 'Server under maintenance till 5 pm' });
  assert.deepEqual((await maintenance()).result, [{ maintainance: 'Yes', maintainanceMsg: 'Server under maintenance till 5 pm' }]);
  await dev.post('/__test/maintenance', { on: false });
  assert.equal((await maintenance()).result[0].maintainance, 'No');

  const before = (await dev.post('/getGameVersion', {})).json.result[0].version;
  await dev.post('/__test/version', { version: '9.9' });
  const after = (await dev.post('/getGameVersion', {})).json;
  assert.equal(after.status, 1);
  assert.equal(after.result[0].version, '9.9');
  assert.notEqual(before, '9.9');

  const settings = (await dev.post('/getSettings', {})).json;
  assert.equal(settings.status, 1);
  assert.ok(Number.isInteger(settings.result[0].spinWheelTimer));

  const links = (await dev.get('/getsociallink')).json;
  assert.equal(links.status, true);
  for (const key of ['facebook_url', 'youtube_url', 'instagram_url']) assert.equal(typeof links.result[key], 'string');
});

test('room lists: normal and timed, with the private room in both', async t => {
  const dev = await startDevserver(t);
  const rooms = async body => (await dev.post('/getRoomDetails', body, 'gameServer')).json;

  const normal = await rooms({});
  assert.equal(normal.status, 1);
  for (const room of normal.result) {
    assert.equal(typeof room.roomId, 'string');
    assert.equal(typeof room.roomTitle, 'string');
    assert.equal(typeof room.entryFee, 'number');
    assert.equal(typeof room.commision, 'number');
    assert.ok(Number.isInteger(room.playerCount));
    assert.equal(typeof room.RoomType, 'string');
    assert.ok(['Yes', 'No'].includes(room.isPrivate));
    assert.ok([2, 3, 4].includes(room.players));
  }
  const publicNormal = normal.result.filter(room => room.isPrivate === 'No');
  assert.ok(publicNormal.every(room => room.RoomTime === '0'));
  assert.equal(normal.result.filter(room => room.isPrivate === 'Yes').length, 1);
  const twoPlayerFees = publicNormal.filter(room => room.players === 2).map(room => room.entryFee);
  assert.ok(new Set(twoPlayerFees).size < twoPlayerFees.length, 'equal fees are offered');
  assert.notDeepEqual(twoPlayerFees, [...twoPlayerFees].sort((a, b) => a - b), 'the client does the sorting');

  for (const timer of [1, '1']) {
    const timed = await rooms({ timer });
    const publicTimed = timed.result.filter(room => room.isPrivate === 'No');
    assert.ok(publicTimed.length > 0);
    assert.ok(publicTimed.every(room => Number(room.RoomTime) > 0));
    assert.ok(timed.result.some(room => room.isPrivate === 'Yes'));
  }
  assert.deepEqual(await rooms({ timer: { nested: 1 } }), normal, 'an odd timer member reads as no timer');

  const home = (await dev.postForm('/get_Home_players', {}, 'gameServer')).json;
  assert.deepEqual(home, { count2player: '0', count4player: '0', timer: '0', nontimer: '0', playerCount: '0' });
});
