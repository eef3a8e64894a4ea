'use strict';

// Readers for inbound event payloads. Every reader answers null for a member that is missing,
// of the wrong type or out of range, so handlers can refuse with one check.

const USER_ID_PATTERN = /^\d{1,15}$/;
const TABLE_ID_MAX = 20;
const INTEGER_PATTERN = /^-?\d{1,9}$/;
const OBJECT_TEXT_MAX = 10000;

// Clients emit a JSON object; one written as JSON text is taken as well.
function objectOf(argument) {
  let value = argument;
  if (typeof value === 'string' && value.length <= OBJECT_TEXT_MAX && value.trimStart().startsWith('{')) {
    try { value = JSON.parse(value); } catch { return null; }
  }
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : null;
}

function memberOf(object, name) {
  return Object.hasOwn(object, name) ? object[name] : undefined;
}

// User ids travel as decimal text; a plain integer is accepted and written back as text.
function userIdOf(object, name = 'userId') {
  const value = memberOf(object, name);
  if (typeof value === 'number' && Number.isSafeInteger(value) && value >= 0) return String(value);
  return typeof value === 'string' && USER_ID_PATTERN.test(value) ? String(Number(value)) : null;
}

function integerOf(object, name, low, high) {
  const value = memberOf(object, name);
  let number = null;
  if (typeof value === 'number' && Number.isInteger(value)) number = value;
  else if (typeof value === 'string' && INTEGER_PATTERN.test(value.trim())) number = Number(value.trim());
  return number !== null && number >= low && number <= high ? number : null;
}

function textOf(object, name, max) {
  const value = memberOf(object, name);
  return typeof value === 'string' && value.length <= max ? value : null;
}

// Table ids are text; a client may send one that looks like a number as a plain integer.
function tableIdOf(object, name = 'tableId') {
  const value = memberOf(object, name);
  if (typeof value === 'number' && Number.isSafeInteger(value)) return String(value);
  return typeof value === 'string' && value.length <= TABLE_ID_MAX ? value : null;
}

module.exports = { objectOf, userIdOf, integerOf, textOf, tableIdOf };
