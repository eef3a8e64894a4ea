'use strict';

const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { testCallersOnly } = require('../http/loopback');
const { parseFault } = require('../http/FaultTable');
const { parseAmount, formatAmount } = require('../money');

const MESSAGE_MAX = 300;
const BURST_MAX = 1000;
const SOCKET_ID_MAX = 64;
// Events a client listens to whose argument may be a bare number.
const BURST_EVENTS = new Set(['rollDiceTimer', 'startRoundWaiting', 'roomRoundWaiting', 'singlePlayerObj']);
const BURST_SERVERS = new Set(['gameServer', 'tournamentServer']);
// A false roll further on than any match gets would never be sent.
const FALSE_ROLL_MAX = 10000;
// One move of the test clock spans at most an hour of table time.
const CLOCK_STEP_MAX_MS = 3600 * 1000;

const KYC_STATES = new Set(['Verified', 'Rejected', 'Pending']);

// Admin and test controls, mounted under /__test/ on the main API when the server runs with them.
function testRoutes(context) {
  const { stores, faults } = context;
  const { users, otps, settings, kyc } = stores;
  const router = express.Router();
  router.use(testCallersOnly(context.testSecret));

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

  // The back office's KYC decision: the account and every part it has submitted get `status`.
  router.post('/kyc', (req, res) => {
    const body = fields.bodyOf(req);
    const status = fields.text(body, 'status', 20);
    if (!KYC_STATES.has(status)) return invalid(res, 'status');
    const user = userOf(body, res);
    if (!user) return;
    users.setKycStatus(user.id, status);
    kyc.decide(user.id, status);
    ok(res, 'KYC status set');
  });

  // Load test of a client: the game server sends one connection `count` numbered events at once.
  router.post('/burst', (req, res) => {
    const body = fields.bodyOf(req);
    const socketId = fields.text(body, 'socketId', SOCKET_ID_MAX);
    if (!socketId) return invalid(res, 'socketId');
    const event = fields.text(body, 'event', 40);
    if (!BURST_EVENTS.has(event)) return invalid(res, 'event');
    const count = body.count;
    if (!Number.isInteger(count) || count < 1 || count > BURST_MAX) return invalid(res, 'count');
    const server = body.server ?? 'gameServer';
    if (!BURST_SERVERS.has(server)) return invalid(res, 'server');
    if (!context.gameServers?.burst(server, socketId, event, count)) return refuse(res, 'No such connection', 404);
    ok(res, 'Burst sent', { count });
  });

  // Moves the tables' manual clock on and runs the timers that fell due; the answer says the
  // clock's time and when the next timer is due (null: none waits).
  router.post('/clock', (req, res) => {
    const clock = context.gameClock;
    if (!clock?.manual) return refuse(res, 'The game clock runs in real time', 409);
    const advanceMs = fields.bodyOf(req).advanceMs;
    if (!Number.isInteger(advanceMs) || advanceMs < 0 || advanceMs > CLOCK_STEP_MAX_MS) return invalid(res, 'advanceMs');
    clock.advance(advanceMs);
    ok(res, 'Clock moved', { nowMs: clock.nowMs, nextDueMs: clock.nextDueMs() });
  });

  // A cheating server for the clients' tests: tables opened from now on send a face their seed does
  // not give at roll `rollIndex` (null stops it).
  router.post('/falseRoll', (req, res) => {
    const { rollIndex } = fields.bodyOf(req);
    if (rollIndex !== null && !(Number.isInteger(rollIndex) && rollIndex >= 0 && rollIndex <= FALSE_ROLL_MAX)) return invalid(res, 'rollIndex');
    context.gameServers.falseRollAt(rollIndex);
    ok(res, rollIndex === null ? 'Dice honest again' : 'False roll set', { rollIndex });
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
