'use strict';

const { Server } = require('socket.io');
const { GameTable } = require('./GameTable');
const { objectOf, userIdOf, integerOf, textOf } = require('./payloads');

const ROOM_ID_MAX = 50;
const TABLE_ID_MAX = 20;
const MESSAGE_TITLES = new Set(['m', 'c']);
const MESSAGE_TEXT_MAX = 200;
const LOGGED_NAME_MAX = 40;
const MAX_TOURNAMENT_ROUND = 100;

// Event names come from the peer: only a short, printable form of them reaches the log.
function loggedName(event) {
  return String(event).slice(0, LOGGED_NAME_MAX).replace(/[^\w-]/g, '?');
}

function tableIdOf(object) {
  const value = Object.hasOwn(object, 'tableId') ? object.tableId : undefined;
  if (typeof value === 'number' && Number.isSafeInteger(value)) return String(value);
  return typeof value === 'string' && value.length <= TABLE_ID_MAX ? value : null;
}

// A room's prize is what the client shows: every entry fee less the house commission.
function prizeOf(room, size) {
  return Math.round(room.entry_paise * size * (100 - room.commission) / 100);
}

// The Socket.IO side of the game server (`kind` "room") or of the tournament server (`kind`
// "tournament"): who is on which socket, which table each user sits at, and the money.
// Every inbound event is logged by name and socket only; payloads carry names and chat text.
class GameServer {
  constructor({ httpServer, name, kind, stores, log, timers, clock, nextTableId }) {
    this.name = name;
    this.kind = kind;
    this.stores = stores;
    this.log = line => log(`[${name}] ${line}`);
    this.timers = timers;
    this.clock = clock;
    this.nextTableId = nextTableId;
    this.tables = new Map();
    this.waiting = new Map();
    this.tableOfUser = new Map();
    this.socketOfUser = new Map();
    this.io = new Server(httpServer, { path: '/socket.io/', serveClient: false });
    this.io.on('connection', socket => this.onConnection(socket));
  }

  onConnection(socket) {
    this.log(`connect ${socket.id}`);
    socket.onAny(event => this.log(`event ${loggedName(event)} from ${socket.id}${socket.data.userId ? ` (user ${socket.data.userId})` : ''}`));
    const handlers = {
      connnectsenduserid: this.onAnnounce,
      [this.kind === 'room' ? 'joinRoom' : 'joinTournament']: this.onJoin,
      userReconnect: this.onReconnect,
      leftFromTable: this.onLeave,
      diceRoll: this.onDiceRoll,
      moveToken: this.onMoveToken,
      sendMessage: this.onSendMessage,
      onlinePlayerCount: this.onOnlinePlayerCount,
      disconnect: this.onDisconnect,
    };
    for (const [event, handler] of Object.entries(handlers)) {
      socket.on(event, argument => {
        try {
          handler.call(this, socket, argument);
        } catch (error) {
          this.log(`${event} from ${socket.id} failed: ${error.message}`);
        }
      });
    }
  }

  ignore(socket, event, reason) {
    this.log(`ignored ${event} from ${socket.id}: ${reason}`);
  }

  send(userId, event, payload) {
    const socket = this.socketOfUser.get(userId);
    if (socket?.connected) socket.emit(event, payload);
  }

  onAnnounce(socket, argument) {
    const payload = objectOf(argument);
    const userId = payload && userIdOf(payload);
    if (!userId) return this.ignore(socket, 'connnectsenduserid', 'no user id');
    const user = this.stores.users.findById(Number(userId));
    if (!user || user.blocked) return this.ignore(socket, 'connnectsenduserid', 'no such user');
    if (socket.data.userId && socket.data.userId !== userId) return this.ignore(socket, 'connnectsenduserid', 'socket belongs to another user');
    socket.data.userId = userId;
    this.socketOfUser.set(userId, socket);
  }

  // The payload's user must be the one this socket announced.
  senderOf(socket, event, argument) {
    const payload = objectOf(argument);
    if (!payload) return this.ignore(socket, event, 'payload is not an object');
    const userId = userIdOf(payload);
    if (!socket.data.userId) return this.ignore(socket, event, 'socket has not announced a user');
    if (userId !== socket.data.userId) return this.ignore(socket, event, 'user id does not match the socket');
    return { payload, userId };
  }

