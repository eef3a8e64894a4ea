'use strict';

const WITH_COUNT = `SELECT t.*, (SELECT COUNT(*) FROM tournament_registrations r WHERE r.tournament_id = t.id) AS registered
  FROM tournaments t`;

class TournamentStore {
  constructor(db) {
    const q = sql => db.prepare(sql);
    this.all = q(`${WITH_COUNT} ORDER BY t.start_at`);
    this.one = q(`${WITH_COUNT} WHERE t.id = ?`);
    this.ofUser = q(`${WITH_COUNT} JOIN tournament_registrations mine ON mine.tournament_id = t.id
      WHERE mine.user_id = ? ORDER BY t.start_at`);
    this.registration = q('SELECT * FROM tournament_registrations WHERE tournament_id = ? AND user_id = ?');
    this.insert = q(`INSERT INTO tournament_registrations (tournament_id, user_id, main_paise, win_paise, registered_at)
      VALUES (?, ?, ?, ?, ?)`);
    this.remove = q('DELETE FROM tournament_registrations WHERE tournament_id = ? AND user_id = ?');
    this.winnerRows = q('SELECT * FROM tournament_winners WHERE tournament_id = ? ORDER BY rank');
    this.result = q('SELECT result FROM tournament_results WHERE tournament_id = ? AND round = ? AND user_id = ?');
    this.insertResult = q(`INSERT OR IGNORE INTO tournament_results (tournament_id, round, user_id, result) VALUES (?, ?, ?, ?)`);
  }

  list() { return this.all.all(); }
  find(id) { return this.one.get(id); }
  listForUser(userId) { return this.ofUser.all(userId); }
  findRegistration(tournamentId, userId) { return this.registration.get(tournamentId, userId); }

  // `paid` records which wallets the fee came from, so that a refund puts it back where it was.
  register(tournamentId, userId, paid, now) {
    this.insert.run(tournamentId, userId, paid.mainPaise, paid.winPaise, now);
  }

  unregister(tournamentId, userId) { this.remove.run(tournamentId, userId); }
  winners(tournamentId) { return this.winnerRows.all(tournamentId); }
  resultOf(tournamentId, round, userId) { return this.result.get(tournamentId, round, userId)?.result; }
  recordResult(tournamentId, round, userId, result) { this.insertResult.run(tournamentId, round, userId, result); }
}

module.exports = { TournamentStore };
