'use strict';

const { refuse } = require('./answers');

const DEFAULT_LIMIT = 60;
const DEFAULT_WINDOW_MS = 10 * 60 * 1000;
// Past this many remembered addresses, the ones whose window has ended are forgotten.
const PRUNE_AT = 10000;

// At most `limit` requests per peer address in each window, so that one machine cannot walk
// through the codes of many numbers however it spreads its guesses.
class RequestLimiter {
  constructor({ limit = DEFAULT_LIMIT, windowMs = DEFAULT_WINDOW_MS, now = Date.now } = {}) {
    this.limit = limit;
    this.windowMs = windowMs;
    this.now = now;
    this.windows = new Map();
  }

  // Counts the request; answers the seconds to wait when it is over the limit, else 0.
  take(address) {
    const now = this.now();
    if (this.windows.size > PRUNE_AT) {
      for (const [known, window] of this.windows) if (now - window.start >= this.windowMs) this.windows.delete(known);
    }
    let window = this.windows.get(address);
    if (!window || now - window.start >= this.windowMs) {
      window = { start: now, count: 0 };
      this.windows.set(address, window);
    }
    window.count += 1;
    return window.count > this.limit ? Math.ceil((window.start + this.windowMs - now) / 1000) : 0;
  }

  middleware() {
    return (req, res, next) => {
      const wait = this.take(req.socket.remoteAddress ?? '');
      if (wait === 0) return next();
      res.set('Retry-After', String(wait));
      refuse(res, 'Too many requests, please try again later', 429);
    };
  }
}

module.exports = { RequestLimiter };