  // The sender and its table, when the payload names the table the sender sits at.
  playerOf(socket, event, argument) {
    const sender = this.senderOf(socket, event, argument);
    if (!sender) return null;
    const table = this.tableOfUser.get(sender.userId);
    if (!table || tableIdOf(sender.payload) !== table.tableId) return this.ignore(socket, event, 'user is not at that table');
    return { ...sender, table };
  }

  refuseJoin(socket, event, reason) {
    this.ignore(socket, event, reason);
    socket.emit('sessionMessage', reason);
    // A count of 0 makes an online client give up waiting and go back to the menu.
    if (this.kind === 'room') socket.emit('startRoundWaiting', 0);
  }

  onJoin(socket, argument) {
    const event = this.kind === 'room' ? 'joinRoom' : 'joinTournament';
    const sender = this.senderOf(socket, event, argument);
    if (!sender) return;
    const { payload, userId } = sender;
    const seated = this.tableOfUser.get(userId);
    if (seated?.isWaiting()) return this.send(userId, 'playerObject', seated.snapshot(false));
    if (seated) return this.refuseJoin(socket, event, 'Already playing at a table');
    const user = this.stores.users.findById(Number(userId));
    if (!user || user.blocked) return this.refuseJoin(socket, event, 'User not found');
    const size = integerOf(payload, 'players', 2, 4);
    if (size === null) return this.refuseJoin(socket, event, 'Invalid table size');
    const quick = textOf(payload, 'gameMode', ROOM_ID_MAX) === 'Quick';
    const plan = this.kind === 'room' ? this.roomPlan(payload, size, quick, userId) : this.tournamentPlan(payload, size, quick, userId);
    if (plan.refusal) return this.refuseJoin(socket, event, plan.refusal);
    if (this.kind === 'tournament') socket.emit('sessionMessage', 'Success');
    const table = this.waiting.get(plan.key) ?? this.openTable(plan, size, quick);
    this.tableOfUser.set(userId, table);
    table.addPlayer({ userId, userName: user.name, image: user.user_profile, paid: plan.paid });
  }

  // Entry fee and prize come from the stored room, never from the client's figures.
  roomPlan(payload, size, quick, userId) {
    const roomId = textOf(payload, 'roomId', ROOM_ID_MAX);
    const room = this.stores.rooms.listAll().find(entry => entry.id === roomId && !entry.is_private);
    if (!room) return { refusal: 'Room not found' };
    if (room.players !== size) return { refusal: 'Invalid table size' };
    const paid = this.stores.wallets.takeEntryFee(Number(userId), room.entry_paise);
    if (!paid) return { refusal: 'Insufficient balance' };
    return { key: `${room.id}/${size}/${quick}`, paid, prizePaise: prizeOf(room, size), timedSeconds: room.room_time };
  }

  // Tournament fees are paid at registration, so a table only checks that the user registered.
  tournamentPlan(payload, size, quick, userId) {
    const tournamentId = integerOf(payload, 'tournamentId', 1, Number.MAX_SAFE_INTEGER) ?? integerOf(payload, 'roomId', 1, Number.MAX_SAFE_INTEGER);
    const tournament = tournamentId !== null ? this.stores.tournaments.find(tournamentId) : undefined;
    if (!tournament) return { refusal: 'Tournament not found' };
    if (!this.stores.tournaments.findRegistration(tournament.id, Number(userId))) return { refusal: 'Not registered' };
    const round = integerOf(payload, 'currentRound', 1, MAX_TOURNAMENT_ROUND) ?? 1;
    return { key: `${tournament.id}/${round}/${size}/${quick}`, paid: null, prizePaise: 0, timedSeconds: 0 };
  }

  openTable(plan, size, quick) {
    const table = new GameTable({
      tableId: this.nextTableId(),
      size, quick,
      timedSeconds: plan.timedSeconds,
      timers: this.timers,
      clock: this.clock,
      send: (userId, event, payload) => this.send(userId, event, payload),
      log: this.log,
      hooks: {
        onStart: () => this.waiting.delete(plan.key),
        onLeftBeforeStart: seat => this.refund(seat),
        onFinish: (finished, winner) => this.closeTable(finished, plan, winner),
      },
    });
    this.tables.set(table.tableId, table);
    this.waiting.set(plan.key, table);
    return table;
  }

