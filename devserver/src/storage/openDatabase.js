'use strict';

const Database = require('better-sqlite3');
const { SCHEMA } = require('./schema');
const { seedIfEmpty } = require('./seed');

function openDatabase(file, now = Date.now()) {
  const db = new Database(file);
  // WAL keeps a crash between two writes from losing the earlier one.
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  db.exec(SCHEMA);
  seedIfEmpty(db, now);
  return db;
}

module.exports = { openDatabase };
