'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { newPlayer, winnerOf } = require('./support/gamePlayers');

const TIMERS = { matchmakingSeconds: 2, privateWaitSeconds: 600, tickMs: 30, turnSeconds: 2, lives: 1, moveDelayMs: 2 };
const isStart = entries => entries[0]?.isStart === true;

// The friends' room messages as the client builds them, member for member.
function createRoom(player, { players = 2, betValue = '10.00', gameMode = 'Classic', roomId = 'friends' } = {}) {
  player.socket.emit('createPrivateRoom', { players: String(players), gameMode, betValue, roomId, isFree: 'No', playerType: 'Real' });
}

function joinRoom(player, tableId, overrides = {}) {
  player.socket.emit('joinPrivateRoom', {
    userId: player.userId, roomId: 'friends', players: '2', color: 'Blue', type: 'Real', gameMode: 'Classic',
    value: '10.00', tableId, isFree: 'No', playerType: 'Real', ...overrides,
  });
}

async function createdRoom(player, options) {
  createRoom(player, options);
  const details = (await player.socket.next('getPrivateRoomDetails')).argument;
  assert.equal(details.success, '1', JSON.stringify(details));
  return details;
}

test('friends sit down at a private table by its code, pay as at any table, and play it to a paid winner', async t => {
  const dev = await startDevserver(t, { fastTimers: TIMERS });
  const [asha, ravi] = [await newPlayer(t, dev), await newPlayer(t, dev)];
  const created = await createdRoom(asha);
  assert.match(created.tableId, /^[1-9]\d{9}$/, 'ten digits, as the code pad takes them');
  assert.deepEqual(created, {
    success: '1', roomId: 'friends', betValue: '10.00', players: 2, gameMode: 'Classic',
    tableId: created.tableId, winAmount: '19.00', seated: 0,
  });
  const second = await createdRoom(ravi);
  assert.notEqual(second.tableId, created.tableId, 'every table gets a fresh code');

  ravi.socket.emit('getPrivateRoomDetails', { tableId: created.tableId });
  assert.deepEqual((await ravi.socket.next('getPrivateRoomDetails')).argument, created);
  joinRoom(asha, created.tableId);
  assert.deepEqual((await asha.socket.next('playerObject')).argument.map(entry => entry.userId), [asha.userId]);
  joinRoom(ravi, Number(created.tableId));
  const start = (await asha.socket.next('playerObject', isStart)).argument;
  assert.deepEqual(start.map(entry => [entry.userId, entry.isBot]), [[asha.userId, false], [ravi.userId, false]]);
  assert.equal(start[0].tableId, created.tableId, 'the code is the table id the match is played under');

  const end = (await ravi.socket.next('playerObject', entries => winnerOf(entries) !== null, 3000)).argument;
  assert.equal(winnerOf(end), ravi.userId, 'Asha let her only life run out');
  assert.deepEqual([(await ravi.wallet()).mainWallet, (await ravi.wallet()).winWallet], ['90.00', '19.00']);
  assert.deepEqual([(await asha.wallet()).mainWallet, (await asha.wallet()).winWallet], ['90.00', '0.00']);
});

