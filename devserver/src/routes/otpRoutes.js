'use strict';

const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { bearerToken } = require('../http/bearer');
const { REFUSALS, OTP_SENT } = require('./refusals');
const { signedIn } = require('./signedIn');

const OTP_MAX = 10;
const NEW_NUMBER_NEXT = 'Current number confirmed. A new OTP is sent on your new mobile number, please verify it';

// A number change of an account whose number is verified is proven by the phone the account
// already has first; the code for it is keyed by the new number, which the client sends with it.
function phoneFor(user, mobile) {
  return mobile === user.pending_mobile && user.pending_mobile_stage === 'current' ? user.mobile : mobile;
}

function otpRoutes({ stores }) {
  const { users, otps, sessions, kyc } = stores;
  const router = express.Router();
  const userOf = signedIn(stores);

  function sendOtp(res, user, mobile, answer = OTP_SENT) {
    if (!user) return refuse(res, REFUSALS.INVALID_USER);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    const refusal = otps.issueRefusal(mobile);
    if (refusal) return refuse(res, refusal);
    otps.issue(mobile, phoneFor(user, mobile));
    ok(res, answer);
  }

  // What a right code completes depends on the token the client sent with it: a device claim
  // moves the account to that device, the account's own session confirms a waiting bank account.
  function completeWaitingChanges(req, user) {
    const session = sessions.find(bearerToken(req));
    if (session?.userId !== user.id) return;
    sessions.revoke(bearerToken(req));
    if (session.kind === 'device' && users.commitPendingDevice(user, session.deviceId)) {
      // The old device's sessions end with the move.
      sessions.revokeUser(user.id);
    }
    if (session.kind === 'full') kyc.commitPendingBank(user.id);
  }

  router.post('/OtpVerify', (req, res) => {
    const body = fields.bodyOf(req);
    const mobile = fields.mobile(body);
    if (!mobile) return invalid(res, 'mobile');
    const otp = fields.text(body, 'otp', OTP_MAX);
    if (!otp) return invalid(res, 'otp');
    const user = users.findByOtpMobile(mobile);
    if (!user) return refuse(res, REFUSALS.INVALID_USER);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    const { outcome, text } = otps.verify(mobile, otp);
    if (outcome === 'locked') return refuse(res, text);
    if (outcome === 'wrong') return refuse(res, 'Invalid OTP');
    if (outcome !== 'ok') return refuse(res, 'OTP expired, please resend');
    if (phoneFor(user, mobile) !== mobile) {
      users.confirmCurrentNumberForChange(user);
      otps.issue(mobile);
      // Not "verified": the client stays on its OTP page for the second code.
      return res.json({ status: 1, success: 2, message: NEW_NUMBER_NEXT });
    }
    if (mobile === user.mobile) completeWaitingChanges(req, user);
    const verified = users.verifyNumber(user, mobile, Date.now());
    ok(res, 'Otp Verified successfully', undefined, { sessionToken: sessions.issue(verified.id) });
  });

  // Answers the JSON request of the pipeline and the client's own form post alike.
  router.post('/resendOtp', (req, res) => {
    const mobile = fields.mobile(fields.bodyOf(req));
    if (!mobile) return invalid(res, 'mobile');
    sendOtp(res, users.findByOtpMobile(mobile), mobile);
  });

  // Follows a sign-in or a device move, so it acts for the account of the token or claim.
  router.post('/sendotp', (req, res) => {
    const user = userOf(req, res, ['full', 'signup', 'device']);
    if (!user) return;
    const mobile = fields.mobile(fields.bodyOf(req));
    if (!mobile) return invalid(res, 'mobile');
    const owns = user.mobile === mobile || user.pending_mobile === mobile;
    sendOtp(res, owns ? user : undefined, mobile);
  });

  // There are no passwords to send; a fresh one-time code is what lets the user back in.
  router.post('/forgotPassword', (req, res) => {
    const mobile = fields.mobile(fields.bodyOf(req));
    if (!mobile) return invalid(res, 'mobile');
    const user = users.findByMobile(mobile);
    if (!user) return refuse(res, REFUSALS.NOT_FOUND);
    sendOtp(res, user, mobile, 'Password is sent on your mobile number.');
  });

  return router;
}

module.exports = { otpRoutes };
