'use strict';

const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { REFUSALS } = require('./refusals');
const { parseAmount, formatAmount } = require('../money');

// The payment host (bank and UPI) and the auxiliary API (Paytm) take withdrawals the same way:
// from the winnings wallet only, recorded as pending for the back office.
function withdrawalHandler({ db, stores }, channel) {
  const { users, wallets, withdrawals } = stores;
  return (req, res) => {
    const body = fields.bodyOf(req);
    const userId = fields.id(body, 'userId');
    if (userId === null) return invalid(res, 'userId');
    const amountPaise = parseAmount(body.withdrawAmount);
    if (!amountPaise) return invalid(res, 'withdrawAmount');
    const user = users.findById(userId);
    if (!user) return refuse(res, REFUSALS.NOT_FOUND);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    const request = {
      userId: user.id,
      amountPaise,
      channel,
      paymentType: fields.text(body, 'paymentType', 20) ?? channel,
      mobile: fields.text(body, 'userMobileNo', 20) ?? '',
      orderId: fields.text(body, 'orderId', 100) ?? '',
      createdAt: Date.now(),
    };
    const withdrawId = db.transaction(() => (wallets.takeWinnings(user.id, amountPaise) ? withdrawals.add(request) : null))();
    if (withdrawId === null) return refuse(res, 'Insufficient balance');
    ok(res, 'Withdraw request submitted successfully', {
      withdrawId: String(withdrawId),
      winWallet: formatAmount(users.findById(user.id).win_paise),
    });
  };
}

module.exports = { withdrawalHandler };