test('a code that cannot be joined gets a clear refusal and costs nothing', async t => {
  const dev = await startDevserver(t, { fastTimers: { ...TIMERS, matchmakingSeconds: 30 } });
  const [asha, ravi, mira, poor, random] = [await newPlayer(t, dev), await newPlayer(t, dev), await newPlayer(t, dev), await newPlayer(t, dev), await newPlayer(t, dev)];
  const open = (await createdRoom(asha)).tableId;
  const otherTable = (await createdRoom(mira)).tableId;
  joinRoom(asha, open);
  await asha.socket.next('playerObject');
  random.join({ roomId: '2p-5', players: 2 });
  const randomTable = (await random.socket.next('playerObject')).argument[0].tableId;
  await dev.post('/__test/wallet', { userId: poor.userId, mainWallet: '9.99', winWallet: '0.00' });

  const cases = [
    ['the id of a random table', ravi, randomTable, 'ROOM_NOT_FOUND', 'Room not found'],
    ['a code nobody was given', ravi, '1234567890', 'ROOM_NOT_FOUND', 'Room not found'],
    ['a second join by a seated player', asha, open, 'ALREADY_JOINED', 'You have already joined this table'],
    ['a join without the fee', poor, open, 'INSUFFICIENT_BALANCE', 'Insufficient balance'],
    ['the code of another friends\' table while seated', asha, otherTable, 'ALREADY_PLAYING', 'Already playing at a table'],
    ['a join in the name of another user', ravi, open, 'NOT_SIGNED_IN', 'Please sign in again', { userId: asha.userId }],
    ['a join that names no user', ravi, open, 'NOT_SIGNED_IN', 'Please sign in again', { userId: undefined }],
  ];
  for (const [name, player, code, reason, message, overrides] of cases) {
    const before = await player.wallet();
    joinRoom(player, code, overrides);
    assert.deepEqual((await player.socket.next('joinRefused')).argument, { event: 'joinPrivateRoom', reason, message }, name);
    player.socket.emit('getPrivateRoomDetails', { tableId: code });
    const details = (await player.socket.next('getPrivateRoomDetails')).argument;
    if (player === ravi && !overrides) assert.deepEqual(details, { success: '0', reason, message }, `${name}: the details say the same`);
    assert.deepEqual(await player.wallet(), before, name);
  }
  assert.equal(asha.socket.received('startRoundWaiting').includes(0), false, 'a refusal never unseats a seated player');

  joinRoom(ravi, open);
  await ravi.socket.next('playerObject', isStart);
  joinRoom(mira, open);
  assert.equal((await mira.socket.next('joinRefused')).argument.reason, 'ROOM_FULL');

  const createCases = [
    ['a fee no table has', { betValue: '7.00' }, 'FEE_NOT_OFFERED'],
    ['the fee of another table size', { players: 3, betValue: '25.00' }, 'FEE_NOT_OFFERED'],
    ['a public room', { roomId: '2p-5' }, 'ROOM_NOT_FOUND'],
    ['a size no table has', { players: 7 }, 'INVALID_SIZE'],
    ['more than the balance', { betValue: '10.00' }, 'INSUFFICIENT_BALANCE'],
  ];
  for (const [name, options, reason] of createCases) {
    createRoom(poor, options);
    assert.equal((await poor.socket.next('getPrivateRoomDetails')).argument.reason, reason, name);
  }
});

test('a private table nobody fills closes after its wait and gives the fee back', async t => {
  const dev = await startDevserver(t, { fastTimers: { ...TIMERS, privateWaitSeconds: 15 } });
  const asha = await newPlayer(t, dev);
  const { tableId } = await createdRoom(asha);
  joinRoom(asha, tableId);
  await asha.socket.next('playerObject');
  assert.equal((await asha.wallet()).mainWallet, '90.00');
  asha.socket.emit('leftFromTable', '');
  joinRoom(asha, tableId);
  assert.equal((await asha.socket.next('playerObject')).argument.length, 1, 'an empty table stays open through its wait');
  const refund = (await asha.socket.next('entryRefund', undefined, 3000)).argument;
  assert.equal(refund.refund, '10.00');
  assert.equal((await asha.wallet()).mainWallet, '100.00');
  joinRoom(asha, tableId);
  const expired = { reason: 'CODE_EXPIRED', message: 'This room code has expired' };
  assert.deepEqual((await asha.socket.next('joinRefused')).argument, { event: 'joinPrivateRoom', ...expired });
  asha.socket.emit('getPrivateRoomDetails', { tableId });
  assert.deepEqual((await asha.socket.next('getPrivateRoomDetails')).argument, { success: '0', ...expired });
});

