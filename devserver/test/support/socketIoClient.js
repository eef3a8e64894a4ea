'use strict';

// A minimal Socket.IO v5 client over one Engine.IO v4 WebSocket, enough to play a table: it
// answers pings, connects the default namespace, emits one-argument events and queues every
// event it receives in arrival order.
const WebSocket = require('ws');

const WAIT_MS = 5000;

class TestSocket {
  constructor(ws) {
    this.ws = ws;
    this.queue = [];
    this.history = [];
    this.wake = null;
    this.closed = new Promise(resolve => ws.once('close', resolve));
    ws.on('message', data => this.onFrame(data.toString()));
  }

  // `auth` is the CONNECT packet's payload, such as { token } of a session.
  static connect(port, auth = null) {
    const ws = new WebSocket(`ws://127.0.0.1:${port}/socket.io/?EIO=4&transport=websocket`);
    const socket = new TestSocket(ws);
    socket.connectPacket = auth ? `40${JSON.stringify(auth)}` : '40';
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('Socket.IO connect timed out')), WAIT_MS);
      ws.once('error', reject);
      socket.onConnected = sid => {
        clearTimeout(timer);
        socket.sid = sid;
        resolve(socket);
      };
    });
  }

  onFrame(text) {
    if (text.startsWith('0')) return this.ws.send(this.connectPacket ?? '40');
    if (text === '2') return this.ws.send('3');
    if (text.startsWith('40')) return this.onConnected?.(JSON.parse(text.slice(2)).sid);
    if (!text.startsWith('42')) return undefined;
    const [event, argument] = JSON.parse(text.slice(2));
    const message = { event, argument };
    this.queue.push(message);
    this.history.push(message);
    this.wake?.();
    return undefined;
  }

  emit(event, argument) {
    this.ws.send(`42${JSON.stringify(argument === undefined ? [event] : [event, argument])}`);
  }

  // The next received event named in `events` (and accepted by `accept`); everything queued
  // before it is dropped, as a reader of the stream would.
  async next(events, accept = () => true, timeoutMs = WAIT_MS) {
    const names = new Set([].concat(events));
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      while (this.queue.length > 0) {
        const message = this.queue.shift();
        if (names.has(message.event) && accept(message.argument)) return message;
      }
      const left = deadline - Date.now();
      if (left <= 0) throw new Error(`no ${[...names].join('/')} within ${timeoutMs} ms`);
      await new Promise(resolve => {
        const timer = setTimeout(resolve, left);
        this.wake = () => { clearTimeout(timer); resolve(); };
      });
      this.wake = null;
    }
  }

  received(event) {
    return this.history.filter(message => message.event === event).map(message => message.argument);
  }

  async close() {
    if (this.ws.readyState !== WebSocket.CLOSED) this.ws.close();
    await this.closed;
  }

  // Drops the connection without a goodbye, as a lost network does.
  async drop() {
    this.ws.terminate();
    await this.closed;
  }
}

module.exports = { TestSocket };
