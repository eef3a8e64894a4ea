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
    // Column names come from the fixed list above, never from a request.
    this.updates = new Map(COLUMNS.map(column => [column, db.prepare(`UPDATE kyc SET ${column} = ? WHERE user_id = ?`)]));
  }

  get(userId) { return this.read.get(userId); }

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
