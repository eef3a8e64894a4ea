'use strict';

const DEFAULT_MAX = 200;
const MOBILE_PATTERN = /^\d{10}$/;
const ID_PATTERN = /^\d{1,15}$/;

// A body that is not a plain object (an array, a bare value, nothing at all) has no members.
function bodyOf(req) {
  const body = req.body;
  return body !== null && typeof body === 'object' && !Array.isArray(body) ? body : {};
}

// Members arrive in any shape: only strings (or plain numbers) up to `max` characters are taken;
// anything else reads as null, just like a member left unset.
function text(body, name, max = DEFAULT_MAX) {
  const value = Object.hasOwn(body, name) ? body[name] : undefined;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  if (typeof value !== 'string' || value.length > max) return null;
  return value;
}

function mobile(body, name = 'mobile') {
  const value = text(body, name, 10);
  return value !== null && MOBILE_PATTERN.test(value) ? value : null;
}

function id(body, name) {
  const value = text(body, name, 15);
  return value !== null && ID_PATTERN.test(value) ? Number(value) : null;
}

module.exports = { bodyOf, text, mobile, id };
