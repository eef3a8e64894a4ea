'use strict';

const fs = require('node:fs');
const Database = require('better-sqlite3');
const { SCHEMA, addMissingColumns } = require('./schema');
const { seedIfEmpty } = require('./seed');

const OWNER_ONLY = 0o600;
// SQLite keeps the latest writes beside the database until a checkpoint.
const COMPANION_SUFFIXES = ['', '-wal', '-shm'];

// The database holds identity and bank numbers: its files are readable by their owner alone, also
// when an earlier run left them open to others.
function restrictFiles(file) {
  for (const suffix of COMPANION_SUFFIXES) {
    try {
      fs.chmodSync(file + suffix, OWNER_ONLY);
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
    }
  }
}

function openDatabase(file, now = Date.now()) {
  // Made before SQLite opens it, so that it never exists with wider rights; SQLite gives its
  // companion files the rights of the database file.
  fs.closeSync(fs.openSync(file, 'a', OWNER_ONLY));
  restrictFiles(file);
  const db = new Database(file);
  // WAL keeps a crash between two writes from losing the earlier one.
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  db.exec(SCHEMA);
  addMissingColumns(db);
  seedIfEmpty(db, now);
  restrictFiles(file);
  return db;
}

module.exports = { openDatabase };
