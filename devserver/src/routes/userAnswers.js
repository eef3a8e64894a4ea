'use strict';

const { formatAmount } = require('../money');

// The login answer's stand-in for "never spun": the client reads it as "a spin is due".
const NEVER_SPUN = '0000-00-00 00:00:00';

function identity(user) {
  return {
    userId: String(user.id),
    name: user.name,
    emailId: user.email,
    socialId: user.social_id ?? '',
    mobile: user.mobile,
    referalCode: user.referral_code,
    userProfile: user.user_profile,
    mainWallet: formatAmount(user.main_paise),
    winWallet: formatAmount(user.win_paise),
  };
}

function signUpResult(user) {
  const { userId, ...rest } = identity(user);
  return { userId, kycStatus: user.kyc_status, ...rest };
}

function loginResult(user) {
  return {
    ...signUpResult(user),
    lastSpinDate: user.last_spin_date ?? NEVER_SPUN,
    referredAmt: formatAmount(user.referred_paise),
    totalWin: user.total_win,
    totalLoss: user.total_loss,
    availableBalance: formatAmount(user.main_paise + user.win_paise),
  };
}

function deviceResult(user) {
  return { ...identity(user), referredAmt: formatAmount(user.referred_paise) };
}

module.exports = { signUpResult, loginResult, deviceResult };
