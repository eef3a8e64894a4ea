'use strict';

const net = require('node:net');

function isLoopback(address) {
  if (typeof address !== 'string') return false;
  const v4 = address.startsWith('::ffff:') ? address.slice(7) : address;
  if (net.isIPv4(v4)) return v4.split('.')[0] === '127';
  return address === '::1';
}

// The test and admin paths read codes and change accounts, so they answer local callers only.
function loopbackOnly(req, res, next) {
  if (isLoopback(req.socket.remoteAddress)) return next();
  res.status(403).json({ status: 0, success: 0, message: 'Forbidden' });
}

module.exports = { isLoopback, loopbackOnly };
