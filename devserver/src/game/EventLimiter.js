'use strict';

// A game client sends at most two events every 0.2 seconds (each queued message after its user
// announcement), so these allowances leave twice that rate plus a burst for a reconnection, while
// a flood is cut off after a few dozen events instead of holding up every other table.
const EVENT_BURST = 40;
const EVENTS_PER_SECOND = 20;
// Events beyond the allowance are dropped; this many of them close the connection.
const FLOOD_EVENTS = 40;
// Chat lines are typed by a person: a few in a row, then about one a second.
const CHAT_BURST = 5;
const CHAT_PER_SECOND = 1;

// `secondMs` is how long one second of allowance lasts: the fast timers' clients run faster than
// real time, and their allowance with them.
class TokenBucket {
  constructor(capacity, perSecond, secondMs, clock) {
    this.capacity = capacity;
    this.perMs = perSecond / secondMs;
    this.clock = clock;
    this.tokens = capacity;
    this.at = clock();
  }

  // Takes one token and answers how many are left; below zero the caller is over its allowance.
  take() {
    const now = this.clock();
    this.tokens = Math.min(this.capacity, this.tokens + (now - this.at) * this.perMs) - 1;
    this.at = now;
    return this.tokens;
  }
}

// Puts the allowances on one connection, ahead of every handler. `onEvent(event)` runs for each
// event let through; a flood disconnects the socket, after which nothing of it is handled.
function limitEvents(socket, { secondMs, log, onEvent, clock = Date.now }) {
  const events = new TokenBucket(EVENT_BURST, EVENTS_PER_SECOND, secondMs, clock);
  const chat = new TokenBucket(CHAT_BURST, CHAT_PER_SECOND, secondMs, clock);
  let dropping = false;
  socket.use(([event], next) => {
    if (!socket.connected) return;
    const left = events.take();
    if (left <= -FLOOD_EVENTS) {
      log(`closed ${socket.id}: event flood`);
      socket.disconnect(true);
      // A WebSocket closing politely would still read and parse the rest of the flood first.
      if (socket.conn.transport?.name === 'websocket') socket.request.socket.destroy();
      return;
    }
    if (left < 0) {
      if (!dropping) log(`dropping events from ${socket.id}: over its allowance`);
      dropping = true;
      return;
    }
    dropping = false;
    if (event === 'sendMessage' && chat.take() < 0) return;
    onEvent(event);
    next();
  });
}

module.exports = { limitEvents, TokenBucket, EVENT_BURST, FLOOD_EVENTS, CHAT_BURST };
