'use strict';

const express = require('express');
const fields = require('../http/fields');
const { ok, refuse, invalid } = require('../http/answers');
const { formatAmount } = require('../money');
const { timeText } = require('../timeText');
const { signedIn } = require('./signedIn');

function stateOf(tournament, hasWinners, now) {
  if (now < tournament.start_at) return 'Upcoming';
  return hasWinners ? 'Completed' : 'Running';
}

function tournamentRoutes({ db, stores }) {
  const { users, tournaments, wallets } = stores;
  const router = express.Router();
  const userOf = signedIn(stores);

  function answerOf(tournament, now) {
    return {
      tournamentId: String(tournament.id),
      tournamentName: tournament.name,
      entryFee: formatAmount(tournament.entry_paise),
      winningAmount: formatAmount(tournament.prize_paise),
      startTime: timeText(tournament.start_at),
      maxPlayers: tournament.max_players,
      registeredPlayers: tournament.registered,
      tournamentStatus: stateOf(tournament, tournaments.winners(tournament.id).length > 0, now),
    };
  }

  function walletAnswer(userId) {
    const user = users.findById(userId);
    return { mainWallet: formatAmount(user.main_paise), winWallet: formatAmount(user.win_paise) };
  }

  // Registration and unregistration act for the signed-in user on a tournament; answers them or refuses.
  function partiesOf(req, res) {
    const user = userOf(req, res);
    if (!user) return null;
    const tournamentId = fields.id(fields.bodyOf(req), 'tournamentId');
    if (tournamentId === null) return invalid(res, 'tournamentId');
    const tournament = tournaments.find(tournamentId);
    if (!tournament) return refuse(res, 'Tournament not found');
    return { user, tournament };
  }

  router.post('/getTournaments', (req, res) => {
    const now = Date.now();
    ok(res, 'Tournaments', tournaments.list().map(t => answerOf(t, now)));
  });

  router.post('/getTournamentListByUserId', (req, res) => {
    const user = userOf(req, res);
    if (!user) return;
    const now = Date.now();
    ok(res, 'Registered tournaments', tournaments.listForUser(user.id).map(t => answerOf(t, now)));
  });

  router.post('/tournamentRegistration', (req, res) => {
    const parties = partiesOf(req, res);
    if (!parties) return;
    const { user, tournament } = parties;
    const now = Date.now();
    if (now >= tournament.start_at) return refuse(res, 'Registration closed');
    const refusal = db.transaction(() => {
      if (tournaments.findRegistration(tournament.id, user.id)) return 'Already registered';
      if (tournament.registered >= tournament.max_players) return 'Tournament is full';
      const paid = wallets.takeEntryFee(user.id, tournament.entry_paise);
      if (!paid) return 'Insufficient balance';
      tournaments.register(tournament.id, user.id, paid, now);
      return null;
    })();
    if (refusal) return refuse(res, refusal);
    ok(res, 'Registered successfully', { tournamentId: String(tournament.id), ...walletAnswer(user.id) });
  });

  router.post('/tournamentUnRegistration', (req, res) => {
    const parties = partiesOf(req, res);
    if (!parties) return;
    const { user, tournament } = parties;
    if (Date.now() >= tournament.start_at) return refuse(res, 'Tournament already started');
    const refunded = db.transaction(() => {
      const registration = tournaments.findRegistration(tournament.id, user.id);
      if (!registration) return false;
      tournaments.unregister(tournament.id, user.id);
      wallets.give(user.id, { mainPaise: registration.main_paise, winPaise: registration.win_paise });
      return true;
    })();
    if (!refunded) return refuse(res, 'Not registered');
    ok(res, 'Unregistered successfully', { tournamentId: String(tournament.id), ...walletAnswer(user.id) });
  });

  router.post('/getCurrentTime', (req, res) => {
    const now = Date.now();
    ok(res, 'Server time', { currentTime: timeText(now), timestamp: now });
  });

  router.post('/getWinLossTourHistory', (req, res) => {
    const tournamentId = fields.id(fields.bodyOf(req), 'tournamentId');
    if (tournamentId === null) return invalid(res, 'tournamentId');
    if (!tournaments.find(tournamentId)) return refuse(res, 'Tournament not found');
    ok(res, 'Tournament winners', tournaments.winners(tournamentId).map(winner => ({
      rank: winner.rank,
      userId: winner.user_id === null ? '' : String(winner.user_id),
      userName: winner.user_name,
      winningAmount: formatAmount(winner.prize_paise),
    })));
  });

  return router;
}

module.exports = { tournamentRoutes };
