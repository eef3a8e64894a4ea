'use strict';

// The clock the game tables keep their timers on. In real play it is the process's own timers;
// a test that drives its clients on a clock of its own gives the tables a manual one and moves it
// on with the clients, so that no table timer can overtake what the clients are doing.
const realClock = {
  manual: false,
  now: () => Date.now(),
  after(ms, action) { return setTimeout(action, ms); },
  cancel(handle) { clearTimeout(handle); },
};

class ManualClock {
  constructor() {
    this.manual = true;
    this.nowMs = 0;
    this.lastId = 0;
    this.pending = new Map();
  }

  after(ms, action) {
    const id = ++this.lastId;
    this.pending.set(id, { dueMs: this.nowMs + Math.max(ms, 0), action });
    return id;
  }

  cancel(id) { this.pending.delete(id); }

  now() { return this.nowMs; }

  // The time of the earliest timer, or null when none waits.
  nextDueMs() {
    let earliest = null;
    for (const { dueMs } of this.pending.values()) if (earliest === null || dueMs < earliest) earliest = dueMs;
    return earliest;
  }

  // Runs every timer due by `nowMs + ms`, earliest first and in the order they were set when due
  // together, including the timers those set that fall due within the same span.
  advance(ms) {
    const target = this.nowMs + ms;
    for (;;) {
      let next = null;
      for (const [id, timer] of this.pending)
        if (timer.dueMs <= target && (next === null || timer.dueMs < next.timer.dueMs)) next = { id, timer };
      if (!next) break;
      this.pending.delete(next.id);
      this.nowMs = next.timer.dueMs;
      next.timer.action();
    }
    this.nowMs = target;
  }
}

module.exports = { realClock, ManualClock };
