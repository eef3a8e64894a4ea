'use strict';

const COLUMNS = [
  'mobile', 'aadhar_user_name', 'aadhar_no', 'pan_user_name', 'pan_no', 'acc_no', 'acc_holder_name',
  'ifsc', 'bank_name', 'bank_city', 'aadhar_front_img', 'aadhar_back_img', 'pan_img',
  'aadhar_status', 'pan_status', 'bank_status',
];

class KycStore {
  constructor(db) {
    this.db = db;
    this.read = db.prepare('SELECT * FROM kyc WHERE user_id = ?');
    this.create = db.prepare('INSERT OR IGNORE INTO kyc (user_id) VALUES (?)');
    this.pending = db.prepare('UPDATE kyc SET pending_bank = ? WHERE user_id = ?');
    this.decision = db.prepare(`UPDATE kyc SET
      aadhar_status = CASE WHEN aadhar_status = '' THEN '' ELSE @status END,
      pan_status = CASE WHEN pan_status = '' THEN '' ELSE @status END,
      bank_status = CASE WHEN bank_status = '' THEN '' ELSE @status END
      WHERE user_id = @userId`);
    // Column names come from the fixed list above, never from a request.
    this.updates = new Map(COLUMNS.map(column => [column, db.prepare(`UPDATE kyc SET ${column} = ? WHERE user_id = ?`)]));
  }

  get(userId) { return this.read.get(userId); }

  // Every part the user has submitted gets the back office's decision.
  decide(userId, status) { this.decision.run({ userId, status }); }

  // Bank columns kept aside until the account's OTP confirms them (commitPendingBank).
  setPendingBank(userId, columns) {
    this.db.transaction(() => {
      this.create.run(userId);
      this.pending.run(JSON.stringify(columns), userId);
    })();
  }

  // The waiting bank account becomes the account on record, to be checked again.
  commitPendingBank(userId) {
    const waiting = this.read.get(userId)?.pending_bank;
    if (!waiting) return;
    this.save(userId, { ...JSON.parse(waiting), bank_status: 'Pending' });
    this.pending.run(null, userId);
  }

  // Sets only the columns given; the rest of the record stays as it was.
  save(userId, values) {
    this.db.transaction(() => {
      this.create.run(userId);
      for (const [column, value] of Object.entries(values)) {
        const update = this.updates.get(column);
        if (!update) throw new Error(`unknown KYC column ${column}`);
        update.run(value, userId);
      }
    })();
  }
}

module.exports = { KycStore };
