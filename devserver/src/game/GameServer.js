'use strict';

const { Server } = require('socket.io');
const { GameTable } = require('./GameTable');
const { ServerDice } = require('./ServerDice');
const { PrivateTables } = require('./PrivateTables');
const { limitEvents } = require('./EventLimiter');
const { JOIN_REFUSALS } = require('./joinRefusals');
const { tournamentPlan, recordRoundResult } = require('./tournamentEntry');
const { objectOf, userIdOf, integerOf, textOf, tableIdOf } = require('./payloads');
const { formatAmount, prizeOf } = require('../money');
const { SocketIdentity } = require('./socketIdentity');

const ROOM_ID_MAX = 50;
const TABLE_ID_MAX = 20;
const MESSAGE_TITLES = new Set(['m', 'c']);
const MESSAGE_TEXT_MAX = 200;
const LOGGED_NAME_MAX = 40;

// Event names come from the peer: only a short, printable form of them reaches the log.
function loggedName(event) {
  return String(event).slice(0, LOGGED_NAME_MAX).replace(/[^\w-]/g, '?');
}

// The Socket.IO side of the game server (`kind` "room") or of the tournament server (`kind`
// "tournament"): who is on which socket, which table each user sits at, and the money.
// Every inbound event is logged by name and socket only; payloads carry names and chat text.
class GameServer {
  constructor({ httpServer, name, kind, stores, log, timers, clock, nextTableId, serverDice = false }) {
    this.name = name;
    this.kind = kind;
    this.stores = stores;
    this.log = line => log(`[${name}] ${line}`);
    this.timers = timers;
    this.clock = clock;
    this.nextTableId = nextTableId;
    this.serverDice = serverDice;
    // Set only through the test routes: tables opened afterwards lie about this roll.
    this.falseRollIndex = null;
    this.tables = new Map();
    this.plans = new WeakMap();
    this.waiting = new Map();
    this.tableOfUser = new Map();
    this.socketOfUser = new Map();
    this.privateTables = kind === 'room' ? new PrivateTables(this) : null;
    this.io = new Server(httpServer, { path: '/socket.io/', serveClient: false });
    this.identity = new SocketIdentity(this.io, stores.sessions);
    this.io.on('connection', socket => this.onConnection(socket));
  }

  onConnection(socket) {
    this.log(`connect ${socket.id}`);
    limitEvents(socket, {
      secondMs: this.timers.tickMs,
      // Allowances follow the tables' clock, which a test may run far ahead of real time.
      clock: () => this.clock.now(),
      log: this.log,
      onEvent: event => this.log(`event ${loggedName(event)} from ${socket.id}${socket.data.userId ? ` (user ${socket.data.userId})` : ''}`),
    });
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
      ...this.privateTables?.handlers(),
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
    const refusal = this.identity.refusalOf(socket, userId);
    if (refusal) return this.refuseAnnouncement(socket, refusal);
    const user = this.stores.users.findById(Number(userId));
    if (!user || user.blocked) return this.ignore(socket, 'connnectsenduserid', 'no such user');
    if (socket.data.userId && socket.data.userId !== userId) return this.ignore(socket, 'connnectsenduserid', 'socket belongs to another user');
    socket.data.userId = userId;
    this.socketOfUser.set(userId, socket);
  }

  // A socket may announce only its session's user; one whose session ended speaks for nobody.
  refuseAnnouncement(socket, { code, sessionEnded }) {
    const userId = socket.data.userId;
    if (sessionEnded && userId) {
      if (this.socketOfUser.get(userId) === socket) this.socketOfUser.delete(userId);
      socket.data.userId = null;
    }
    if (this.identity.firstRefusal(socket)) this.refuseJoin(socket, 'connnectsenduserid', code);
    else this.ignore(socket, 'connnectsenduserid', JOIN_REFUSALS[code]);
  }

  // The payload of a socket that has announced its user; a payload naming a user must name that one.
  announcedOf(socket, event, argument, userMember = 'userId') {
    const payload = objectOf(argument);
    if (!payload) return this.ignore(socket, event, 'payload is not an object');
    if (!socket.data.userId) return this.ignore(socket, event, 'socket has not announced a user');
    if (Object.hasOwn(payload, userMember) && userIdOf(payload, userMember) !== socket.data.userId) {
      return this.ignore(socket, event, 'user id does not match the socket');
    }
    return { payload, userId: socket.data.userId };
  }

  // The payload's user must be the one this socket announced.
  senderOf(socket, event, argument) {
    const sender = this.announcedOf(socket, event, argument);
    if (sender && !Object.hasOwn(sender.payload, 'userId')) return this.ignore(socket, event, 'user id does not match the socket');
    return sender;
  }

