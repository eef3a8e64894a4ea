'use strict';

const { makeApp, finishApp } = require('./http/makeApp');
const { accountRoutes } = require('./routes/accountRoutes');
const { otpRoutes } = require('./routes/otpRoutes');
const { profileRoutes } = require('./routes/profileRoutes');
const { infoRoutes } = require('./routes/infoRoutes');
const { testRoutes } = require('./routes/testRoutes');
const { gameServerRoutes } = require('./routes/gameServerRoutes');
const { tournamentRoutes } = require('./routes/tournamentRoutes');
const { auxiliaryRoutes } = require('./routes/auxiliaryRoutes');
const { paymentRoutes } = require('./routes/paymentRoutes');
const { avatarRoutes } = require('./routes/avatarRoutes');

// KYC submissions carry three pictures as Base64 text.
const KYC_BODY_LIMIT = '20mb';

const SERVER_ROUTES = {
  mainApi: [testRoutes, accountRoutes, otpRoutes, profileRoutes, infoRoutes, avatarRoutes],
  gameServer: [gameServerRoutes],
  tournamentServer: [tournamentRoutes],
  auxiliaryApi: [auxiliaryRoutes],
  paymentHost: [paymentRoutes],
};

function buildApps(context) {
  const apps = {};
  for (const [name, routeSets] of Object.entries(SERVER_ROUTES)) {
    const app = makeApp(name, context, name === 'auxiliaryApi' ? { bodyLimit: KYC_BODY_LIMIT } : {});
    for (const routes of routeSets) app.use(routes === testRoutes ? '/__test' : '/', routes(context));
    apps[name] = finishApp(name, app, context);
  }
  return apps;
}

module.exports = { buildApps, SERVER_NAMES: Object.keys(SERVER_ROUTES) };
