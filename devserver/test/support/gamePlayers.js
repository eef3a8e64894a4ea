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

async function announcedSocket(dev, userId, server) {
  const socket = await TestSocket.connect(dev.handle.ports[server]);
  socket.emit('connnectsenduserid', { userId, socketId: socket.sid });
  return socket;
}

async function newPlayer(t, dev, { name = 'Player', server = 'gameServer' } = {}) {
  lastMobile += 1;
  const account = await dev.verifiedUser({ name, mobile: String(lastMobile), deviceId: `device-${lastMobile}` });
  const player = {
    userId: account.userId,
    mobile: account.mobile,
    name,
    socket: await announcedSocket(dev, account.userId, server),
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
      player.socket = await announcedSocket(dev, player.userId, server);
      return player.socket;
    },
    async wallet() {
      return (await dev.get(`/__test/wallet?userId=${player.userId}`)).json.result;
    },
  };
  t.after(() => player.socket.close());
  return player;
}

// The turn named by a player object, and its winner.
const turnOf = players => players.find(entry => entry.isturn === true)?.userId ?? null;
const winnerOf = players => players.find(entry => entry.isWin === true)?.userId ?? null;
const positionsOf = (players, userId) => players.find(entry => entry.userId === userId).fourToken.map(token => token.position);

module.exports = { newPlayer, joinPayload, turnOf, winnerOf, positionsOf };
