'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startDevserver } = require('./support/devserver');
const { newPlayer, startTwoPlayerTable, turnOf, winnerOf, positionsOf } = require('./support/gamePlayers');

const MOVE_EVENTS = ['playerObject', 'diceResult', 'moveTokenResult'];
// These tables play the rules with faces the players choose, so the devices roll.

// The classic rules as a player reads them off the board, kept apart from the server's code.
function movable(pos, face) {
  if (face === 6) return pos < 52;
  return pos > 0 && pos + face <= 57;
}

function afterMove(pos, face) {
  return pos === 0 ? 1 : pos + face;
}

// A player who wants to finish fast: an exact finish when one is there, a six otherwise (both
// give another roll), moving the token that is furthest on.
function strongChoice(positions) {
  const finishing = positions.findIndex(pos => pos > 51 && pos < 57);
  if (finishing >= 0) return { face: 57 - positions[finishing], tokenIndex: finishing };
  let best = -1;
  positions.forEach((pos, index) => { if (pos < 52 && (best < 0 || pos > positions[best])) best = index; });
  return { face: 6, tokenIndex: best };
}

test('two players and two computer seats, marked as such, play a free four-player room to its winner', async t => {
  // Short seconds, so that players who answer at once stay within the per-second allowances.
  const timers = { matchmakingSeconds: 10, tickMs: 20, turnSeconds: 50, botDelayMs: 2, moveDelayMs: 2 };
  const dev = await startDevserver(t, { fastTimers: timers, serverDice: false });
  const asha = await newPlayer(t, dev, { name: 'Asha' });
  const ravi = await newPlayer(t, dev, { name: 'Ravi' });
  const room = { roomId: '4p-free', players: 4 };

  asha.join(room);
  const waiting = (await asha.socket.next('playerObject')).argument;
  assert.equal(waiting[0].isStart, false);
  assert.deepEqual(waiting.map(entry => entry.userId), [asha.userId]);
  ravi.join(room);

  const countdown = [];
  let start;
  while (!start) {
    const { event, argument } = await asha.socket.next(['startRoundWaiting', 'playerObject']);
    if (event === 'startRoundWaiting') countdown.push(argument);
    else if (argument[0].isStart === true) start = argument;
  }
  assert.deepEqual(countdown, [10, 9, 8, 7, 6, 5, 4, 3, 2, 1], 'the wait counts down and never reports the give-up value 0');
  assert.equal(start.length, 4);
  const [, , botA, botB] = start.map(entry => entry.userId);
  assert.deepEqual(start.slice(0, 2).map(entry => entry.userId), [asha.userId, ravi.userId]);
  assert.ok(![asha.userId, ravi.userId].includes(botA) && botA !== botB, 'two computer seats fill the table');
  assert.deepEqual(start.map(entry => entry.isBot), [false, false, true, true], 'computer seats are shown as such');
  assert.equal(turnOf(start), asha.userId);
  const tableId = start[0].tableId;
  assert.ok(start.every(entry => entry.status === 'Active' && entry.totalLifes > 0));

  const players = { [asha.userId]: asha, [ravi.userId]: ravi };
  const sent = { [asha.userId]: { rolls: [], moves: [] }, [ravi.userId]: { rolls: [], moves: [] } };
  const turns = [];
  let board = start;
  let lastMove = null;
  let winner = null;
  let computerMoved = false;
  let pending = start;
  for (let step = 0; step < 3000 && !winner; step++) {
    const { event, argument } = pending ? { event: 'playerObject', argument: pending } : await asha.socket.next(MOVE_EVENTS);
    pending = null;
    if (event !== 'playerObject') continue;
    if (lastMove) {
      const expected = afterMove(lastMove.from, lastMove.face);
      assert.equal(positionsOf(argument, lastMove.userId)[lastMove.tokenIndex], expected, `move ${JSON.stringify(lastMove)}`);
      lastMove = null;
    }
    board = argument;
    winner = winnerOf(board);
    if (winner) break;
    const current = turnOf(board);
    if (turns.at(-1) !== current) turns.push(current);
    const player = players[current];
    if (!player) {
      // Remember a computer seat's move from the relays to check its position afterwards.
      const roll = await asha.socket.next(['diceResult', 'playerObject']);
      if (roll.event === 'playerObject') { asha.socket.queue.unshift(roll); continue; }
      const follow = await asha.socket.next(['moveTokenResult', 'playerObject']);
      if (follow.event === 'playerObject') { asha.socket.queue.unshift(follow); continue; }
      const { userId, tokenIndex, diceNum } = follow.argument;
      assert.equal(userId, current);
      lastMove = { userId, tokenIndex, face: diceNum, from: positionsOf(board, userId)[tokenIndex] };
      computerMoved = true;
      continue;
    }
    const positions = positionsOf(board, current);
    let choice;
    // Asha waits in the yard until a computer seat has moved, then plays to win.
    if (player === asha && !computerMoved) choice = { face: 3, tokenIndex: -1 };
    else if (player === ravi) choice = { face: positions[0] === 0 ? 6 : 2, tokenIndex: 0 };
    else choice = strongChoice(positions);
    player.roll(tableId, choice.face);
    sent[current].rolls.push({ userId: current, diceNumber: choice.face });
    if (choice.tokenIndex >= 0 && movable(positions[choice.tokenIndex], choice.face)) {
      player.move(tableId, choice.tokenIndex);
      sent[current].moves.push({ userId: current, tokenIndex: choice.tokenIndex, diceNum: choice.face });
      lastMove = { userId: current, tokenIndex: choice.tokenIndex, face: choice.face, from: positions[choice.tokenIndex] };
    }
  }

  assert.equal(winner, asha.userId);
  assert.deepEqual(positionsOf(board, asha.userId), [57, 57, 57, 57]);
  assert.deepEqual(turns.slice(0, 5), [asha.userId, botB, botA, ravi.userId, asha.userId], 'turns go round in the direction of play');
  const final = (await ravi.socket.next('playerObject', entries => winnerOf(entries) !== null)).argument;
  assert.equal(winnerOf(final), asha.userId);

  // Each client saw every roll and move of the others, in order, and none of its own.
  const relayed = (player, event) => player.socket.received(event);
  const notBy = (list, userId) => list.filter(entry => entry.userId !== userId);
  const by = (list, userId) => list.filter(entry => entry.userId === userId);
  for (const [event, kind] of [['diceResult', 'rolls'], ['moveTokenResult', 'moves']]) {
    const seenByAsha = relayed(asha, event);
    const seenByRavi = relayed(ravi, event);
    assert.deepEqual(by(seenByAsha, asha.userId), [], `${event} is not echoed`);
    assert.deepEqual(by(seenByRavi, ravi.userId), [], `${event} is not echoed`);
    assert.deepEqual(by(seenByAsha, ravi.userId), sent[ravi.userId][kind]);
    assert.deepEqual(by(seenByRavi, asha.userId), sent[asha.userId][kind]);
    assert.deepEqual(notBy(seenByAsha, ravi.userId), notBy(seenByRavi, asha.userId), `computer ${kind} reach both`);
    assert.ok(notBy(seenByAsha, ravi.userId).length > 0, `computer seats made ${kind}`);
  }

  // A free table neither charges nor pays, and no device is ever told to lower its chances.
  for (const player of [asha, ravi]) {
    assert.deepEqual([(await player.wallet()).mainWallet, (await player.wallet()).winWallet], ['100.00', '0.00']);
    assert.deepEqual(player.socket.received('isBotWinner'), []);
  }
  assert.ok(dev.logs.some(line => line.includes('event diceRoll')), 'received events are logged');
  for (const secret of [asha.mobile, ravi.mobile, 'Asha', 'Ravi']) assert.ok(!dev.logs.some(line => line.includes(secret)), `the log has no ${secret}`);
});

