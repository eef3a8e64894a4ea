'use strict';

const fields = require('../http/fields');
const { ok, invalid } = require('../http/answers');
const { signedIn } = require('./signedIn');
const { parseAmount, formatAmount } = require('../money');

const PAYMENT_TYPES = new Set(['bank', 'paytm']);
const REFUSALS = {
  UNVERIFIED_MOBILE: 'Please verify your mobile number before withdrawing',
  OTHER_NUMBER: 'Withdrawals are paid only to your own verified mobile number',
  NO_KYC: 'Your KYC is not completed, please make sure to submit all details.',
  BALANCE: 'Insufficient balance',
};

function kycApproved(user, record) {
  return user.kyc_status.includes('Verified') && Boolean(record?.acc_no) && record.bank_status === 'Verified';
}

// The payment host (bank, and Paytm above 100) and the auxiliary API (Paytm) take withdrawals the
// same way: from the winnings wallet only, recorded as pending for the back office, and paid only
// to what the account has proven: its verified mobile number for Paytm, the bank account of its
// approved KYC for a bank transfer.
function withdrawalHandler({ db, stores }, channel) {
  const { wallets, withdrawals, kyc, users } = stores;
  const userOf = signedIn(stores);
  // The payment host's reader shows `msg` of an answer with status 1, the auxiliary API's of one
  // with status 0.
  const refuse = (res, text) => res.json({ status: channel === 'bank' ? 1 : 0, success: 0, message: text, msg: text });

  return (req, res) => {
    const body = fields.bodyOf(req);
    const user = userOf(req, res);
    if (!user) return;
    const amountPaise = parseAmount(body.withdrawAmount);
    if (!amountPaise) return invalid(res, 'withdrawAmount');
    const paymentType = channel === 'paytm' ? 'paytm' : fields.text(body, 'paymentType', 20) ?? 'bank';
    if (!PAYMENT_TYPES.has(paymentType)) return invalid(res, 'paymentType');
    if (!user.mobile_verified) return refuse(res, REFUSALS.UNVERIFIED_MOBILE);
    const record = kyc.get(user.id);
    const payee = { mobile: '', accountNo: '', ifsc: '' };
    if (paymentType === 'paytm') {
      if (fields.text(body, 'userMobileNo', 20) !== user.mobile) return refuse(res, REFUSALS.OTHER_NUMBER);
      payee.mobile = user.mobile;
    } else {
      if (!kycApproved(user, record)) return refuse(res, REFUSALS.NO_KYC);
      payee.accountNo = record.acc_no;
      payee.ifsc = record.ifsc;
    }
    const request = {
      userId: user.id,
      amountPaise,
      channel,
      paymentType,
      ...payee,
      orderId: fields.text(body, 'orderId', 100) ?? '',
      createdAt: Date.now(),
    };
    const withdrawId = db.transaction(() => (wallets.takeWinnings(user.id, amountPaise) ? withdrawals.add(request) : null))();
    if (withdrawId === null) return refuse(res, REFUSALS.BALANCE);
    ok(res, 'Withdraw request submitted successfully', {
      withdrawId: String(withdrawId),
      winWallet: formatAmount(users.findById(user.id).win_paise),
    });
  };
}

module.exports = { withdrawalHandler };
