'use strict';

const crypto = require('node:crypto');

const REFERRAL_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const REFERRAL_LENGTH = 8;
const REFERRAL_TRIES = 20;

// Every statement is prepared once; outside values only ever reach SQLite as bound parameters.
class UserStore {
  constructor(db, settings) {
    this.db = db;
    this.settings = settings;
    const q = sql => db.prepare(sql);
    this.byId = q('SELECT * FROM users WHERE id = ?');
    this.byMobile = q('SELECT * FROM users WHERE mobile = ?');
    this.bySocialId = q('SELECT * FROM users WHERE social_id = ?');
    this.byReferralCode = q('SELECT * FROM users WHERE referral_code = ?');
    this.byOtpMobile = q('SELECT * FROM users WHERE mobile = ? OR pending_mobile = ? ORDER BY pending_mobile = ? LIMIT 1');
    this.mobileOwner = q('SELECT id FROM users WHERE (mobile = ? OR pending_mobile = ?) AND id <> ?');
    this.emailOwner = q("SELECT id FROM users WHERE email = ? AND email <> '' AND id <> ?");
    this.insert = q(`INSERT INTO users
      (name, mobile, social_id, login_type, device_id, device_info, referral_code, referred_by,
       verified, created_at)
      VALUES (@name, @mobile, @socialId, @loginType, @deviceId, @deviceInfo, @referralCode, @referredBy,
       @verified, @createdAt)`);
    this.pendingDevice = q('UPDATE users SET pending_device = ? WHERE id = ?');
    this.commitMobile = q(`UPDATE users SET mobile = pending_mobile, pending_mobile = NULL, pending_mobile_stage = NULL
      WHERE id = ? AND pending_mobile = ?`);
    this.newMobileStage = q("UPDATE users SET pending_mobile_stage = 'new' WHERE id = ? AND pending_mobile = ?");
    this.commitDevice = q('UPDATE users SET device_id = ?, device_info = ?, pending_device = NULL WHERE id = ?');
    this.markVerified = q('UPDATE users SET verified = 1, mobile_verified = 1 WHERE id = ?');
    this.rewardedMobile = q('SELECT 1 FROM rewarded_mobiles WHERE mobile = ?');
    this.rewardMobile = q('INSERT INTO rewarded_mobiles (mobile, user_id, rewarded_at) VALUES (?, ?, ?)');
    this.creditWelcome = q('UPDATE users SET main_paise = main_paise + ?, welcome_rewarded = 1 WHERE id = ?');
    this.markRewarded = q('UPDATE users SET referral_rewarded = 1 WHERE id = ?');
    this.addReferred = q('UPDATE users SET referred_paise = referred_paise + ? WHERE id = ?');
    this.profile = q('UPDATE users SET name = ?, email = ?, pending_mobile = ?, pending_mobile_stage = ? WHERE id = ?');
    this.blockedFlag = q('UPDATE users SET blocked = ? WHERE id = ?');
    this.kycStatus = q('UPDATE users SET kyc_status = ? WHERE id = ?');
    this.claim = q('UPDATE users SET main_paise = main_paise + referred_paise, referred_paise = 0 WHERE id = ? AND referred_paise > 0');
    this.wallets = q('UPDATE users SET main_paise = ?, win_paise = ?, bonus_paise = ? WHERE id = ?');
  }

  findById(id) { return this.byId.get(id); }
  findByMobile(mobile) { return this.byMobile.get(mobile); }
  findBySocialId(socialId) { return this.bySocialId.get(socialId); }
  findByReferralCode(code) { return this.byReferralCode.get(code); }

  // An OTP may be for the number on the account or for a number change still waiting for it.
  findByOtpMobile(mobile) { return this.byOtpMobile.get(mobile, mobile, mobile); }

  mobileTaken(mobile, exceptId = 0) { return this.mobileOwner.get(mobile, mobile, exceptId) !== undefined; }
  emailTaken(email, exceptId = 0) { return this.emailOwner.get(email, exceptId) !== undefined; }

  create({ name, mobile, socialId, loginType, device, referredBy, verified, now }) {
    const id = this.insert.run({
      name, mobile, socialId, loginType,
      deviceId: device.deviceId,
      deviceInfo: JSON.stringify(device.info),
      referralCode: this.newReferralCode(),
      referredBy,
      verified: verified ? 1 : 0,
      createdAt: now,
    }).lastInsertRowid;
    return this.findById(id);
  }

  newReferralCode() {
    for (let attempt = 0; attempt < REFERRAL_TRIES; attempt++) {
      let code = '';
      for (let i = 0; i < REFERRAL_LENGTH; i++) code += REFERRAL_ALPHABET[crypto.randomInt(REFERRAL_ALPHABET.length)];
      if (!this.findByReferralCode(code)) return code;
    }
    throw new Error('no free referral code');
  }

  // A new device is only remembered here; it takes over the account once the OTP of the account's
  // number is typed on that device (commitPendingDevice).
  setPendingDevice(id, device) { this.pendingDevice.run(JSON.stringify(device), id); }

  // The waiting device, when its id is `deviceId`, becomes the account's device; answers whether it did.
  commitPendingDevice(user, deviceId) {
    const device = user.pending_device ? JSON.parse(user.pending_device) : null;
    if (!device || device.deviceId !== deviceId) return false;
    this.commitDevice.run(device.deviceId, JSON.stringify(device.info), user.id);
    return true;
  }

  // The code sent to the number the account has came back: the change to the new number still
  // waits for the code sent to that one.
  confirmCurrentNumberForChange(user) { this.newMobileStage.run(user.id, user.pending_mobile); }

  // Called when an OTP for `mobile` was right: completes a waiting number change, marks the
  // number verified and, the first time, credits the welcome money (once per number, so moving an
  // account from number to number earns nothing more) and the referrer's reward.
  verifyNumber(user, mobile, now) {
    this.db.transaction(() => {
      this.commitMobile.run(user.id, mobile);
      this.markVerified.run(user.id);
      if (!user.welcome_rewarded && !this.rewardedMobile.get(mobile)) {
        this.rewardMobile.run(mobile, user.id, now);
        this.creditWelcome.run(Number(this.settings.get('welcomePaise')) || 0, user.id);
      }
      if (user.referred_by !== null && !user.referral_rewarded) {
        this.markRewarded.run(user.id);
        this.addReferred.run(Number(this.settings.get('referralPaise')) || 0, user.referred_by);
      }
    })();
    return this.findById(user.id);
  }

  // `pendingStage` says which code the waiting number still needs: 'current' (the number the
  // account has) or 'new'.
  updateProfile(id, { name, email, pendingMobile, pendingStage }) {
    this.profile.run(name, email, pendingMobile, pendingMobile ? pendingStage : null, id);
  }
  setBlocked(id, blocked) { this.blockedFlag.run(blocked ? 1 : 0, id); }
  setKycStatus(id, status) { this.kycStatus.run(status, id); }

  // Moves the waiting referral reward into the main wallet once; answers the amount moved.
  claimReferral(id) {
    return this.db.transaction(() => {
      const before = this.findById(id);
      if (!before || before.referred_paise <= 0) return 0;
      this.claim.run(id);
      return before.referred_paise;
    })();
  }

  setWallets(id, { mainPaise, winPaise, bonusPaise }) { this.wallets.run(mainPaise, winPaise, bonusPaise, id); }
}

module.exports = { UserStore };
