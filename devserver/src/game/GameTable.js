'use strict';

const Rules = require('./BoardRules');
const { rollDie, chooseToken } = require('./ComputerPlayer');

const COMPUTER_NAMES = ['Aarav', 'Diya', 'Kabir', 'Meera', 'Rohan', 'Isha'];

// One table: its seats in join order, matchmaking, the turn loop with its timer, the
// authoritative token positions and the winner. It knows nothing of sockets or wallets: it
// talks to players through `send(userId, event, payload)` and hands money matters to `hooks`.
// Only a `free` table fills its empty seats with computer players when the wait is over; any
// other table reports `onWaitOver` instead. With `dice` (a ServerDice) the server rolls for
// every seat and the faces players send are ignored.
class GameTable {
  constructor({ tableId, size, quick, timedSeconds, free = false, waitSeconds, keepWhenEmpty = false, dice = null, timers, clock, send, log, hooks }) {
    this.tableId = tableId;
    this.size = size;
    this.quick = quick;
    this.timedSeconds = timedSeconds;
    this.free = free;
    this.waitSeconds = waitSeconds ?? timers.matchmakingSeconds;
    this.keepWhenEmpty = keepWhenEmpty;
    this.dice = dice;
    this.timers = timers;
    this.clock = clock;
    this.sendTo = send;
    this.log = line => log(`table ${tableId}: ${line}`);
    this.hooks = hooks;
    this.seats = [];
    this.phase = 'waiting';
    this.current = -1;
    this.face = null;
    this.turnRemaining = 0;
    this.roomRemaining = 0;
    this.waitStarted = false;
    this.serial = 0;
    this.handles = new Set();
  }

  seatIndexOf(userId) { return this.seats.findIndex(seat => seat.userId === userId); }
  seatOf(userId) { return this.seats[this.seatIndexOf(userId)] ?? null; }
  isWaiting() { return this.phase === 'waiting'; }
  isOver() { return this.phase === 'over'; }
  isFull() { return this.seats.length >= this.size; }
  humanIds() { return this.seats.filter(seat => !seat.isBot).map(seat => seat.userId); }

  addPlayer({ userId, userName, image, paid }) {
    this.seats.push(this.newSeat({ userId, userName, image, isBot: false, paid }));
    this.log(`seat ${this.seats.length - 1} taken by user ${userId}`);
    this.broadcast('playerObject', this.snapshot(false));
    if (this.seats.length === 1) this.startMatchmaking();
    if (this.isFull()) this.start();
  }

  newSeat({ userId, userName, image, isBot, paid = null }) {
    return {
      userId, userName, image, isBot, paid,
      // A seat stops listening when its player leaves or is out while the table goes on.
      lives: this.timers.lives, active: true, listening: !isBot, isWin: false, captures: 0,
      quick: this.quick, hasCaptured: false, offset: 0, tokens: Rules.newTokens(),
    };
  }

  startMatchmaking() {
    if (this.waitStarted) return;
    this.waitStarted = true;
    let remaining = this.waitSeconds;
    this.broadcast('startRoundWaiting', remaining);
    const tick = () => {
      if (!this.isWaiting()) return;
      remaining -= 1;
      if (remaining > 0) {
        this.broadcast('startRoundWaiting', remaining);
        this.after(this.timers.tickMs, tick);
      } else {
        this.waitOver();
      }
    };
    this.after(this.timers.tickMs, tick);
  }

  // A count of 0 tells the client the table gave up, so a free table starts instead of saying it.
  waitOver() {
    if (this.free && this.seats.length > 0) this.start();
    else this.hooks.onWaitOver?.(this);
  }

  start() {
    if (!this.isWaiting()) return;
    for (let k = this.seats.length; k < this.size; k++) {
      const name = COMPUTER_NAMES[Math.floor(Math.random() * COMPUTER_NAMES.length)];
      this.seats.push(this.newSeat({ userId: String(-k), userName: name, image: '', isBot: true }));
    }
    const offsets = Rules.startOffsets(this.size);
    this.seats.forEach((seat, index) => { seat.offset = offsets[index]; });
    this.order = Rules.turnOrder(this.size);
    this.phase = 'starting';
    this.log(`started with ${this.humanIds().length} players and ${this.size - this.humanIds().length} computer seats`);
    this.hooks.onStart?.(this);
    if (this.timedSeconds > 0) this.startRoomClock();
    this.beginTurn(this.order[0]);
  }

  startRoomClock() {
    this.roomRemaining = this.timedSeconds;
    this.broadcast('roomRoundWaiting', this.roomRemaining);
    const tick = () => {
      if (this.isOver()) return;
      this.roomRemaining = Math.max(this.roomRemaining - 1, 0);
      this.broadcast('roomRoundWaiting', this.roomRemaining);
      if (this.roomRemaining > 0) this.after(this.timers.tickMs, tick);
      else this.endByTime();
    };
    this.after(this.timers.tickMs, tick);
  }

