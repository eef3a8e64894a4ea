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

// What each server's requests need: the game side and the two payment hosts take short JSON, the
// main API also the player's statistics, and only the KYC submission carries pictures (three as
// Base64 text).
const BODY_LIMITS = { mainApi: '100kb', gameServer: '16kb', tournamentServer: '16kb', auxiliaryApi: '16kb', paymentHost: '16kb' };
const LARGE_BODIES = { auxiliaryApi: { '/qx/PhpApis/index.php/Kyc/addKyc': '20mb' } };
// Paths that send or check one-time codes, limited per peer address.
const OTP_PATHS = ['/signUp', '/OtpVerify', '/resendOtp', '/sendotp', '/forgotPassword'];

const SERVER_ROUTES = {
  mainApi: [accountRoutes, otpRoutes, profileRoutes, infoRoutes, avatarRoutes],
  gameServer: [gameServerRoutes],
  tournamentServer: [tournamentRoutes],
  auxiliaryApi: [auxiliaryRoutes],
  paymentHost: [paymentRoutes],
};

function buildApps(context) {
  const apps = {};
  for (const [name, routeSets] of Object.entries(SERVER_ROUTES)) {
    const app = makeApp(name, context, { bodyLimit: BODY_LIMITS[name], largeBodies: LARGE_BODIES[name] });
    if (name === 'mainApi') {
      if (context.testSecret) app.use('/__test', testRoutes(context));
      app.use(OTP_PATHS, context.otpLimiter.middleware());
    }
    for (const routes of routeSets) app.use('/', routes(context));
    apps[name] = finishApp(name, app, context);
  }
  return apps;
}

module.exports = { buildApps, SERVER_NAMES: Object.keys(SERVER_ROUTES) };
