'use strict';

// Counts are in the seconds the client shows; `tickMs` is how long one of those seconds lasts, so
// tests and `--fast-timers` shorten the waits without changing what the players are told.
const DEFAULT_TIMERS = {
  matchmakingSeconds: 30,
  // Friends need time to pass the room code around before an empty friends' table closes.
  privateWaitSeconds: 300,
  turnSeconds: 20,
  tickMs: 1000,
  botDelayMs: 1200,
  moveDelayMs: 900,
  lives: 3,
};

// `--fast-timers` plays every wait FAST_SPEED times faster, for test clients whose clocks run that
// much faster than real time: to such a client the table keeps its usual pace, with one countdown
// event per displayed second and computer seats as slow as ever.
const FAST_SPEED = 16;
const FAST_TIMERS = {
  ...DEFAULT_TIMERS,
  tickMs: DEFAULT_TIMERS.tickMs / FAST_SPEED,
  botDelayMs: DEFAULT_TIMERS.botDelayMs / FAST_SPEED,
  moveDelayMs: Math.round(DEFAULT_TIMERS.moveDelayMs / FAST_SPEED),
};

const LIMITS = {
  matchmakingSeconds: [1, 59],
  privateWaitSeconds: [1, 3600],
  turnSeconds: [1, 120],
  tickMs: [1, 60000],
  botDelayMs: [0, 60000],
  moveDelayMs: [0, 60000],
  lives: [1, 10],
};

// `fastTimers` is false, true, or an object of overrides on top of the fast set.
function gameTimers(fastTimers) {
  if (!fastTimers) return { ...DEFAULT_TIMERS };
  const timers = { ...FAST_TIMERS };
  if (typeof fastTimers === 'object') {
    for (const [name, [low, high]] of Object.entries(LIMITS)) {
      const value = fastTimers[name];
      if (value === undefined) continue;
      if (!Number.isInteger(value) || value < low || value > high) throw new Error(`game timer ${name} must be an integer from ${low} to ${high}`);
      timers[name] = value;
    }
  }
  return timers;
}

module.exports = { gameTimers, DEFAULT_TIMERS };
