'use strict';

const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { REFUSALS } = require('./refusals');
const { signedIn } = require('./signedIn');

const NAME_MAX = 50;
const EMAIL_MAX = 100;
const PROGRESS_MAX = 20000;

function isPlainObjectText(textValue) {
  try {
    const value = JSON.parse(textValue);
    return value !== null && typeof value === 'object' && !Array.isArray(value);
  } catch {
    return false;
  }
}

function profileRoutes({ stores }) {
  const { users, progress } = stores;
  const router = express.Router();

  const userOf = signedIn(stores);

  // A new phone account may still correct its number before its first OTP, with its sign-up claim.
  router.post('/updateProfile', (req, res) => {
    const body = fields.bodyOf(req);
    const user = userOf(req, res, ['full', 'signup']);
    if (!user) return;
    const name = fields.text(body, 'name', NAME_MAX)?.trim() || user.name;
    const email = fields.text(body, 'email', EMAIL_MAX)?.trim() ?? user.email;
    const offeredMobile = body.mobile !== undefined && body.mobile !== null && body.mobile !== '';
    const mobile = fields.mobile(body);
    if (offeredMobile && !mobile) return invalid(res, 'mobile');
    if (email && users.emailTaken(email, user.id)) return refuse(res, REFUSALS.EMAIL_TAKEN);
    if (mobile && mobile !== user.mobile && users.mobileTaken(mobile, user.id)) return refuse(res, REFUSALS.MOBILE_TAKEN);

    // A new number only replaces the old one once an OTP sent to it comes back, and, when the
    // number the account has is verified, one sent to that number before; until then the account
    // still signs in with the number it had.
    const changed = mobile && mobile !== user.mobile && mobile !== user.pending_mobile;
    const pendingMobile = !mobile ? user.pending_mobile : mobile === user.mobile ? null : mobile;
    const pendingStage = changed ? (user.mobile_verified ? 'current' : 'new') : user.pending_mobile_stage;
    users.updateProfile(user.id, { name, email, pendingMobile, pendingStage });
    ok(res, pendingMobile ? 'Profile updated, please verify the new mobile number' : 'Profile updated successfully');
  });

  router.post('/updateReferToBalance', (req, res) => {
    const user = userOf(req, res);
    if (!user) return;
    // The reward is moved once; asking again finds nothing left to move.
    if (users.claimReferral(user.id) === 0) return refuse(res, 'No refer amount to add');
    ok(res, 'Refer amount added to your balance');
  });

  // The match screen also shows an opponent's statistics, so a signed-in user reads any player's.
  router.post('/getplayerProgress', (req, res) => {
    if (!userOf(req, res)) return;
    const userId = fields.id(fields.bodyOf(req), 'userId');
    if (userId === null) return invalid(res, 'userId');
    const player = users.findById(userId);
    if (!player) return refuse(res, REFUSALS.NOT_FOUND);
    ok(res, 'Player progress found', { userId: String(player.id), playerProgress: progress.get(player.id) ?? '' });
  });

  router.post('/updateplayerProgress', (req, res) => {
    const body = fields.bodyOf(req);
    const user = userOf(req, res);
    if (!user) return;
    const playerProgress = fields.text(body, 'playerProgress', PROGRESS_MAX);
    if (!playerProgress || !isPlainObjectText(playerProgress)) return invalid(res, 'playerProgress');
    progress.set(user.id, playerProgress, Date.now());
    ok(res, 'Player progress updated');
  });

  return router;
}

module.exports = { profileRoutes };