  refund(seat) {
    if (seat.paid) this.stores.wallets.give(Number(seat.userId), seat.paid);
    seat.paid = null;
    if (this.tableOfUser.get(seat.userId)) this.tableOfUser.delete(seat.userId);
  }

  closeTable(table, plan, winner) {
    if (winner && !winner.isBot && plan.prizePaise > 0) {
      this.stores.wallets.give(Number(winner.userId), { mainPaise: 0, winPaise: plan.prizePaise });
      this.log(`table ${table.tableId}: prize credited to user ${winner.userId}`);
    }
    if (this.waiting.get(plan.key) === table) this.waiting.delete(plan.key);
    this.tables.delete(table.tableId);
    for (const userId of table.humanIds()) if (this.tableOfUser.get(userId) === table) this.tableOfUser.delete(userId);
  }

  onReconnect(socket, argument) {
    const sender = this.senderOf(socket, 'userReconnect', argument);
    if (!sender) return;
    const table = this.tables.get(tableIdOf(sender.payload));
    const resumable = Boolean(table) && this.tableOfUser.get(sender.userId) === table && table.canResume(sender.userId);
    socket.emit('userReconnectMsg', resumable ? 'Reconnect Success' : 'Reconnect Failed');
    if (resumable) table.resume(sender.userId);
    else this.ignore(socket, 'userReconnect', 'no seat to resume');
  }

  onLeave(socket) {
    const userId = socket.data.userId;
    const table = userId && this.tableOfUser.get(userId);
    if (!table) return this.ignore(socket, 'leftFromTable', 'not at a table');
    this.tableOfUser.delete(userId);
    table.leave(userId);
  }

  onDiceRoll(socket, argument) {
    const player = this.playerOf(socket, 'diceRoll', argument);
    if (!player) return;
    const refusal = player.table.roll(player.userId, integerOf(player.payload, 'diceNumber', 1, 6));
    if (refusal) this.ignore(socket, 'diceRoll', refusal);
  }

  onMoveToken(socket, argument) {
    const player = this.playerOf(socket, 'moveToken', argument);
    if (!player) return;
    const refusal = player.table.move(player.userId, integerOf(player.payload, 'tokenIndex', 0, 3));
    if (refusal) this.ignore(socket, 'moveToken', refusal);
  }

  onSendMessage(socket, argument) {
    const player = this.playerOf(socket, 'sendMessage', argument);
    if (!player) return;
    const { payload, userId, table } = player;
    const title = textOf(payload, 'title', 1);
    const desc = textOf(payload, 'desc', MESSAGE_TEXT_MAX);
    if (userIdOf(payload, 'from') !== userId || !MESSAGE_TITLES.has(title) || desc === null) {
      return this.ignore(socket, 'sendMessage', 'malformed message');
    }
    const message = { from: userId, to: textOf(payload, 'to', TABLE_ID_MAX) ?? '', title, desc };
    for (const other of table.humanIds()) if (other !== userId) this.send(other, 'sendMessage', message);
  }

  onOnlinePlayerCount(socket) {
    socket.emit('onlinePlayerCount', { online: this.socketOfUser.size, private: 0 });
  }

  // A player who drops before the table starts gives the seat back; a seated one may return.
  onDisconnect(socket) {
    this.log(`disconnect ${socket.id}`);
    const userId = socket.data.userId;
    if (!userId || this.socketOfUser.get(userId) !== socket) return;
    this.socketOfUser.delete(userId);
    const table = this.tableOfUser.get(userId);
    if (table?.isWaiting()) {
      this.tableOfUser.delete(userId);
      table.leave(userId);
    }
  }

  // Test hook: `count` events numbered from 0 sent back to back to one connection, as a load test
  // of a client needs. False when no such connection is open.
  burst(socketId, event, count) {
    const socket = this.io.sockets.sockets.get(socketId);
    if (!socket?.connected) return false;
    this.log(`burst of ${count} ${event} events to ${socket.id}`);
    for (let i = 0; i < count; i++) socket.emit(event, i);
    return true;
  }

  // Unfinished tables give every stake back: a shutdown must not keep players' money.
  close() {
    for (const table of this.tables.values()) {
      table.close();
      for (const seat of table.seats) if (!seat.isBot && seat.active) this.refund(seat);
    }
    this.tables.clear();
    this.waiting.clear();
    this.io.disconnectSockets(true);
    this.io.engine.close();
  }
}

module.exports = { GameServer };
