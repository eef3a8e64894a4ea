'use strict';

const express = require('express');
const { kycRoutes } = require('./kycRoutes');
const { withdrawalHandler } = require('./withdrawalHandler');

function auxiliaryRoutes(context) {
  const router = express.Router();
  router.use('/qx/PhpApis/index.php', kycRoutes(context));
  router.post('/qx/PhpApis/index.php/Withdraw/addWithdrawAmount', withdrawalHandler(context, 'paytm'));
  return router;
}

module.exports = { auxiliaryRoutes };
