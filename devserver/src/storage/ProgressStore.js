'use strict';

class ProgressStore {
  constructor(db) {
    this.read = db.prepare('SELECT player_progress FROM progress WHERE user_id = ?');
    this.write = db.prepare(`INSERT INTO progress (user_id, player_progress, updated_at) VALUES (?, ?, ?)
      ON CONFLICT(user_id) DO UPDATE SET player_progress = excluded.player_progress, updated_at = excluded.updated_at`);
  }

  get(userId) { return this.read.get(userId)?.player_progress; }
  set(userId, playerProgress, now) { this.write.run(userId, playerProgress, now); }
}

module.exports = { ProgressStore };
