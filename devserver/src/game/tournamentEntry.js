'use strict';

const { integerOf } = require('./payloads');

// The devserver's tournaments are played in one round, which opens at the start time.
const RUNNING_ROUND = 1;
// A round can be entered until two minutes after its start, as the tournament screen shows.
const ENTRY_WINDOW_MS = 120 * 1000;

// Whether a user may sit down at a table of the tournament the join names, and if so the table's
// terms. The fee was paid at registration; a free tournament's tables take computer players.
function tournamentPlan(stores, payload, size, quick, userId, now) {
  const tournamentId = integerOf(payload, 'tournamentId', 1, Number.MAX_SAFE_INTEGER) ?? integerOf(payload, 'roomId', 1, Number.MAX_SAFE_INTEGER);
  const tournament = tournamentId !== null ? stores.tournaments.find(tournamentId) : undefined;
  if (!tournament) return { refusal: 'TOURNAMENT_NOT_FOUND' };
  if (!stores.tournaments.findRegistration(tournament.id, Number(userId))) return { refusal: 'NOT_REGISTERED' };
  if (now < tournament.start_at) return { refusal: 'ROUND_NOT_STARTED' };
  if (now > tournament.start_at + ENTRY_WINDOW_MS) return { refusal: 'ENTRY_CLOSED' };
  if (stores.tournaments.resultOf(tournament.id, RUNNING_ROUND, Number(userId))) return { refusal: 'ROUND_PLAYED' };
  return {
    paid: null,
    plan: {
      key: `${tournament.id}/${RUNNING_ROUND}/${size}/${quick}`,
      roomId: String(tournament.id),
      entryPaise: tournament.entry_paise,
      prizePaise: 0,
      timedSeconds: 0,
      free: tournament.entry_paise === 0,
      tournamentId: tournament.id,
    },
  };
}

// A player's round ends once: the first result recorded for it stands.
function recordRoundResult(stores, plan, userId, result) {
  stores.tournaments.recordResult(plan.tournamentId, RUNNING_ROUND, Number(userId), result);
}

module.exports = { tournamentPlan, recordRoundResult, ENTRY_WINDOW_MS };
