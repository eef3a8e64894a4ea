'use strict';

const express = require('express');
const { refuse } = require('./answers');

const DEFAULT_BODY_LIMIT = '100kb';
const LOGGED_PATH_MAX = 200;
// No request of the client nests deeper than a few levels; a deeper body is refused before it is
// parsed, since parsing millions of levels stalls every server of this process.
const MAX_JSON_DEPTH = 16;
const OPEN_BRACKET = 0x5b;
const CLOSE_BRACKET = 0x5d;
const OPEN_BRACE = 0x7b;
const CLOSE_BRACE = 0x7d;
const QUOTE = 0x22;
const BACKSLASH = 0x5c;

function refuseDeepNesting(req, res, bytes) {
  let depth = 0;
  let inString = false;
  for (let i = 0; i < bytes.length; i++) {
    const byte = bytes[i];
    if (inString) {
      if (byte === BACKSLASH) i++;
      else if (byte === QUOTE) inString = false;
    } else if (byte === QUOTE) {
      inString = true;
    } else if (byte === OPEN_BRACKET || byte === OPEN_BRACE) {
      if (++depth > MAX_JSON_DEPTH) throw Object.assign(new Error('JSON nested too deeply'), { status: 400, type: 'entity.too.deep' });
    } else if (byte === CLOSE_BRACKET || byte === CLOSE_BRACE) {
      depth--;
    }
  }
}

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
      : err.type === 'entity.parse.failed' || err.type === 'entity.too.deep' ? 'Malformed request'
        : httpStatus === 500 ? 'Internal server error' : 'Bad request';
    refuse(res, message, httpStatus);
  };
}

// The common front of every server: request log, injected faults, JSON and form bodies of at most
// `bodyLimit`, or of the limit `largeBodies` gives their path.
function makeApp(name, context, { bodyLimit = DEFAULT_BODY_LIMIT, largeBodies = {} } = {}) {
  const app = express();
  app.disable('x-powered-by');
  app.use(requestLog(name, context.log));
  app.use(context.faults.middleware());
  // A body read by the first parser that takes it is left alone by the others.
  for (const [path, limit] of Object.entries(largeBodies)) app.use(path, express.json({ limit, verify: refuseDeepNesting }));
  app.use(express.json({ limit: bodyLimit, verify: refuseDeepNesting }));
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
