'use strict';

const crypto = require('node:crypto');

const DEFAULT_TTL_MS = 5 * 60 * 1000;
const OTP_DIGITS = 4;
// A four-digit code falls to guessing unless wrong tries use it up.
const MAX_ATTEMPTS = 5;

function maskMobile(mobile) {
  return mobile.length > 4 ? mobile.slice(0, 2) + 'x'.repeat(mobile.length - 4) + mobile.slice(-2) : 'x'.repeat(mobile.length);
}

function digest(salt, code) {
  return crypto.createHash('sha256').update(`${salt}:${code}`).digest();
}

// The database keeps only a salted hash of each live code. The code itself is announced once on
// the console (this server's stand-in for the SMS) and kept in memory for the loopback test reader.
class OtpStore {
  constructor(db, { ttlMs = DEFAULT_TTL_MS, log, now = Date.now }) {
    this.ttlMs = ttlMs;
    this.log = log;
    this.now = now;
    this.sent = new Map();
    this.row = db.prepare('SELECT * FROM otps WHERE mobile = ?');
    this.upsert = db.prepare(`INSERT INTO otps (mobile, salt, hash, expires_at, attempts) VALUES (?, ?, ?, ?, 0)
      ON CONFLICT(mobile) DO UPDATE SET salt = excluded.salt, hash = excluded.hash,
        expires_at = excluded.expires_at, attempts = 0`);
    this.remove = db.prepare('DELETE FROM otps WHERE mobile = ?');
    this.countAttempt = db.prepare('UPDATE otps SET attempts = attempts + 1 WHERE mobile = ?');
  }

  issue(mobile) {
    const otp = String(crypto.randomInt(10 ** OTP_DIGITS)).padStart(OTP_DIGITS, '0');
    const salt = crypto.randomBytes(16).toString('hex');
    const now = this.now();
    for (const [known, sent] of this.sent) if (sent.expiresAt <= now) this.sent.delete(known);
    const expiresAt = now + this.ttlMs;
    this.upsert.run(mobile, salt, digest(salt, otp).toString('hex'), expiresAt);
    this.sent.set(mobile, { otp, expiresAt });
    this.log(`OTP for ${maskMobile(mobile)}: ${otp}`);
  }

  // Answers 'ok', 'wrong', 'expired' or 'missing'; a right code is used up.
  verify(mobile, otp) {
    const row = this.row.get(mobile);
    if (!row) return 'missing';
    if (row.expires_at <= this.now()) {
      this.discard(mobile);
      return 'expired';
    }
    const expected = Buffer.from(row.hash, 'hex');
    if (crypto.timingSafeEqual(expected, digest(row.salt, otp))) {
      this.discard(mobile);
      return 'ok';
    }
    if (row.attempts + 1 >= MAX_ATTEMPTS) this.discard(mobile);
    else this.countAttempt.run(mobile);
    return 'wrong';
  }

  // The live code last sent to `mobile`, for the test reader only.
  peek(mobile) {
    const sent = this.sent.get(mobile);
    if (!sent || sent.expiresAt <= this.now() || !this.row.get(mobile)) return null;
    return sent;
  }

  discard(mobile) {
    this.remove.run(mobile);
    this.sent.delete(mobile);
  }
}

module.exports = { OtpStore, OTP_DIGITS, MAX_ATTEMPTS };