test('join requests reach the named player of the table only, and the answer reaches the requester only', async t => {
  const dev = await startDevserver(t, { fastTimers: { ...TIMERS, matchmakingSeconds: 30 } });
  const [asha, ravi, mira, spy] = [await newPlayer(t, dev, { name: 'Asha' }), await newPlayer(t, dev, { name: 'Ravi' }), await newPlayer(t, dev), await newPlayer(t, dev)];
  const { tableId: code } = await createdRoom(asha, { players: 3 });
  joinRoom(asha, code);
  await asha.socket.next('playerObject');

  ravi.socket.emit('getPendingMatches', { userId: ravi.userId });
  const pending = (await ravi.socket.next('getPendingMatches')).argument;
  assert.equal(pending.length, 1);
  const [listed] = pending;
  assert.deepEqual(listed, {
    tableId: listed.tableId, roomId: 'friends', matchPlayers: 3, adminCommision: 5, matchValue: 10,
    players: listed.players1, players1: [{ userName: 'Asha', image: '', userId: Number(asha.userId), socketId: asha.socket.sid }],
  });
  assert.notEqual(String(listed.tableId), code, 'the list does not give the code away');
  assert.ok(!JSON.stringify(pending).includes(code));

  const request = (from, overrides = {}) => from.socket.emit('sendJoinRequest', {
    tableIdTOJoin: listed.tableId, senderUserId: Number(from.userId), senderUserName: 'Someone else',
    senderSocketId: 'forged', receiverSocketId: asha.socket.sid, ...overrides,
  });
  request(ravi);
  assert.deepEqual((await asha.socket.next('receiveJoinRequest')).argument,
    { tableIdTOJoin: listed.tableId, senderUserName: 'Ravi', senderSocketId: ravi.socket.sid }, 'the server names the sender itself');

  const answer = (from, event, overrides = {}) => from.socket.emit(event, { tableIdTOJoin: String(listed.tableId), senderSocketId: ravi.socket.sid, ...overrides });
  const refusals = [
    ['a request to a player not at the table', () => request(mira, { receiverSocketId: spy.socket.sid }), mira, 'PLAYER_NOT_AT_TABLE'],
    ['a request for a table not listed', () => request(mira, { tableIdTOJoin: 999999 }), mira, 'ROOM_NOT_FOUND'],
    ['an approval by somebody not at the table', () => answer(spy, 'acceptJoinRequest'), spy, 'PLAYER_NOT_AT_TABLE'],
    ['an approval of a request nobody made', () => answer(asha, 'acceptJoinRequest', { senderSocketId: mira.socket.sid }), asha, 'REQUEST_NOT_FOUND'],
  ];
  for (const [name, send, player, reason] of refusals) {
    send();
    assert.equal((await player.socket.next('joinRefused')).argument.reason, reason, name);
  }
  request(ravi, { senderUserId: Number(spy.userId) });

  answer(asha, 'acceptJoinRequest');
  assert.deepEqual((await ravi.socket.next('approveJoinRequest')).argument, { tableId: code });
  joinRoom(ravi, code);
  assert.equal((await ravi.socket.next('playerObject')).argument.length, 2, 'admitted, the requester sits down with the code');

  request(mira);
  await asha.socket.next('receiveJoinRequest');
  answer(asha, 'rejectJoinRequest', { senderSocketId: mira.socket.sid });
  assert.deepEqual((await mira.socket.next('joinRefused')).argument,
    { event: 'sendJoinRequest', reason: 'REQUEST_DECLINED', message: 'Your request to join was declined' });
  answer(asha, 'acceptJoinRequest', { senderSocketId: mira.socket.sid });
  assert.equal((await asha.socket.next('joinRefused')).argument.reason, 'REQUEST_NOT_FOUND', 'an answered request is gone');

  for (const player of [spy, mira]) {
    assert.deepEqual(player.socket.received('receiveJoinRequest'), []);
    assert.deepEqual(player.socket.received('approveJoinRequest'), []);
  }
  assert.equal(asha.socket.received('receiveJoinRequest').length, 2, 'the request under a forged id was not passed on');
  asha.socket.emit('onlinePlayerCount', '');
  assert.deepEqual((await asha.socket.next('onlinePlayerCount')).argument, { online: 4, private: 2 });
});
