'use strict';

class WithdrawalStore {
  constructor(db) {
    this.insert = db.prepare(`INSERT INTO withdrawals
      (user_id, amount_paise, channel, payment_type, mobile, account_no, ifsc, order_id, created_at)
      VALUES (@userId, @amountPaise, @channel, @paymentType, @mobile, @accountNo, @ifsc, @orderId, @createdAt)`);
  }

  add(request) { return this.insert.run(request).lastInsertRowid; }
}

module.exports = { WithdrawalStore };
