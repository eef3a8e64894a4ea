'use strict';

const express = require('express');
const zlib = require('zlib');

// The profile pictures the client's image address points at ("<BASE_URL_img>/profile_photo_<n>.png"):
// drawn here, once each, so that a local account's picture loads instead of failing every start.
const AVATAR_COUNT = 8;
const SIDE = 128;
const BACKS = [[235, 90, 90], [80, 160, 235], [90, 200, 120], [250, 180, 50],
  [170, 100, 230], [40, 190, 190], [240, 120, 180], [110, 110, 220]];
const SKINS = [[250, 220, 190], [225, 180, 140], [170, 120, 85]];
const HAIRS = [[40, 40, 50], [110, 60, 30]];
const INK = [40, 40, 50];
const LIPS = [190, 80, 80];

// zlib.crc32 only exists from Node 20.15 on; the engines field allows any 20.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// RGBA rows as a PNG file (colour type 6, no filtering).
function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), pngChunk('IHDR', header),
    pngChunk('IDAT', zlib.deflateSync(raw)), pngChunk('IEND', Buffer.alloc(0))]);
}

// A round portrait: coloured ground, shoulders and a face with hair, smoothed by 4 x 4 samples a pixel.
function drawAvatar(index) {
  const back = BACKS[(index - 1) % BACKS.length];
  const skin = SKINS[index % SKINS.length];
  const shirt = back.map(c => Math.round(c * 0.55));
  const hair = HAIRS[index % HAIRS.length];
  const rgba = Buffer.alloc(SIDE * SIDE * 4);
  const colourAt = (x, y) => {
    const d = (cx, cy) => Math.hypot(x - cx, y - cy);
    if (d(64, 64) > 62) return null;
    if (d(55, 56) < 3 || d(73, 56) < 3) return INK;
    if (Math.abs(x - 64) < 8 && Math.abs(y - 68) < 2) return LIPS;
    if (d(64, 54) < 24) return y < 42 ? hair : skin;
    if (d(64, 124) < 42) return shirt;
    return back;
  };
  for (let py = 0; py < SIDE; py++) {
    for (let px = 0; px < SIDE; px++) {
      const sum = [0, 0, 0];
      let covered = 0;
      for (let sy = 0; sy < 4; sy++) {
        for (let sx = 0; sx < 4; sx++) {
          const c = colourAt(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4);
          if (!c) continue;
          covered++;
          for (let k = 0; k < 3; k++) sum[k] += c[k];
        }
      }
      const at = (py * SIDE + px) * 4;
      if (covered === 0) continue;
      for (let k = 0; k < 3; k++) rgba[at + k] = Math.round(sum[k] / covered);
      rgba[at + 3] = Math.round(255 * covered / 16);
    }
  }
  return encodePng(SIDE, SIDE, rgba);
}

function avatarRoutes() {
  const router = express.Router();
  const made = new Map();
  router.get('/avatars/:file', (req, res, next) => {
    const match = /^profile_photo_([1-9][0-9]*)\.png$/.exec(req.params.file);
    const index = match ? Number(match[1]) : 0;
    if (index < 1 || index > AVATAR_COUNT) return next();
    if (!made.has(index)) made.set(index, drawAvatar(index));
    res.set('Cache-Control', 'public, max-age=86400');
    res.type('png').send(made.get(index));
  });
  return router;
}

module.exports = { avatarRoutes };