  // The sender and its table, when the payload names the table the sender sits at.
  playerOf(socket, event, argument) {
    const sender = this.senderOf(socket, event, argument);
    if (!sender) return null;
    const table = this.tableOfUser.get(sender.userId);
    if (!table || tableIdOf(sender.payload) !== table.tableId) return this.ignore(socket, event, 'user is not at that table');
    return { ...sender, table };
  }

  // Tells the socket why a request of `event` was not carried out.
  tell(socket, event, code) {
    const message = JOIN_REFUSALS[code];
    this.ignore(socket, event, message);
    socket.emit('joinRefused', { event, reason: code, message });
  }

  refuseJoin(socket, event, code) {
    this.tell(socket, event, code);
    socket.emit('sessionMessage', JOIN_REFUSALS[code]);
    // A count of 0 makes an online client give up waiting; a player who holds a seat keeps it.
    if (this.kind === 'room' && !this.tableOfUser.has(socket.data.userId)) socket.emit('startRoundWaiting', 0);
  }

  onJoin(socket, argument) {
    const event = this.kind === 'room' ? 'joinRoom' : 'joinTournament';
    const sender = this.senderOf(socket, event, argument);
    if (!sender) return this.refuseJoin(socket, event, 'NOT_SIGNED_IN');
    const { payload, userId } = sender;
    const seated = this.tableOfUser.get(userId);
    if (seated?.isWaiting() && this.waiting.get(this.plans.get(seated).key) === seated) return this.send(userId, 'playerObject', seated.snapshot(false));
    if (seated) return this.refuseJoin(socket, event, 'ALREADY_PLAYING');
    const user = this.stores.users.findById(Number(userId));
    if (!user || user.blocked) return this.refuseJoin(socket, event, 'USER_NOT_FOUND');
    const size = integerOf(payload, 'players', 2, 4);
    if (size === null) return this.refuseJoin(socket, event, 'INVALID_SIZE');
    const quick = textOf(payload, 'gameMode', ROOM_ID_MAX) === 'Quick';
    const { plan, paid, refusal } = this.kind === 'room'
      ? this.roomPlan(payload, size, quick, userId)
      : tournamentPlan(this.stores, payload, size, quick, userId, Date.now());
    if (refusal) return this.refuseJoin(socket, event, refusal);
    if (this.kind === 'tournament') socket.emit('sessionMessage', 'Success');
    const table = this.waiting.get(plan.key) ?? this.openTable(plan, { size, quick });
    this.seat(table, user, paid);
  }

  // Entry fee and prize come from the stored room, never from the client's figures.
  roomPlan(payload, size, quick, userId) {
    const roomId = textOf(payload, 'roomId', ROOM_ID_MAX);
    const room = this.stores.rooms.listAll().find(entry => entry.id === roomId && !entry.is_private);
    if (!room) return { refusal: 'ROOM_NOT_FOUND' };
    if (room.players !== size) return { refusal: 'INVALID_SIZE' };
    const paid = this.stores.wallets.takeEntryFee(Number(userId), room.entry_paise);
    if (!paid) return { refusal: 'INSUFFICIENT_BALANCE' };
    return {
      paid,
      plan: {
        key: `${room.id}/${size}/${quick}`,
        roomId: room.id,
        entryPaise: room.entry_paise,
        prizePaise: prizeOf(room.entry_paise, size, room.commission),
        timedSeconds: room.room_time,
        free: room.entry_paise === 0,
      },
    };
  }

  seat(table, user, paid) {
    const userId = String(user.id);
    this.tableOfUser.set(userId, table);
    table.addPlayer({ userId, userName: user.name, image: user.user_profile, paid });
  }

  // `plan` holds the table's terms: its room, fee and prize, whether it is free, and the key under
  // which strangers are matched to it (none for a private table). `options` go to the table.
  openTable(plan, options) {
    const tableId = options.tableId ?? this.nextTableId();
    const dice = this.serverDice ? new ServerDice(tableId) : null;
    if (dice) dice.falseRollIndex = this.falseRollIndex;
    const table = new GameTable({
      timedSeconds: plan.timedSeconds,
      free: plan.free,
      dice,
      timers: this.timers,
      clock: this.clock,
      send: (userId, event, payload) => this.send(userId, event, payload),
      log: this.log,
      hooks: {
        onStart: () => { if (this.waiting.get(plan.key) === table) this.waiting.delete(plan.key); },
        onLeftBeforeStart: seat => this.refund(seat),
        onWaitOver: () => this.giveUp(table, plan),
        onSeatOut: seat => this.seatOut(table, plan, seat),
        onFinish: (finished, winner) => {
          if (plan.tournamentId) this.recordResults(finished, plan, winner);
          this.closeTable(finished, plan, winner);
        },
      },
      ...options,
      tableId,
    });
    this.tables.set(tableId, table);
    this.plans.set(table, plan);
    if (plan.key) this.waiting.set(plan.key, table);
    return table;
  }

