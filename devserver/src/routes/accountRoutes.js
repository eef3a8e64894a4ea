'use strict';

const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { REFUSALS, OTP_SENT } = require('./refusals');
const { signUpResult, loginResult, deviceResult } = require('./userAnswers');
const { bearerToken } = require('../http/bearer');
const { signedIn } = require('./signedIn');

const LOGIN_TYPES = new Set(['phone', 'facebook', 'google']);
const NAME_MAX = 50;
const SOCIAL_ID_MAX = 100;
const REFERRAL_MAX = 20;

function deviceOf(body) {
  const info = {};
  for (const name of ['deviceName', 'deviceOs', 'deviceRam', 'deviceModel', 'deviceProcessor']) {
    info[name] = fields.text(body, name) ?? '';
  }
  return { deviceId: fields.text(body, 'deviceId'), info };
}

// Login-shaped bodies name the account by mobile number for phone users and by social id otherwise.
function findAccount(users, body) {
  const loginType = fields.text(body, 'LoginType');
  if (!LOGIN_TYPES.has(loginType)) return { invalid: 'LoginType' };
  const email = fields.text(body, 'email', SOCIAL_ID_MAX);
  if (!email) return { invalid: 'email' };
  const deviceId = fields.text(body, 'deviceId');
  if (!deviceId) return { invalid: 'deviceId' };
  const user = loginType === 'phone' ? users.findByMobile(email) : users.findBySocialId(email);
  return { user, deviceId };
}

function accountRoutes({ stores }) {
  const { users, otps, sessions } = stores;
  const router = express.Router();
  const userOf = signedIn(stores);

  // A sign-in replaces the token the client still sent from before, so tokens do not pile up.
  function signIn(req, user, kind = 'full', deviceId = '') {
    const previous = bearerToken(req);
    const held = sessions.find(previous);
    // A program that signs in again while its session lives (the refreshes at start and at every
    // match) keeps that session: its open game connections speak with it, and a new token would
    // leave them speaking for nobody.
    if (held?.userId === user.id && held.kind === 'full' && kind === 'full') return previous;
    if (held?.userId === user.id) sessions.revoke(previous);
    return sessions.issue(user.id, kind, deviceId);
  }

  router.post('/signUp', (req, res) => {
    const body = fields.bodyOf(req);
    const name = fields.text(body, 'name', NAME_MAX)?.trim();
    if (!name) return invalid(res, 'name');
    const mobile = fields.mobile(body);
    if (!mobile) return invalid(res, 'mobile');
    const loginType = fields.text(body, 'registrationType') ?? 'phone';
    if (!LOGIN_TYPES.has(loginType)) return invalid(res, 'registrationType');
    const social = loginType !== 'phone';
    const socialId = social ? fields.text(body, 'socialId', SOCIAL_ID_MAX) : null;
    if (social && !socialId) return invalid(res, 'socialId');
    const device = deviceOf(body);
    if (!device.deviceId) return invalid(res, 'deviceId');
    const referralCode = fields.text(body, 'referalCode', REFERRAL_MAX)?.trim().toUpperCase() ?? '';

    const existing = social ? users.findBySocialId(socialId) : users.findByMobile(mobile);
    if (existing?.blocked) return refuse(res, REFUSALS.BLOCKED);
    if (social && existing) return refuse(res, REFUSALS.SOCIAL_ID_TAKEN);
    if (users.mobileTaken(mobile)) return refuse(res, REFUSALS.MOBILE_TAKEN);
    const referrer = referralCode ? users.findByReferralCode(referralCode) : undefined;
    if (referralCode && !referrer) return refuse(res, 'Invalid referral code');

    // Social accounts are proven by the social id itself and get no OTP; their mobile is a
    // placeholder, verified (and rewarded) only if the user later proves a number of their own.
    const user = users.create({
      name, mobile, socialId, loginType, device,
      referredBy: referrer?.id ?? null,
      verified: social,
      now: Date.now(),
    });
    if (!social) otps.issue(mobile);
    // A phone account is not signed in before its OTP; its claim lets it finish (or correct the number).
    const sessionToken = signIn(req, user, social ? 'full' : 'signup');
    // The client moves on only on this exact text, for social sign-ups as well.
    ok(res, OTP_SENT, signUpResult(user), { sessionToken });
  });

  router.post('/login', (req, res) => {
    const body = fields.bodyOf(req);
    const { user, deviceId, invalid: bad } = findAccount(users, body);
    if (bad) return invalid(res, bad);
    if (!user) return refuse(res, REFUSALS.NOT_FOUND);
    // Accounts here have no passwords, so any password offered is wrong.
    if (fields.text(body, 'password')) return refuse(res, REFUSALS.WRONG_PASSWORD);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    if (!user.verified) return refuse(res, REFUSALS.NOT_VERIFIED);
    if (user.device_id !== deviceId) return refuse(res, REFUSALS.OTHER_DEVICE);
    ok(res, 'Login successfully', loginResult(user), { sessionToken: signIn(req, user) });
  });

  router.post('/updateDevice', (req, res) => {
    const body = fields.bodyOf(req);
    const { user, deviceId, invalid: bad } = findAccount(users, body);
    if (bad) return invalid(res, bad);
    if (!user) return refuse(res, REFUSALS.NOT_FOUND);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    // Knowing a mobile number must not be enough to take an account over: the new device waits
    // for the OTP the client asks for next, and only the device holding this answer's claim may
    // type it (a code the owner types on their own device moves nothing).
    if (user.device_id !== deviceId) users.setPendingDevice(user.id, deviceOf(body));
    const sessionToken = sessions.issue(user.id, 'device', deviceId);
    ok(res, 'Device Id updated successfully', deviceResult(user), { sessionToken });
  });

  router.post('/logout', (req, res) => {
    const user = userOf(req, res);
    if (!user) return;
    sessions.revoke(bearerToken(req));
    ok(res, 'Logged out successfully');
  });

  return router;
}

module.exports = { accountRoutes };