  beginTurn(index) {
    const serial = ++this.serial;
    this.current = index;
    this.face = null;
    this.phase = 'roll';
    this.broadcast('playerObject', this.snapshot(true));
    this.turnRemaining = this.timers.turnSeconds;
    this.broadcast('rollDiceTimer', this.turnRemaining);
    const tick = () => {
      if (serial !== this.serial || (this.phase !== 'roll' && this.phase !== 'move')) return;
      this.turnRemaining -= 1;
      this.broadcast('rollDiceTimer', Math.max(this.turnRemaining, 0));
      if (this.turnRemaining > 0) this.after(this.timers.tickMs, tick);
      else this.missTurn();
    };
    this.after(this.timers.tickMs, tick);
    if (this.seats[index].isBot) this.afterInTurn(serial, this.timers.botDelayMs, () => this.playComputerRoll());
  }

  // The answer is null when the roll was taken, otherwise why it was refused. Under server dice
  // the roller learns its face from diceResult like everybody else.
  roll(userId, sentFace) {
    const index = this.seatIndexOf(userId);
    if (index < 0) return 'not at this table';
    if (this.phase !== 'roll' || index !== this.current) return 'not this player\'s roll';
    if (!this.dice && !(Number.isInteger(sentFace) && sentFace >= 1 && sentFace <= 6)) return 'not a die face';
    const seat = this.seats[index];
    const result = this.dice ? { userId, ...this.dice.roll(userId) } : { userId, diceNumber: sentFace };
    const face = result.diceNumber;
    this.face = face;
    this.broadcast('diceResult', result, this.dice ? null : userId);
    const movable = Rules.movableTokens(seat, face);
    if (movable.length === 0) {
      this.settle(() => this.nextTurn());
    } else {
      this.phase = 'move';
      if (seat.isBot) this.afterInTurn(this.serial, this.timers.botDelayMs, () => this.playComputerMove(movable));
    }
    return null;
  }

  move(userId, tokenIndex) {
    const index = this.seatIndexOf(userId);
    if (index < 0) return 'not at this table';
    if (this.phase !== 'move' || index !== this.current) return 'not this player\'s move';
    if (!Number.isInteger(tokenIndex) || tokenIndex < 0 || tokenIndex >= Rules.TOKENS_PER_SEAT) return 'no such token';
    const seat = this.seats[index];
    if (!Rules.canMove(seat, seat.tokens[tokenIndex], this.face)) return 'token cannot move';
    const face = this.face;
    this.broadcast('moveTokenResult', { userId, tokenIndex, diceNum: face }, userId);
    const { arrived, captured } = Rules.moveToken(this.seats, index, tokenIndex, face, { timed: this.timedSeconds > 0 });
    seat.captures += captured.length;
    if (Rules.hasFinished(seat)) {
      this.win(seat);
      return null;
    }
    const playsAgain = face === 6 || captured.length > 0 || arrived;
    this.settle(() => (playsAgain ? this.beginTurn(index) : this.nextTurn()));
    return null;
  }

  // A short pause after a roll or move lets the devices finish their animations first.
  settle(then) {
    this.phase = 'settle';
    this.afterInTurn(this.serial, this.timers.moveDelayMs, then);
  }

  playComputerRoll() {
    this.roll(this.seats[this.current].userId, rollDie(Math.random));
  }

  playComputerMove(movable) {
    const tokenIndex = chooseToken(this.seats, this.current, movable, this.face, { timed: this.timedSeconds > 0 });
    this.move(this.seats[this.current].userId, tokenIndex);
  }

  missTurn() {
    const seat = this.seats[this.current];
    seat.lives -= 1;
    this.log(`seat ${this.current} missed its turn, ${seat.lives} lives left`);
    if (seat.lives > 0) return this.nextTurn();
    this.dropSeat(seat);
    if (!seat.isBot) {
      // The player may no longer be shown the board: they learn here that they are out.
      this.sendTo(seat.userId, 'playerOut', { tableId: this.tableId, userId: seat.userId, result: 'Lose', reason: 'No lives left' });
      this.hooks.onSeatOut?.(seat);
    }
    if (this.endIfDecided()) return undefined;
    seat.listening = false;
    return this.nextTurn();
  }

  nextTurn() {
    const at = this.order.indexOf(this.current);
    for (let k = 1; k <= this.order.length; k++) {
      const candidate = this.order[(at + k) % this.order.length];
      if (this.seats[candidate].active) return this.beginTurn(candidate);
    }
    return this.finish(null);
  }

  dropSeat(seat) {
    seat.active = false;
    for (const token of seat.tokens) Object.assign(token, { pos: 0, onQuickPath: false, outOfYard: false });
  }

  // The last player at the table wins; a table that only computer seats still play just ends.
  endIfDecided() {
    const active = this.seats.filter(seat => seat.active);
    if (active.length === 1) {
      this.win(active[0]);
      return true;
    }
    if (!active.some(seat => !seat.isBot)) {
      this.finish(null);
      return true;
    }
    return false;
  }

