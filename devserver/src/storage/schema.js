'use strict';

// Money columns hold whole paise; answers turn them into decimal text.
const SCHEMA = `
CREATE TABLE IF NOT EXISTS users (
  id                 INTEGER PRIMARY KEY AUTOINCREMENT,
  name               TEXT    NOT NULL,
  mobile             TEXT    NOT NULL UNIQUE,
  pending_mobile     TEXT    UNIQUE,
  email              TEXT    NOT NULL DEFAULT '',
  social_id          TEXT    UNIQUE,
  login_type         TEXT    NOT NULL,
  device_id          TEXT    NOT NULL DEFAULT '',
  device_info        TEXT    NOT NULL DEFAULT '{}',
  pending_device     TEXT,
  referral_code      TEXT    NOT NULL UNIQUE,
  referred_by        INTEGER REFERENCES users(id),
  referral_rewarded  INTEGER NOT NULL DEFAULT 0,
  referred_paise     INTEGER NOT NULL DEFAULT 0,
  verified           INTEGER NOT NULL DEFAULT 0,
  mobile_verified    INTEGER NOT NULL DEFAULT 0,
  pending_mobile_stage TEXT,
  welcome_rewarded   INTEGER NOT NULL DEFAULT 0,
  blocked            INTEGER NOT NULL DEFAULT 0,
  main_paise         INTEGER NOT NULL DEFAULT 0,
  win_paise          INTEGER NOT NULL DEFAULT 0,
  bonus_paise        INTEGER NOT NULL DEFAULT 0,
  coins              INTEGER NOT NULL DEFAULT 0,
  kyc_status         TEXT    NOT NULL DEFAULT 'Pending',
  user_profile       TEXT    NOT NULL DEFAULT '',
  last_spin_date     TEXT,
  total_win          INTEGER NOT NULL DEFAULT 0,
  total_loss         INTEGER NOT NULL DEFAULT 0,
  created_at         INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS users_email ON users(email);

CREATE TABLE IF NOT EXISTS otps (
  mobile      TEXT    PRIMARY KEY,
  salt        TEXT    NOT NULL,
  hash        TEXT    NOT NULL,
  expires_at  INTEGER NOT NULL,
  issued_at   INTEGER NOT NULL DEFAULT 0,
  deliver_to  TEXT    NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS otp_failures (
  mobile        TEXT    PRIMARY KEY,
  window_start  INTEGER NOT NULL,
  failures      INTEGER NOT NULL,
  locked_until  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS sessions (
  token_hash  TEXT    PRIMARY KEY,
  user_id     INTEGER NOT NULL REFERENCES users(id),
  kind        TEXT    NOT NULL,
  device_id   TEXT    NOT NULL DEFAULT '',
  created_at  INTEGER NOT NULL,
  expires_at  INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);

CREATE TABLE IF NOT EXISTS rewarded_mobiles (
  mobile       TEXT    PRIMARY KEY,
  user_id      INTEGER NOT NULL REFERENCES users(id),
  rewarded_at  INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS progress (
  user_id          INTEGER PRIMARY KEY REFERENCES users(id),
  player_progress  TEXT    NOT NULL,
  updated_at       INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS settings (
  key    TEXT PRIMARY KEY,
  value  TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS rooms (
  id            TEXT    PRIMARY KEY,
  position      INTEGER NOT NULL,
  title         TEXT    NOT NULL,
  entry_paise   INTEGER NOT NULL,
  commission    REAL    NOT NULL,
  players       INTEGER NOT NULL,
  player_count  INTEGER NOT NULL DEFAULT 0,
  room_time     INTEGER NOT NULL DEFAULT 0,
  room_type     TEXT    NOT NULL,
  is_private    INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS tournaments (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  name         TEXT    NOT NULL,
  entry_paise  INTEGER NOT NULL,
  prize_paise  INTEGER NOT NULL,
  start_at     INTEGER NOT NULL,
  max_players  INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS tournament_registrations (
  tournament_id  INTEGER NOT NULL REFERENCES tournaments(id),
  user_id        INTEGER NOT NULL REFERENCES users(id),
  main_paise     INTEGER NOT NULL,
  win_paise      INTEGER NOT NULL,
  registered_at  INTEGER NOT NULL,
  PRIMARY KEY (tournament_id, user_id)
);

CREATE TABLE IF NOT EXISTS tournament_results (
  tournament_id  INTEGER NOT NULL REFERENCES tournaments(id),
  round          INTEGER NOT NULL,
  user_id        INTEGER NOT NULL REFERENCES users(id),
  result         TEXT    NOT NULL,
  PRIMARY KEY (tournament_id, round, user_id)
);

CREATE TABLE IF NOT EXISTS tournament_winners (
  tournament_id  INTEGER NOT NULL REFERENCES tournaments(id),
  rank           INTEGER NOT NULL,
  user_id        INTEGER,
  user_name      TEXT    NOT NULL,
  prize_paise    INTEGER NOT NULL,
  PRIMARY KEY (tournament_id, rank)
);

CREATE TABLE IF NOT EXISTS withdrawals (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id       INTEGER NOT NULL REFERENCES users(id),
  amount_paise  INTEGER NOT NULL,
  channel       TEXT    NOT NULL,
  payment_type  TEXT    NOT NULL DEFAULT '',
  mobile        TEXT    NOT NULL DEFAULT '',
  order_id      TEXT    NOT NULL DEFAULT '',
  account_no    TEXT    NOT NULL DEFAULT '',
  ifsc          TEXT    NOT NULL DEFAULT '',
  status        TEXT    NOT NULL DEFAULT 'Pending',
  created_at    INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS kyc (
  user_id           INTEGER PRIMARY KEY REFERENCES users(id),
  mobile            TEXT NOT NULL DEFAULT '',
  aadhar_user_name  TEXT NOT NULL DEFAULT '',
  aadhar_no         TEXT NOT NULL DEFAULT '',
  pan_user_name     TEXT NOT NULL DEFAULT '',
  pan_no            TEXT NOT NULL DEFAULT '',
  acc_no            TEXT NOT NULL DEFAULT '',
  acc_holder_name   TEXT NOT NULL DEFAULT '',
  ifsc              TEXT NOT NULL DEFAULT '',
  bank_name         TEXT NOT NULL DEFAULT '',
  bank_city         TEXT NOT NULL DEFAULT '',
  aadhar_front_img  TEXT NOT NULL DEFAULT '',
  aadhar_back_img   TEXT NOT NULL DEFAULT '',
  pan_img           TEXT NOT NULL DEFAULT '',
  aadhar_status     TEXT NOT NULL DEFAULT '',
  pan_status        TEXT NOT NULL DEFAULT '',
  bank_status       TEXT NOT NULL DEFAULT '',
  pending_bank      TEXT
);
`;

