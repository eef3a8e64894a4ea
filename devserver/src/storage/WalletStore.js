'use strict';

// Debits are single conditional UPDATEs, so a balance can never go below zero.
class WalletStore {
  constructor(db) {
    this.db = db;
    this.balances = db.prepare('SELECT main_paise, win_paise FROM users WHERE id = ?');
    this.debit = db.prepare(`UPDATE users SET main_paise = main_paise - ?, win_paise = win_paise - ?
      WHERE id = ? AND main_paise >= ? AND win_paise >= ?`);
    this.credit = db.prepare('UPDATE users SET main_paise = main_paise + ?, win_paise = win_paise + ? WHERE id = ?');
  }

  // Takes an entry fee from the main wallet first and the rest from winnings; answers the split,
  // or null when both together do not cover it.
  takeEntryFee(userId, paise) {
    return this.db.transaction(() => {
      const wallet = this.balances.get(userId);
      if (!wallet || wallet.main_paise + wallet.win_paise < paise) return null;
      const mainPaise = Math.min(wallet.main_paise, paise);
      const winPaise = paise - mainPaise;
      this.debit.run(mainPaise, winPaise, userId, mainPaise, winPaise);
      return { mainPaise, winPaise };
    })();
  }

  // Only winnings can be withdrawn.
  takeWinnings(userId, paise) {
    return this.debit.run(0, paise, userId, 0, paise).changes === 1;
  }

  give(userId, { mainPaise, winPaise }) {
    this.credit.run(mainPaise, winPaise, userId);
  }
}

module.exports = { WalletStore };
