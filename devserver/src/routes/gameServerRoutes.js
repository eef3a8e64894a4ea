'use strict';

const express = require('express');
const { ok } = require('../http/answers');
const fields = require('../http/fields');

function roomAnswer(room) {
  return {
    roomId: room.id,
    roomTitle: room.title,
    entryFee: room.entry_paise / 100,
    commision: room.commission,
    playerCount: room.player_count,
    RoomTime: String(room.room_time),
    RoomType: room.room_type,
    isPrivate: room.is_private ? 'Yes' : 'No',
    players: room.players,
  };
}

// The game server's plain HTTP paths; its Socket.IO side lives in a module of its own and is
// reached through the context once it is attached.
function gameServerRoutes(context) {
  const { stores } = context;
  const { rooms } = stores;
  const router = express.Router();

  router.post('/getRoomDetails', (req, res) => {
    const timer = fields.text(fields.bodyOf(req), 'timer');
    ok(res, 'Room details', rooms.list(timer === '1').map(roomAnswer));
  });

  // The home screen reads this answer itself as the record of counts, without a status wrapper.
  router.post('/get_Home_players', (req, res) => {
    res.json(context.gameServers.homeCounts());
  });

  return router;
}

module.exports = { gameServerRoutes };
