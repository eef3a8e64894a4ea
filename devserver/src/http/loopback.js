'use strict';

const crypto = require('node:crypto');
const net = require('node:net');

function isLoopback(address) {
  if (typeof address !== 'string') return false;
  const v4 = address.startsWith('::ffff:') ? address.slice(7) : address;
  if (net.isIPv4(v4)) return v4.split('.')[0] === '127';
  return address === '::1';
}

const LOOPBACK_HOST = /^(localhost|127(\.\d{1,3}){3}|\[::1\])(:\d{1,5})?$/i;

// Whether a Host header names this machine. A page in a local browser that a rebound DNS name
// points at 127.0.0.1 still sends its own name here.
function isLoopbackHost(host) {
  return typeof host === 'string' && LOOPBACK_HOST.test(host);
}

function sameSecret(offered, secret) {
  if (typeof offered !== 'string' || offered.length !== secret.length) return false;
  return crypto.timingSafeEqual(Buffer.from(offered), Buffer.from(secret));
}

// The test and admin paths read codes and change accounts: they answer local callers that name
// this machine and send the secret of this run in `X-Test-Secret`, which a web page cannot know.
function testCallersOnly(secret) {
  return (req, res, next) => {
    const allowed = isLoopback(req.socket.remoteAddress) && isLoopbackHost(req.headers.host) &&
      sameSecret(req.get('x-test-secret'), secret);
    if (allowed) return next();
    res.status(403).json({ status: 0, success: 0, message: 'Forbidden' });
  };
}

module.exports = { isLoopback, isLoopbackHost, testCallersOnly };
