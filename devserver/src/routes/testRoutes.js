'use strict';

const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { loopbackOnly } = require('../http/loopback');
const { parseFault } = require('../http/FaultTable');
const { parseAmount, formatAmount } = require('../money');

const MESSAGE_MAX = 300;

// Admin and test controls, mounted under /__test/ on the main API.
function testRoutes({ stores, faults }) {
  const { users, otps, settings } = stores;
  const router = express.Router();
  router.use(loopbackOnly);

  // Tests name an account by id or by mobile number, in the body or the query.
  function userOf(source, res) {
    const userId = fields.id(source, 'userId');
    const mobile = fields.mobile(source);
    const user = userId !== null ? users.findById(userId) : mobile ? users.findByMobile(mobile) : undefined;
    if (!user) refuse(res, 'Data not found', 404);
    return user;
  }

  router.get('/otp', (req, res) => {
    const mobile = fields.mobile(req.query);
    if (!mobile) return invalid(res, 'mobile');
    const sent = otps.peek(mobile);
    if (!sent) return refuse(res, 'No OTP', 404);
    ok(res, 'OTP', { mobile, otp: sent.otp, expiresAt: sent.expiresAt });
  });

  router.post('/blocked', (req, res) => {
    const body = fields.bodyOf(req);
    if (typeof body.blocked !== 'boolean') return invalid(res, 'blocked');
    const user = userOf(body, res);
    if (!user) return;
    users.setBlocked(user.id, body.blocked);
    ok(res, body.blocked ? 'User blocked' : 'User unblocked');
  });

  router.post('/maintenance', (req, res) => {
    const body = fields.bodyOf(req);
    if (typeof body.on !== 'boolean') return invalid(res, 'on');
    settings.set('maintenance', body.on ? 'Yes' : 'No');
    const message = fields.text(body, 'message', MESSAGE_MAX);
    if (message) settings.set('maintenanceMsg', message);
    ok(res, 'Maintenance set');
  });

  router.post('/version', (req, res) => {
    const version = fields.text(fields.bodyOf(req), 'version', 50);
    if (!version) return invalid(res, 'version');
    settings.set('gameVersion', version);
    ok(res, 'Version set');
  });

  router.get('/wallet', (req, res) => {
    const user = userOf(req.query, res);
    if (!user) return;
    ok(res, 'Wallet', {
      mainWallet: formatAmount(user.main_paise),
      winWallet: formatAmount(user.win_paise),
      bonus: formatAmount(user.bonus_paise),
      coins: user.coins,
      referredAmt: formatAmount(user.referred_paise),
    });
  });

  router.post('/wallet', (req, res) => {
    const body = fields.bodyOf(req);
    const user = userOf(body, res);
    if (!user) return;
    const amounts = {};
    for (const [member, key, current] of [
      ['mainWallet', 'mainPaise', user.main_paise],
      ['winWallet', 'winPaise', user.win_paise],
      ['bonus', 'bonusPaise', user.bonus_paise]]) {
      amounts[key] = body[member] === undefined ? current : parseAmount(body[member]);
      if (amounts[key] === null) return invalid(res, member);
    }
    users.setWallets(user.id, amounts);
    ok(res, 'Wallet set');
  });

  router.post('/fault', (req, res) => {
    const { fault, error } = parseFault(fields.bodyOf(req));
    if (error) return refuse(res, error, 400);
    faults.set(fault);
    ok(res, 'Fault set');
  });

  return router;
}

module.exports = { testRoutes };
