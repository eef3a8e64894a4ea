'use strict';

const express = require('express');
const { withdrawalHandler } = require('./withdrawalHandler');

const PAGE_PATH = /^\/PhpApis\/Register\/pay(\/.*)?$/;
const HTML_ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

function escapeHtml(value) {
  return value.replace(/[&<>"']/g, ch => HTML_ESCAPES[ch]);
}

function decodeSegment(segment) {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

// A stand-in for the payment provider's page: it shows what the app asked for and takes no money.
function paymentPage(pathText) {
  const items = (pathText ?? '').split('/').slice(1)
    .map(segment => `<li>${escapeHtml(decodeSegment(segment)) || '&nbsp;'}</li>`).join('');
  return `<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width"><title>Payment</title></head>
<body><h1>Payment</h1><p>Development payment page: no money is taken.</p><ol>${items}</ol></body></html>
`;
}

function paymentRoutes(context) {
  const router = express.Router();

  router.post('/PhpApis/index.php/Withdraw/addWithdrawAmount', withdrawalHandler(context, 'bank'));

  router.get(PAGE_PATH, (req, res) => {
    res.set('Content-Security-Policy', "default-src 'none'");
    res.type('html').send(paymentPage(PAGE_PATH.exec(req.path)[1]));
  });

  return router;
}

module.exports = { paymentRoutes };