// Columns added since the first databases were made: a database of an earlier run gets them on
// opening, with the statement that fills them for rows that already existed.
const ADDED_COLUMNS = [
  ['users', 'mobile_verified', 'INTEGER NOT NULL DEFAULT 0', "UPDATE users SET mobile_verified = verified WHERE login_type = 'phone'"],
  ['users', 'pending_mobile_stage', 'TEXT', "UPDATE users SET pending_mobile_stage = 'new' WHERE pending_mobile IS NOT NULL"],
  // Accounts made before were credited their welcome money when they were created.
  ['users', 'welcome_rewarded', 'INTEGER NOT NULL DEFAULT 0', 'UPDATE users SET welcome_rewarded = 1'],
  ['otps', 'issued_at', 'INTEGER NOT NULL DEFAULT 0', null],
  ['otps', 'deliver_to', "TEXT NOT NULL DEFAULT ''", 'UPDATE otps SET deliver_to = mobile'],
  ['withdrawals', 'account_no', "TEXT NOT NULL DEFAULT ''", null],
  ['withdrawals', 'ifsc', "TEXT NOT NULL DEFAULT ''", null],
  ['kyc', 'pending_bank', 'TEXT', null],
];

function addMissingColumns(db) {
  db.transaction(() => {
    for (const [table, column, definition, fill] of ADDED_COLUMNS) {
      const present = db.prepare(`PRAGMA table_info(${table})`).all().some(info => info.name === column);
      if (present) continue;
      db.exec(`ALTER TABLE ${table} ADD COLUMN ${column} ${definition}`);
      if (fill) db.exec(fill);
    }
  })();
}

module.exports = { SCHEMA, addMissingColumns };
