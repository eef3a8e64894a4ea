'use strict';

// Players for the game-server tests: a verified account with an announced Socket.IO connection,
// and the payloads the client sends, member for member.
const { TestSocket } = require('./socketIoClient');

let lastMobile = 9100000000;

function joinPayload(userId, { roomId, players, gameMode = 'Classic', tournamentId = roomId, currentRound = '1' }) {
  return {
    userId, roomId, players: String(players), color: 'Blue', type: 'Real', gameMode, value: '10.00',
    isFree: 'No', playerType: 'Real', tournamentId, currentRound, remainingTable: '0', RoomType: '', RoomTime: '0',
  };
}

async function announcedSocket(dev, account, server) {
  const socket = await TestSocket.connect(dev.handle.ports[server], { token: account.token });
  socket.emit('connnectsenduserid', { userId: account.userId, socketId: socket.sid });
  return socket;
}

async function newPlayer(t, dev, { name = 'Player', server = 'gameServer' } = {}) {
  lastMobile += 1;
  const account = await dev.verifiedUser({ name, mobile: String(lastMobile), deviceId: `device-${lastMobile}` });
  const player = {
    userId: account.userId,
    mobile: account.mobile,
    token: account.token,
    name,
    socket: await announcedSocket(dev, account, server),
    join(room) {
      player.socket.emit(server === 'gameServer' ? 'joinRoom' : 'joinTournament', joinPayload(player.userId, room));
    },
    roll(tableId, diceNumber) {
      player.socket.emit('diceRoll', { isTest: 'Yes', diceNumber, tableId, userId: player.userId, playerType: 'Real' });
    },
    move(tableId, tokenIndex) {
      player.socket.emit('moveToken', { status: 'active', tokenIndex, tableId, userId: player.userId, playerType: 'Real' });
    },
    async reconnect() {
      player.socket = await announcedSocket(dev, account, server);
      return player.socket;
    },
    async wallet() {
      return (await dev.get(`/__test/wallet?userId=${player.userId}`)).json.result;
    },
  };
  t.after(() => player.socket.close());
  return player;
}

// Two new players seated at a two-player table, the first to join first; resolves once the table
// has started, with the start object and its table id.
async function startTwoPlayerTable(t, dev, { roomId = '2p-5', names = ['Player', 'Player'] } = {}) {
  const asha = await newPlayer(t, dev, { name: names[0] });
  const ravi = await newPlayer(t, dev, { name: names[1] });
  const room = { roomId, players: 2 };
  asha.join(room);
  await asha.socket.next('playerObject');
  ravi.join(room);
  const start = (await ravi.socket.next('playerObject', entries => entries[0]?.isStart === true)).argument;
  return { asha, ravi, room, start, tableId: start[0].tableId };
}

// The turn named by a player object, and its winner.
const turnOf = players => players.find(entry => entry.isturn === true)?.userId ?? null;
const winnerOf = players => players.find(entry => entry.isWin === true)?.userId ?? null;
const positionsOf = (players, userId) => players.find(entry => entry.userId === userId).fourToken.map(token => token.position);

module.exports = { newPlayer, startTwoPlayerTable, joinPayload, turnOf, winnerOf, positionsOf };
