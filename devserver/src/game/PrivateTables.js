'use strict';

const crypto = require('node:crypto');
const { integerOf, textOf, tableIdOf } = require('./payloads');
const { JOIN_REFUSALS } = require('./joinRefusals');
const { parseAmount, formatAmount, prizeOf } = require('../money');

// Room codes are typed on a ten-key pad and also travel as JSON numbers, so they have ten digits
// and no leading zero: nine thousand million codes for a handful of open tables.
const CODE_LOW = 1000000000;
const CODE_HIGH = 10000000000;
const SOCKET_ID_MAX = 64;
// Expired codes are remembered so that a late joiner hears that the code expired, not that it
// never existed; the oldest are forgotten first.
const EXPIRED_CODES_KEPT = 10000;

// Friends' tables on the game server. The creator gets a fresh code that is the table's id; whoever
// has the code may sit down and pay the entry fee, and the table starts when every seat is taken.
// Open tables are listed for join requests under a separate listing id, so the list does not give
// the code away: a table's player admits a requester, and only then does the requester get it.
class PrivateTables {
  constructor(server) {
    this.server = server;
    this.byCode = new Map();
    this.byListing = new Map();
    this.expired = new Map();
  }

  handlers() {
    return {
      createPrivateRoom: (socket, argument) => this.onCreate(socket, argument),
      getPrivateRoomDetails: (socket, argument) => this.onDetails(socket, argument),
      joinPrivateRoom: (socket, argument) => this.onJoin(socket, argument),
      getPendingMatches: (socket, argument) => this.onPending(socket, argument),
      sendJoinRequest: (socket, argument) => this.onJoinRequest(socket, argument),
      acceptJoinRequest: (socket, argument) => this.onAnswer(socket, argument, true),
      rejectJoinRequest: (socket, argument) => this.onAnswer(socket, argument, false),
    };
  }

  // A refusal of a room lookup or creation is the details answer the client waits for.
  refuseDetails(socket, event, code) {
    this.server.ignore(socket, event, JOIN_REFUSALS[code]);
    socket.emit('getPrivateRoomDetails', { success: '0', reason: code, message: JOIN_REFUSALS[code] });
  }

  // The open table a code names, or the refusal for it.
  lookUp(code) {
    const entry = code === null ? undefined : this.byCode.get(code);
    if (!entry) return { refusal: this.expired.has(code) ? 'CODE_EXPIRED' : 'ROOM_NOT_FOUND' };
    if (!entry.table.isWaiting() || entry.table.isFull()) return { refusal: 'ROOM_FULL' };
    return { entry };
  }

  onCreate(socket, argument) {
    const event = 'createPrivateRoom';
    const sender = this.server.announcedOf(socket, event, argument);
    if (!sender) return;
    const { payload, userId } = sender;
    const { rooms, users } = this.server.stores;
    const room = rooms.listAll().find(entry => entry.id === textOf(payload, 'roomId', 50) && entry.is_private);
    if (!room) return this.refuseDetails(socket, event, 'ROOM_NOT_FOUND');
    const size = integerOf(payload, 'players', 2, 4);
    if (size === null) return this.refuseDetails(socket, event, 'INVALID_SIZE');
    // The friends' fees are those of the public tables of that size.
    const entryPaise = parseAmount(Object.hasOwn(payload, 'betValue') ? payload.betValue : null);
    const offered = rooms.listAll().some(entry => !entry.is_private && entry.players === size && entry.entry_paise === entryPaise);
    if (!offered) return this.refuseDetails(socket, event, 'FEE_NOT_OFFERED');
    if (this.server.tableOfUser.has(userId)) return this.refuseDetails(socket, event, 'ALREADY_PLAYING');
    const user = users.findById(Number(userId));
    if (!user || user.blocked) return this.refuseDetails(socket, event, 'USER_NOT_FOUND');
    if (user.main_paise + user.win_paise < entryPaise) return this.refuseDetails(socket, event, 'INSUFFICIENT_BALANCE');

    const code = this.freshCode();
    const plan = {
      key: null,
      roomId: room.id,
      entryPaise,
      prizePaise: prizeOf(entryPaise, size, room.commission),
      commission: room.commission,
      timedSeconds: 0,
      free: false,
      isPrivate: true,
    };
    const quick = textOf(payload, 'gameMode', 50) === 'Quick';
    const table = this.server.openTable(plan, { size, quick, tableId: code, waitSeconds: this.server.timers.privateWaitSeconds, keepWhenEmpty: true });
    const entry = { code, listingId: this.server.nextTableId(), table, plan, requests: new Map() };
    this.byCode.set(code, entry);
    this.byListing.set(entry.listingId, entry);
    // The wait runs from the creation, so a table nobody sits down at closes and its code expires.
    table.startMatchmaking();
    this.server.log(`private table ${code} created by user ${userId}`);
    return socket.emit('getPrivateRoomDetails', this.detailsOf(entry));
  }

  freshCode() {
    for (;;) {
      const code = String(crypto.randomInt(CODE_LOW, CODE_HIGH));
      if (!this.server.tables.has(code) && !this.expired.has(code)) return code;
    }
  }

  detailsOf({ code, table, plan }) {
    return {
      success: '1',
      roomId: plan.roomId,
      betValue: formatAmount(plan.entryPaise),
      players: table.size,
      gameMode: table.quick ? 'Quick' : 'Classic',
      tableId: code,
      winAmount: formatAmount(plan.prizePaise),
      seated: table.seats.length,
    };
  }

