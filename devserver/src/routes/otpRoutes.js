'use strict';

const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { REFUSALS, OTP_SENT } = require('./refusals');

const OTP_MAX = 10;

function otpRoutes({ stores }) {
  const { users, otps } = stores;
  const router = express.Router();

  function sendOtp(res, user, mobile) {
    if (!user) return refuse(res, REFUSALS.INVALID_USER);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    otps.issue(mobile);
    ok(res, OTP_SENT);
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
    const outcome = otps.verify(mobile, otp);
    if (outcome === 'wrong') return refuse(res, 'Invalid OTP');
    if (outcome !== 'ok') return refuse(res, 'OTP expired, please resend');
    users.confirmMobile(user, mobile);
    ok(res, 'Otp Verified successfully');
  });

  // Answers the JSON request of the pipeline and the client's own form post alike.
  router.post('/resendOtp', (req, res) => {
    const mobile = fields.mobile(fields.bodyOf(req));
    if (!mobile) return invalid(res, 'mobile');
    sendOtp(res, users.findByOtpMobile(mobile), mobile);
  });

  router.post('/sendotp', (req, res) => {
    const body = fields.bodyOf(req);
    const userId = fields.id(body, 'userId');
    if (userId === null) return invalid(res, 'userId');
    const mobile = fields.mobile(body);
    if (!mobile) return invalid(res, 'mobile');
    const user = users.findById(userId);
    const owns = user && (user.mobile === mobile || user.pending_mobile === mobile);
    sendOtp(res, owns ? user : undefined, mobile);
  });

  // There are no passwords to send; a fresh one-time code is what lets the user back in.
  router.post('/forgotPassword', (req, res) => {
    const mobile = fields.mobile(fields.bodyOf(req));
    if (!mobile) return invalid(res, 'mobile');
    const user = users.findByMobile(mobile);
    if (!user) return refuse(res, REFUSALS.NOT_FOUND);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    otps.issue(mobile);
    ok(res, 'Password is sent on your mobile number.');
  });

  return router;
}

module.exports = { otpRoutes };
