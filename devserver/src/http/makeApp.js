'use strict';

const express = require('express');
const { refuse } = require('./answers');

const DEFAULT_BODY_LIMIT = '100kb';
const LOGGED_PATH_MAX = 200;

// One line per request: method, path and outcome. Bodies and query strings carry numbers and
// codes, so they are never written.
function requestLog(name, log) {
  return (req, res, next) => {
    const started = Date.now();
    const path = req.path.slice(0, LOGGED_PATH_MAX);
    res.on('close', () => {
      const outcome = res.writableFinished ? res.statusCode : 'closed';
      log(`[${name}] ${req.method} ${path} ${outcome} ${Date.now() - started}ms`);
    });
    next();
  };
}

function errorAnswer(log, name) {
  return (err, req, res, next) => {
    if (res.headersSent) return next(err);
    const httpStatus = Number.isInteger(err.status) && err.status >= 400 && err.status < 500 ? err.status : 500;
    if (httpStatus === 500) log(`[${name}] ${req.method} ${req.path.slice(0, LOGGED_PATH_MAX)} failed: ${err.message}`);
    const message = err.type === 'entity.too.large' ? 'Request too large'
      : err.type === 'entity.parse.failed' ? 'Malformed request'
        : httpStatus === 500 ? 'Internal server error' : 'Bad request';
    refuse(res, message, httpStatus);
  };
}

// The common front of every server: request log, injected faults, JSON and form bodies.
function makeApp(name, context, { bodyLimit = DEFAULT_BODY_LIMIT } = {}) {
  const app = express();
  app.disable('x-powered-by');
  app.use(requestLog(name, context.log));
  app.use(context.faults.middleware());
  app.use(express.json({ limit: bodyLimit }));
  app.use(express.urlencoded({ extended: false, limit: bodyLimit }));
  return app;
}

// Unknown paths and thrown errors still get an answer of the usual shape.
function finishApp(name, app, context) {
  app.use((req, res) => refuse(res, 'Not found', 404));
  app.use(errorAnswer(context.log, name));
  return app;
}

module.exports = { makeApp, finishApp };
