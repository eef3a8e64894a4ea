'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('zlib');
const { startDevserver } = require('./support/devserver');

async function fetchBytes(dev, route) {
  const response = await fetch(dev.url('mainApi', route), { signal: AbortSignal.timeout(5000) });
  return { status: response.status, type: response.headers.get('content-type'), bytes: Buffer.from(await response.arrayBuffer()) };
}

// Reads back what the client's picture decoder needs: the size and the unfiltered RGBA rows.
function decode(png) {
  assert.deepEqual([...png.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
  let at = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    assert.equal(png.readUInt32BE(at + 8 + length), zlib.crc32(png.subarray(at + 4, at + 8 + length)), `${type} checksum`);
    if (type === 'IHDR') [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  assert.equal(raw.length, (width * 4 + 1) * height);
  const alphaAt = (x, y) => raw[y * (width * 4 + 1) + 1 + x * 4 + 3];
  return { width, height, raw, alphaAt };
}

test('the default profile pictures the client asks for are served as round PNG portraits', async t => {
  const dev = await startDevserver(t);
  const rows = [];
  for (let n = 1; n <= 8; n++) {
    const answer = await fetchBytes(dev, `/avatars/profile_photo_${n}.png`);
    assert.equal(answer.status, 200, `picture ${n}`);
    assert.match(answer.type, /^image\/png/);
    const picture = decode(answer.bytes);
    assert.equal(picture.width, 128);
    assert.equal(picture.height, 128);
    assert.equal(picture.alphaAt(0, 0), 0, 'the corners stay clear round the portrait');
    assert.equal(picture.alphaAt(64, 64), 255);
    rows.push(picture.raw.toString('hex'));
  }
  assert.equal(new Set(rows).size, 8, 'every picture looks different');
});

test('other picture names are not found', async t => {
  const dev = await startDevserver(t);
  for (const name of ['profile_photo_0.png', 'profile_photo_9.png', 'profile_photo_08.png', 'profile_photo_1.png.exe',
    'profile_photo_1.jpg', '..%2Fdata.db', 'photo.png']) {
    const answer = await fetchBytes(dev, `/avatars/${name}`);
    assert.equal(answer.status, 404, name);
  }
});
