'use strict';

const crypto = require('node:crypto');

const MINUTE_MS = 60 * 1000;
const OTP_DIGITS = 4;
// A four-digit code falls to guessing unless wrong tries are few. They are counted per number over
// a window that asking for a new code does not reset, and too many lock the number for a while.
const DEFAULT_LIMITS = {
  ttlMs: 5 * MINUTE_MS,
  resendIntervalMs: 30 * 1000,
  maxFailures: 5,
  failureWindowMs: 15 * MINUTE_MS,
  lockMs: 15 * MINUTE_MS,
};

function maskMobile(mobile) {
  return mobile.length > 4 ? mobile.slice(0, 2) + 'x'.repeat(mobile.length - 4) + mobile.slice(-2) : 'x'.repeat(mobile.length);
}

function digest(salt, code) {
  return crypto.createHash('sha256').update(`${salt}:${code}`).digest();
}

function lockText(ms) {
  const minutes = Math.max(1, Math.ceil(ms / MINUTE_MS));
  return `Too many wrong OTP attempts, please try again in ${minutes} minute${minutes === 1 ? '' : 's'}`;
}

// Codes are keyed by the number the client will send with the code, and delivered to a phone
// that is usually that number (a number change first asks the phone the account already has).
// The database keeps only a salted hash of each live code. The code itself is announced once on
// the console (this server's stand-in for the SMS) and kept in memory for the loopback test reader.
class OtpStore {
  constructor(db, { log, now = Date.now, ...limits }) {
    this.limits = { ...DEFAULT_LIMITS };
    for (const [name, value] of Object.entries(limits)) if (value !== undefined) this.limits[name] = value;
    this.log = log;
    this.now = now;
    this.sent = new Map();
    const q = sql => db.prepare(sql);
    this.row = q('SELECT * FROM otps WHERE mobile = ?');
    this.upsert = q(`INSERT INTO otps (mobile, salt, hash, expires_at, issued_at, deliver_to) VALUES (?, ?, ?, ?, ?, ?)
      ON CONFLICT(mobile) DO UPDATE SET salt = excluded.salt, hash = excluded.hash,
        expires_at = excluded.expires_at, issued_at = excluded.issued_at, deliver_to = excluded.deliver_to`);
    this.remove = q('DELETE FROM otps WHERE mobile = ?');
    this.failureRow = q('SELECT * FROM otp_failures WHERE mobile = ?');
    this.saveFailures = q(`INSERT INTO otp_failures (mobile, window_start, failures, locked_until) VALUES (?, ?, ?, ?)
      ON CONFLICT(mobile) DO UPDATE SET window_start = excluded.window_start, failures = excluded.failures,
        locked_until = excluded.locked_until`);
    this.clearFailures = q('DELETE FROM otp_failures WHERE mobile = ?');
  }

  // The text of the lock on `mobile`, or null when it may try codes.
  lockOf(mobile) {
    const left = (this.failureRow.get(mobile)?.locked_until ?? 0) - this.now();
    return left > 0 ? lockText(left) : null;
  }

  // Why no new code may be sent for `mobile` now, or null.
  issueRefusal(mobile) {
    const lock = this.lockOf(mobile);
    if (lock) return lock;
    const row = this.row.get(mobile);
    const now = this.now();
    const wait = row && row.expires_at > now ? row.issued_at + this.limits.resendIntervalMs - now : 0;
    return wait > 0 ? `Please wait ${Math.ceil(wait / 1000)} seconds before asking for a new OTP` : null;
  }

  issue(mobile, deliverTo = mobile) {
    const otp = String(crypto.randomInt(10 ** OTP_DIGITS)).padStart(OTP_DIGITS, '0');
    const salt = crypto.randomBytes(16).toString('hex');
    const now = this.now();
    for (const [known, sent] of this.sent) if (sent.expiresAt <= now) this.sent.delete(known);
    const expiresAt = now + this.limits.ttlMs;
    this.upsert.run(mobile, salt, digest(salt, otp).toString('hex'), expiresAt, now, deliverTo);
    this.sent.set(deliverTo, { otp, expiresAt, mobile });
    this.log(`OTP for ${maskMobile(deliverTo)}: ${otp}`);
  }

  // { outcome, text }: outcome 'ok', 'wrong', 'locked', 'expired' or 'missing'; a right code is used
  // up, and a locked number is refused whatever code it offers.
  verify(mobile, otp) {
    const lock = this.lockOf(mobile);
    if (lock) return { outcome: 'locked', text: lock };
    const row = this.row.get(mobile);
    if (!row) return { outcome: 'missing' };
    const now = this.now();
    if (row.expires_at <= now) {
      this.discard(mobile);
      return { outcome: 'expired' };
    }
    if (crypto.timingSafeEqual(Buffer.from(row.hash, 'hex'), digest(row.salt, otp))) {
      this.discard(mobile);
      this.clearFailures.run(mobile);
      return { outcome: 'ok' };
    }
    return this.countFailure(mobile, now);
  }

  countFailure(mobile, now) {
    const { maxFailures, failureWindowMs, lockMs } = this.limits;
    const previous = this.failureRow.get(mobile);
    const fresh = !previous || now - previous.window_start >= failureWindowMs;
    const failures = fresh ? 1 : previous.failures + 1;
    if (failures < maxFailures) {
      this.saveFailures.run(mobile, fresh ? now : previous.window_start, failures, 0);
      return { outcome: 'wrong' };
    }
    this.saveFailures.run(mobile, now, 0, now + lockMs);
    this.discard(mobile);
    return { outcome: 'locked', text: lockText(lockMs) };
  }

  // The live code last delivered to the phone `mobile`, for the test reader only.
  peek(mobile) {
    const sent = this.sent.get(mobile);
    if (!sent || sent.expiresAt <= this.now()) return null;
    const row = this.row.get(sent.mobile);
    return row && row.deliver_to === mobile ? sent : null;
  }

  discard(mobile) {
    const row = this.row.get(mobile);
    this.remove.run(mobile);
    if (row && this.sent.get(row.deliver_to)?.mobile === mobile) this.sent.delete(row.deliver_to);
  }
}

module.exports = { OtpStore, OTP_DIGITS };
