'use strict';

const express = require('express');
const { ok } = require('../http/answers');

function infoRoutes({ stores, serverDice }) {
  const { settings } = stores;
  const router = express.Router();

  router.post('/getGameVersion', (req, res) => {
    ok(res, 'Game version', [{ version: settings.get('gameVersion') }]);
  });

  router.post('/getMaintainance', (req, res) => {
    ok(res, 'Maintenance status', [{
      maintainance: settings.get('maintenance'),
      maintainanceMsg: settings.get('maintenanceMsg'),
    }]);
  });

  router.post('/getSettings', (req, res) => {
    // `serverDice` tells a client that the game servers roll and that it animates their numbers.
    ok(res, 'Settings', [{ spinWheelTimer: Number(settings.get('spinWheelTimer')), serverDice: Boolean(serverDice) }]);
  });

  // This answer's reader takes `status` as a boolean.
  router.get('/getsociallink', (req, res) => {
    res.json({
      status: true,
      result: {
        facebook_url: settings.get('facebookUrl'),
        youtube_url: settings.get('youtubeUrl'),
        instagram_url: settings.get('instagramUrl'),
      },
    });
  });

  return router;
}

module.exports = { infoRoutes };
