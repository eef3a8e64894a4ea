'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { isLoopback } = require('../src/http/loopback');

test('only loopback peers count as local', () => {
  const cases = [
    ['127.0.0.1', true],
    ['127.8.9.10', true],
    ['::1', true],
    ['::ffff:127.0.0.1', true],
    ['10.0.0.2', false],
    ['::ffff:10.0.0.2', false],
    ['::ffff:192.168.1.127', false],
    ['1127.0.0.1', false],
    ['fe80::1', false],
    ['', false],
    [undefined, false],
  ];
  for (const [address, expected] of cases) assert.equal(isLoopback(address), expected, String(address));
});