test('a missed turn costs a life and the last life lost hands the win to the other player', async t => {
  const timers = { tickMs: 30, turnSeconds: 3, lives: 2, moveDelayMs: 2 };
  const dev = await startDevserver(t, { fastTimers: timers, serverDice: false });
  const { asha, ravi, start } = await startTwoPlayerTable(t, dev, { names: ['Asha', 'Ravi'] });
  assert.equal(turnOf(start), asha.userId);

  const countdown = [];
  let afterMiss;
  while (!afterMiss) {
    const { event, argument } = await ravi.socket.next(['rollDiceTimer', 'playerObject']);
    if (event === 'rollDiceTimer') countdown.push(argument);
    else afterMiss = argument;
  }
  assert.deepEqual(countdown, [3, 2, 1, 0]);
  const lives = entries => Object.fromEntries(entries.map(entry => [entry.userId, entry.totalLifes]));
  assert.deepEqual(lives(afterMiss), { [asha.userId]: 1, [ravi.userId]: 2 });
  assert.equal(turnOf(afterMiss), ravi.userId);

  ravi.roll(start[0].tableId, 4);
  const back = (await ravi.socket.next('playerObject')).argument;
  assert.equal(turnOf(back), asha.userId, 'a roll with nothing to move passes the turn');
  assert.equal(lives(back)[ravi.userId], 2, 'a turn played in time costs nothing');

  const end = (await asha.socket.next('playerObject', entries => winnerOf(entries) !== null, 3000)).argument;
  assert.equal(winnerOf(end), ravi.userId);
  assert.equal(end.find(entry => entry.userId === asha.userId).status, 'Left');
  assert.equal(lives(end)[asha.userId], 0);
  assert.deepEqual([(await ravi.wallet()).mainWallet, (await ravi.wallet()).winWallet], ['95.00', '9.00']);
  assert.equal((await asha.wallet()).mainWallet, '95.00');
});

