'use strict';

const MODES = new Set(['delay', 'status', 'close', 'none']);
const MAX_DELAY_MS = 10 * 60 * 1000;

// Reads a fault description from outside; answers { fault } or { error }.
function parseFault(body) {
  const { path, mode, ms, status, times } = body;
  if (typeof path !== 'string' || !path.startsWith('/') || path.length > 300) return { error: 'Invalid path' };
  if (!MODES.has(mode)) return { error: 'Invalid mode' };
  if (mode === 'delay' && !(Number.isInteger(ms) && ms >= 0 && ms <= MAX_DELAY_MS)) return { error: 'Invalid ms' };
  if (mode === 'status' && !(Number.isInteger(status) && status >= 100 && status <= 599)) return { error: 'Invalid status' };
  if (times !== undefined && !(Number.isInteger(times) && times > 0)) return { error: 'Invalid times' };
  return { fault: { path, mode, ms, status, remaining: times ?? Infinity } };
}

// One table shared by every server, so a test can break any path of any server from one place.
class FaultTable {
  constructor() {
    this.faults = new Map();
    this.timers = new Set();
  }

  set(fault) {
    if (fault.mode === 'none') this.faults.delete(fault.path);
    else this.faults.set(fault.path, fault);
  }

  // The fault for this request, counting it against `times`.
  take(path) {
    const fault = this.faults.get(path);
    if (!fault) return null;
    fault.remaining -= 1;
    if (fault.remaining <= 0) this.faults.delete(path);
    return fault;
  }

  middleware() {
    return (req, res, next) => {
      // The test paths stay reachable so that a test can always lift its own fault.
      const fault = req.path.startsWith('/__test/') ? null : this.take(req.path);
      if (!fault) return next();
      if (fault.mode === 'close') return req.socket.destroy();
      if (fault.mode === 'status') return res.status(fault.status).json({ status: 0, success: 0, message: 'Injected fault' });
      const timer = setTimeout(() => {
        this.timers.delete(timer);
        next();
      }, fault.ms);
      this.timers.add(timer);
    };
  }

  // Delayed requests must not run against a database that is being closed.
  cancelDelays() {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
  }
}

module.exports = { FaultTable, parseFault };
