'use strict';

const crypto = require('node:crypto');

const TOKEN_BYTES = 32;
const SESSION_TTL_MS = 30 * 24 * 60 * 60 * 1000;
// A claim only bridges the few minutes between asking for an OTP and typing it.
const CLAIM_TTL_MS = 15 * 60 * 1000;
// Every start of the app signs in again; older sessions of the same account make way.
const SESSIONS_PER_USER = 10;

// What a token may do. `full` is a signed-in account. The two claims let a client that cannot sign
// in yet finish what it started: `signup` the OTP check (and a corrected number) of a new phone
// account, `device` the OTP check that moves an account to the device named in the claim.
const KINDS = new Set(['full', 'signup', 'device']);

function hashOf(token) {
  return crypto.createHash('sha256').update(token).digest('hex');
}

// Bearer tokens are random and kept only as hashes, so a copy of the database signs nobody in.
class SessionStore {
  constructor(db, { now = Date.now } = {}) {
    this.now = now;
    const q = sql => db.prepare(sql);
    this.insert = q(`INSERT INTO sessions (token_hash, user_id, kind, device_id, created_at, expires_at)
      VALUES (?, ?, ?, ?, ?, ?)`);
    this.byHash = q('SELECT * FROM sessions WHERE token_hash = ?');
    this.removeHash = q('DELETE FROM sessions WHERE token_hash = ?');
    this.removeUser = q('DELETE FROM sessions WHERE user_id = ?');
    this.removeExpired = q('DELETE FROM sessions WHERE expires_at <= ?');
    this.trim = q(`DELETE FROM sessions WHERE user_id = ? AND token_hash NOT IN
      (SELECT token_hash FROM sessions WHERE user_id = ? ORDER BY created_at DESC, rowid DESC LIMIT ?)`);
  }

  // A new token for the user; answered once, never stored in the clear.
  issue(userId, kind = 'full', deviceId = '') {
    if (!KINDS.has(kind)) throw new Error(`unknown session kind ${kind}`);
    const token = crypto.randomBytes(TOKEN_BYTES).toString('base64url');
    const now = this.now();
    this.removeExpired.run(now);
    this.insert.run(hashOf(token), userId, kind, deviceId, now, now + (kind === 'full' ? SESSION_TTL_MS : CLAIM_TTL_MS));
    this.trim.run(userId, userId, SESSIONS_PER_USER);
    return token;
  }

  // { userId, kind, deviceId } of a live token, or null.
  find(token) {
    if (typeof token !== 'string' || token === '') return null;
    const row = this.byHash.get(hashOf(token));
    if (!row || row.expires_at <= this.now()) return null;
    return { userId: row.user_id, kind: row.kind, deviceId: row.device_id };
  }

  revoke(token) {
    if (typeof token === 'string') this.removeHash.run(hashOf(token));
  }

  // Ends every session and claim of the user, as a move to another device does.
  revokeUser(userId) {
    this.removeUser.run(userId);
  }
}

module.exports = { SessionStore };