test('a timed room ends when its clock runs out and the furthest player wins', async t => {
  const timers = { tickMs: 8, turnSeconds: 20, moveDelayMs: 30 };
  const dev = await startDevserver(t, { fastTimers: timers, serverDice: false });
  const asha = await newPlayer(t, dev);
  const ravi = await newPlayer(t, dev);
  const room = { roomId: 't2p-10-a', players: 2 };
  asha.join(room);
  await asha.socket.next('playerObject');
  ravi.join(room);

  // Asha brings one token out and walks it a cell a turn; Ravi never gets out of the yard.
  let board;
  for (let step = 0; step < 2000; step++) {
    board = (await asha.socket.next('playerObject', entries => entries[0].isStart === true)).argument;
    if (winnerOf(board)) break;
    const current = turnOf(board);
    const tableId = board[0].tableId;
    const player = current === asha.userId ? asha : ravi;
    if (player === ravi) {
      ravi.roll(tableId, 3);
    } else if (positionsOf(board, current)[0] === 0) {
      asha.roll(tableId, 6);
      asha.move(tableId, 0);
    } else {
      asha.roll(tableId, 1);
      asha.move(tableId, 0);
    }
  }

  assert.equal(winnerOf(board), asha.userId);
  assert.ok(board.every(entry => entry.status === 'Active'), 'nobody was eliminated: the clock decided');
  const ashaEntry = board.find(entry => entry.userId === asha.userId);
  assert.equal(ashaEntry.Score, String(positionsOf(board, asha.userId).reduce((a, b) => a + b)));
  assert.ok(Number(ashaEntry.Score) > 0);
  assert.equal(board.find(entry => entry.userId === ravi.userId).Score, '0');
  const clock = asha.socket.received('roomRoundWaiting');
  assert.equal(clock[0], 300);
  assert.equal(clock.at(-1), 0);
  assert.ok(clock.every((value, i) => i === 0 || value === clock[i - 1] - 1), 'one count per tick');
  assert.equal((await asha.wallet()).winWallet, '18.00');
});

test('a quick table keeps its tokens circling until the seat has captured', async t => {
  const dev = await startDevserver(t, { fastTimers: { tickMs: 100, turnSeconds: 20, moveDelayMs: 2 }, serverDice: false });
  const asha = await newPlayer(t, dev);
  const ravi = await newPlayer(t, dev);
  const classic = await newPlayer(t, dev);
  asha.join({ roomId: '2p-5', players: 2, gameMode: 'Quick' });
  await asha.socket.next('playerObject');
  classic.join({ roomId: '2p-5', players: 2, gameMode: 'Classic' });
  assert.deepEqual((await classic.socket.next('playerObject')).argument.map(entry => entry.userId), [classic.userId], 'variants do not share tables');
  ravi.join({ roomId: '2p-5', players: 2, gameMode: 'Quick' });
  let board = (await asha.socket.next('playerObject', entries => entries[0].isStart === true)).argument;
  const tableId = board[0].tableId;

  // Nine sixes bring token 0 to 49, a 3 to the cell before the start cell; there a six goes on.
  const plan = [...Array(9).fill(6), 3, 6];
  for (const face of plan) {
    while (turnOf(board) !== asha.userId) {
      ravi.roll(tableId, 3);
      board = (await asha.socket.next('playerObject')).argument;
    }
    asha.roll(tableId, face);
    asha.move(tableId, 0);
    board = (await asha.socket.next('playerObject')).argument;
  }
  assert.deepEqual(positionsOf(board, asha.userId), [6, 0, 0, 0]);
  assert.equal(board.find(entry => entry.userId === asha.userId).isOneKill, 0);
});