  leave(userId) {
    const index = this.seatIndexOf(userId);
    if (index < 0 || this.isOver()) return;
    const seat = this.seats[index];
    if (this.isWaiting()) {
      this.seats.splice(index, 1);
      this.log(`user ${userId} left before the start`);
      this.hooks.onLeftBeforeStart?.(seat);
      if (this.seats.length === 0 && !this.keepWhenEmpty) this.finish(null);
      else this.broadcast('playerObject', this.snapshot(false));
      return;
    }
    if (!seat.active) return;
    this.log(`seat ${index} left the match`);
    seat.listening = false;
    this.dropSeat(seat);
    if (this.endIfDecided()) return;
    // Others learn of it with the next turn: a player object now would restart the current turn.
    if (index === this.current) this.nextTurn();
  }

  canResume(userId) {
    const seat = this.seatOf(userId);
    return Boolean(seat?.active) && !this.isWaiting() && !this.isOver();
  }

  // The turn in progress, for a player who comes back and must rebuild the board: whose turn it
  // is, the face waiting to be moved (0 when there is none) and the seconds left on both clocks.
  turnState() {
    const seat = this.seats[this.current];
    return {
      turnUserId: seat?.userId ?? '',
      turnPhase: this.phase,
      diceNumber: this.phase === 'move' ? this.face : 0,
      // Under server dice the roll waiting to be moved is named as it was sent, so that a returning
      // player's check of the dice finds it among the revealed ones.
      ...(this.phase === 'move' && this.dice ? { rollIndex: this.dice.rolls.length - 1 } : {}),
      turnRemaining: Math.max(this.turnRemaining, 0),
      roomRemaining: this.timedSeconds > 0 ? this.roomRemaining : 0,
    };
  }

  // Sends a returning player, through `emit` on the connection that asked, the table as it stands.
  resume(emit) {
    emit('playerObject', this.snapshot(true));
    emit('rollDiceTimer', Math.max(this.turnRemaining, 0));
    if (this.timedSeconds > 0) emit('roomRoundWaiting', this.roomRemaining);
  }

  endByTime() {
    if (this.isOver()) return;
    let leader = null;
    for (const index of this.order) {
      const seat = this.seats[index];
      if (seat.active && (!leader || Rules.progressScore(seat) > Rules.progressScore(leader))) leader = seat;
    }
    this.log('room time is up');
    if (leader) this.win(leader);
    else this.finish(null);
  }

  win(seat) {
    seat.isWin = true;
    this.log(`won by seat ${this.seats.indexOf(seat)}`);
    this.finish(seat);
  }

  finish(winner) {
    if (this.isOver()) return;
    this.serial += 1;
    this.phase = 'over';
    this.clearTimers();
    if (winner) this.broadcast('playerObject', this.snapshot(true));
    this.hooks.onFinish?.(this, winner);
  }

  snapshot(isStart) {
    const running = this.phase !== 'waiting' && this.phase !== 'over';
    return this.seats.map((seat, index) => {
      const entry = {
        userId: seat.userId,
        userName: seat.userName,
        image: seat.image,
        totalLifes: seat.lives,
        Score: String(this.timedSeconds > 0 ? Rules.progressScore(seat) : 0),
        isOneKill: seat.captures,
        isturn: running && index === this.current,
        isWin: seat.isWin,
        status: seat.active ? 'Active' : 'Left',
        fourToken: seat.tokens.map((token, tokenIndex) => ({ tokenIndex, position: token.pos })),
        randomBooster: 0,
        choiseBooster: 0,
        isBot: seat.isBot,
      };
      if (index === 0) Object.assign(entry, { isStart, tableId: this.tableId }, this.diceMembers(running));
      return entry;
    });
  }

  // The seed's hash while the match runs, the seed and every roll once it has ended.
  diceMembers(running) {
    if (!this.dice) return {};
    if (this.isOver()) return { diceHash: this.dice.commitment, ...this.dice.reveal() };
    return running ? { diceHash: this.dice.commitment } : {};
  }

  broadcast(event, payload, exceptUserId = null) {
    for (const seat of this.seats) if (seat.listening && seat.userId !== exceptUserId) this.sendTo(seat.userId, event, payload);
  }

  after(ms, action) {
    const handle = this.clock.after(ms, () => {
      this.handles.delete(handle);
      try {
        action();
      } catch (error) {
        this.log(`timer failed: ${error.message}`);
      }
    });
    this.handles.add(handle);
  }

  // Runs `action` later only if the turn it belongs to is still the one being played.
  afterInTurn(serial, ms, action) {
    this.after(ms, () => { if (serial === this.serial) action(); });
  }

  clearTimers() {
    for (const handle of this.handles) this.clock.cancel(handle);
    this.handles.clear();
  }

  close() {
    this.serial += 1;
    this.phase = 'over';
    this.clearTimers();
  }
}

module.exports = { GameTable };