  // Answers the paise given back.
  refund(seat) {
    const paid = seat.paid;
    if (paid) this.stores.wallets.give(Number(seat.userId), paid);
    seat.paid = null;
    if (this.tableOfUser.get(seat.userId)) this.tableOfUser.delete(seat.userId);
    return paid ? paid.mainPaise + paid.winPaise : 0;
  }

  // Nobody came to make the table full. Computer players sit only at free tables, so a paid
  // table gives every fee back, and a tournament table lets its players through to the next round.
  giveUp(table, plan) {
    this.log(`table ${table.tableId}: wait over with ${table.seats.length} of ${table.size} seats taken`);
    for (const seat of [...table.seats]) {
      if (plan.tournamentId) {
        recordRoundResult(this.stores, plan, seat.userId, 'Win');
      } else {
        const refunded = this.refund(seat);
        const user = this.stores.users.findById(Number(seat.userId));
        this.send(seat.userId, 'entryRefund', {
          tableId: table.tableId,
          refund: formatAmount(refunded),
          mainWallet: formatAmount(user.main_paise),
          winWallet: formatAmount(user.win_paise),
          message: `No opponent joined in time. Your entry fee of ${formatAmount(refunded)} is back in your wallet.`,
        });
      }
      this.send(seat.userId, 'startRoundWaiting', 0);
    }
    table.close();
    this.closeTable(table, plan, null);
  }

  seatOut(table, plan, seat) {
    if (plan.tournamentId) recordRoundResult(this.stores, plan, seat.userId, 'Lost');
    if (this.tableOfUser.get(seat.userId) === table) this.tableOfUser.delete(seat.userId);
  }

  // Everybody who sat down at a tournament table has played the round: the winner goes on.
  recordResults(table, plan, winner) {
    for (const seat of table.seats) if (!seat.isBot) recordRoundResult(this.stores, plan, seat.userId, seat === winner ? 'Win' : 'Lost');
  }

  closeTable(table, plan, winner) {
    if (winner && !winner.isBot && plan.prizePaise > 0) {
      this.stores.wallets.give(Number(winner.userId), { mainPaise: 0, winPaise: plan.prizePaise });
      this.log(`table ${table.tableId}: prize credited to user ${winner.userId}`);
    }
    if (this.waiting.get(plan.key) === table) this.waiting.delete(plan.key);
    this.tables.delete(table.tableId);
    this.privateTables?.forget(table);
    for (const userId of table.humanIds()) if (this.tableOfUser.get(userId) === table) this.tableOfUser.delete(userId);
  }

  // What a returning player needs beyond the player objects to rebuild the match screen.
  tableStateOf(table) {
    const plan = this.plans.get(table);
    return {
      tableId: table.tableId,
      roomId: plan.roomId,
      players: table.size,
      gameMode: table.quick ? 'Quick' : 'Classic',
      entryAmount: formatAmount(plan.entryPaise),
      winAmount: formatAmount(plan.prizePaise),
      isPrivate: Boolean(plan.isPrivate),
      RoomTime: String(table.timedSeconds),
      serverDice: Boolean(table.dice),
      ...table.turnState(),
    };
  }

  onReconnect(socket, argument) {
    const sender = this.senderOf(socket, 'userReconnect', argument);
    if (!sender) return;
    const table = this.tables.get(tableIdOf(sender.payload));
    const resumable = Boolean(table) && this.tableOfUser.get(sender.userId) === table && table.canResume(sender.userId);
    socket.emit('userReconnectMsg', resumable ? 'Reconnect Success' : 'Reconnect Failed');
    if (!resumable) return this.ignore(socket, 'userReconnect', 'no seat to resume');
    socket.emit('tableState', this.tableStateOf(table));
    table.resume((event, payload) => socket.emit(event, payload));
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
    table.broadcast('sendMessage', message, userId);
  }

  onOnlinePlayerCount(socket) {
    socket.emit('onlinePlayerCount', { online: this.socketOfUser.size, private: this.privateTables?.playerCount() ?? 0 });
  }

  // The players sitting at this server's tables, by table size and by kind of room, as the home
  // screen shows them: tables of three seats count with the four-seat ones.
  homeCounts() {
    const counts = { count2player: 0, count4player: 0, timer: 0, nontimer: 0, playerCount: 0 };
    for (const table of this.tables.values()) {
      const players = table.seats.filter(seat => seat.listening).length;
      counts[table.size === 2 ? 'count2player' : 'count4player'] += players;
      counts[table.timedSeconds > 0 ? 'timer' : 'nontimer'] += players;
      counts.playerCount += players;
    }
    return Object.fromEntries(Object.entries(counts).map(([name, count]) => [name, String(count)]));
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
