'use strict';

class SettingsStore {
  constructor(db) {
    this.read = db.prepare('SELECT value FROM settings WHERE key = ?');
    this.write = db.prepare(`INSERT INTO settings (key, value) VALUES (?, ?)
      ON CONFLICT(key) DO UPDATE SET value = excluded.value`);
  }

  get(key) { return this.read.get(key)?.value; }
  set(key, value) { this.write.run(key, String(value)); }
}

module.exports = { SettingsStore };
