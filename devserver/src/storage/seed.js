'use strict';

const HOUR_MS = 60 * 60 * 1000;

const SETTINGS = {
  gameVersion: '1.0',
  maintenance: 'No',
  maintenanceMsg: 'The game is under maintenance, please come back later.',
  spinWheelTimer: '1440',
  welcomePaise: '10000',
  referralPaise: '1000',
  facebookUrl: 'https://www.facebook.com/',
  youtubeUrl: 'https://www.youtube.com/',
  instagramUrl: 'https://www.instagram.com/',
};

// Fees are listed out of order, with repeats, because the client sorts each table size itself
// and must keep equal fees in the server's order.
const ROOMS = [
  ['2p-10-a', 'Classic 2 players', 1000, 10, 2, 0, 'Classic', 0],
  ['2p-5', 'Classic 2 players', 500, 10, 2, 0, 'Classic', 0],
  ['2p-25', 'Quick 2 players', 2500, 10, 2, 0, 'Quick', 0],
  ['2p-10-b', 'Quick 2 players', 1000, 12, 2, 0, 'Quick', 0],
  ['2p-50', 'Classic 2 players', 5000, 8, 2, 0, 'Classic', 0],
  ['3p-20', 'Classic 3 players', 2000, 10, 3, 0, 'Classic', 0],
  ['3p-10-a', 'Classic 3 players', 1000, 10, 3, 0, 'Classic', 0],
  ['3p-10-b', 'Quick 3 players', 1000, 10, 3, 0, 'Quick', 0],
  ['4p-10', 'Classic 4 players', 1000, 10, 4, 0, 'Classic', 0],
  ['4p-50', 'Quick 4 players', 5000, 10, 4, 0, 'Quick', 0],
  ['4p-25', 'Classic 4 players', 2500, 10, 4, 0, 'Classic', 0],
  ['t2p-10-a', 'Timer 2 players', 1000, 10, 2, 300, 'Timer', 0],
  ['t2p-20', 'Timer 2 players', 2000, 10, 2, 600, 'Timer', 0],
  ['t2p-10-b', 'Timer 2 players', 1000, 10, 2, 300, 'Timer', 0],
  ['t4p-25', 'Timer 4 players', 2500, 10, 4, 300, 'Timer', 0],
  ['friends', 'Play with friends', 1000, 5, 2, 0, 'Private', 1],
  // Computer players sit only at free tables, so these are where a lone player meets them.
  ['2p-free', 'Free 2 players', 0, 0, 2, 0, 'Classic', 0],
  ['4p-free', 'Free 4 players', 0, 0, 4, 0, 'Classic', 0],
];

const TOURNAMENTS = [
  ['Morning Cup', 1000, 10000, 2 * HOUR_MS, 16],
  ['Evening Cup', 2500, 25000, 8 * HOUR_MS, 32],
  ['Free Roll', 0, 5000, 26 * HOUR_MS, 64],
  ['Yesterday Cup', 1000, 10000, -24 * HOUR_MS, 4],
];

const PAST_WINNERS = [
  [1, 'Aarav', 6000],
  [2, 'Diya', 3000],
  [3, 'Kabir', 1000],
];

function seedIfEmpty(db, now) {
  const settingCount = db.prepare('SELECT COUNT(*) AS n FROM settings').get().n;
  if (settingCount > 0) return;
  db.transaction(() => {
    const setting = db.prepare('INSERT INTO settings (key, value) VALUES (?, ?)');
    for (const [key, value] of Object.entries(SETTINGS)) setting.run(key, value);

    const room = db.prepare(`INSERT INTO rooms
      (id, position, title, entry_paise, commission, players, room_time, room_type, is_private)
      VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`);
    ROOMS.forEach((entry, position) => {
      const [id, title, entry_paise, commission, players, roomTime, roomType, isPrivate] = entry;
      room.run(id, position, title, entry_paise, commission, players, roomTime, roomType, isPrivate);
    });

    const tournament = db.prepare(`INSERT INTO tournaments
      (name, entry_paise, prize_paise, start_at, max_players) VALUES (?, ?, ?, ?, ?)`);
    let pastId = 0;
    for (const [name, entryPaise, prizePaise, offset, maxPlayers] of TOURNAMENTS) {
      const id = tournament.run(name, entryPaise, prizePaise, now + offset, maxPlayers).lastInsertRowid;
      if (offset < 0) pastId = id;
    }
    const winner = db.prepare(`INSERT INTO tournament_winners
      (tournament_id, rank, user_id, user_name, prize_paise) VALUES (?, ?, NULL, ?, ?)`);
    for (const [rank, userName, prizePaise] of PAST_WINNERS) winner.run(pastId, rank, userName, prizePaise);
  })();
}

module.exports = { seedIfEmpty };