  onDetails(socket, argument) {
    const sender = this.server.announcedOf(socket, 'getPrivateRoomDetails', argument);
    if (!sender) return;
    const { entry, refusal } = this.lookUp(tableIdOf(sender.payload));
    if (refusal) return this.refuseDetails(socket, 'getPrivateRoomDetails', refusal);
    return socket.emit('getPrivateRoomDetails', this.detailsOf(entry));
  }

  onJoin(socket, argument) {
    const event = 'joinPrivateRoom';
    const server = this.server;
    const sender = server.senderOf(socket, event, argument);
    if (!sender) return server.refuseJoin(socket, event, 'NOT_SIGNED_IN');
    const { payload, userId } = sender;
    const code = tableIdOf(payload);
    const seated = server.tableOfUser.get(userId);
    if (seated) return server.refuseJoin(socket, event, seated.tableId === code ? 'ALREADY_JOINED' : 'ALREADY_PLAYING');
    const { entry, refusal } = this.lookUp(code);
    if (refusal) return server.refuseJoin(socket, event, refusal);
    const user = server.stores.users.findById(Number(userId));
    if (!user || user.blocked) return server.refuseJoin(socket, event, 'USER_NOT_FOUND');
    const paid = server.stores.wallets.takeEntryFee(user.id, entry.plan.entryPaise);
    if (!paid) return server.refuseJoin(socket, event, 'INSUFFICIENT_BALANCE');
    server.seat(entry.table, user, paid);
  }

  // Open friends' tables with somebody waiting at them, other than the asker's own.
  onPending(socket, argument) {
    const sender = this.server.announcedOf(socket, 'getPendingMatches', argument);
    if (!sender) return;
    const own = this.server.tableOfUser.get(sender.userId);
    const open = [...this.byCode.values()].filter(({ table }) => table !== own && table.isWaiting() && table.seats.length > 0 && !table.isFull());
    socket.emit('getPendingMatches', open.map(entry => this.pendingOf(entry)));
  }

  pendingOf({ listingId, table, plan }) {
    const players = table.seats.map(seat => ({
      userName: seat.userName,
      image: seat.image,
      userId: Number(seat.userId),
      socketId: this.server.socketOfUser.get(seat.userId)?.id ?? '',
    }));
    return {
      tableId: Number(listingId),
      roomId: plan.roomId,
      matchPlayers: table.size,
      adminCommision: plan.commission,
      matchValue: plan.entryPaise / 100,
      players,
      players1: players,
    };
  }

  // The listed table a request names, with the asking socket's user.
  listedOf(socket, event, argument, userMember) {
    const sender = this.server.announcedOf(socket, event, argument, userMember);
    if (!sender) return null;
    const listingId = integerOf(sender.payload, 'tableIdTOJoin', 1, Number.MAX_SAFE_INTEGER);
    const entry = listingId === null ? undefined : this.byListing.get(String(listingId));
    if (!entry) return this.server.tell(socket, event, 'ROOM_NOT_FOUND');
    return { ...sender, entry };
  }

  // A request goes to the one player it names, and only when that player sits at the table.
  onJoinRequest(socket, argument) {
    const event = 'sendJoinRequest';
    const server = this.server;
    const request = this.listedOf(socket, event, argument, 'senderUserId');
    if (!request) return;
    const { payload, userId, entry } = request;
    const seated = server.tableOfUser.get(userId);
    if (seated) return server.tell(socket, event, seated === entry.table ? 'ALREADY_JOINED' : 'ALREADY_PLAYING');
    if (!entry.table.isWaiting() || entry.table.isFull()) return server.tell(socket, event, 'ROOM_FULL');
    const receiverSocketId = textOf(payload, 'receiverSocketId', SOCKET_ID_MAX);
    const receiver = entry.table.seats.map(seat => server.socketOfUser.get(seat.userId)).find(peer => peer?.connected && peer.id === receiverSocketId);
    if (!receiver) return server.tell(socket, event, 'PLAYER_NOT_AT_TABLE');
    const user = server.stores.users.findById(Number(userId));
    entry.requests.set(socket.id, userId);
    receiver.emit('receiveJoinRequest', { tableIdTOJoin: Number(entry.listingId), senderUserName: user.name, senderSocketId: socket.id });
  }

  // A player of the table admits the requester (who then gets the code) or turns them away.
  onAnswer(socket, argument, accept) {
    const event = accept ? 'acceptJoinRequest' : 'rejectJoinRequest';
    const server = this.server;
    const answer = this.listedOf(socket, event, argument);
    if (!answer) return;
    const { payload, userId, entry } = answer;
    if (server.tableOfUser.get(userId) !== entry.table) return server.tell(socket, event, 'PLAYER_NOT_AT_TABLE');
    const senderSocketId = textOf(payload, 'senderSocketId', SOCKET_ID_MAX);
    const requester = entry.requests.has(senderSocketId) ? server.io.sockets.sockets.get(senderSocketId) : undefined;
    if (!requester?.connected) return server.tell(socket, event, 'REQUEST_NOT_FOUND');
    entry.requests.delete(senderSocketId);
    if (accept) requester.emit('approveJoinRequest', { tableId: entry.code });
    else server.tell(requester, 'sendJoinRequest', 'REQUEST_DECLINED');
  }

  forget(table) {
    const entry = this.byCode.get(table.tableId);
    if (entry?.table !== table) return;
    this.byCode.delete(entry.code);
    this.byListing.delete(entry.listingId);
    this.expired.set(entry.code, Date.now());
    if (this.expired.size > EXPIRED_CODES_KEPT) this.expired.delete(this.expired.keys().next().value);
  }

  playerCount() {
    let count = 0;
    for (const { table } of this.byCode.values()) count += table.seats.filter(seat => seat.listening).length;
    return count;
  }
}

module.exports = { PrivateTables };
