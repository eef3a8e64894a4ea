'use strict';

// Wallets are held as whole paise so that sums and refunds never drift as binary fractions do.
const AMOUNT_PATTERN = /^\d{1,9}(\.\d{1,2})?$/;

// Accepts "10", "10.5", "10.50" or the plain number 10.5; anything else (negative, exponent,
// more than two decimals, absurdly large) is not an amount.
function parseAmount(value) {
  const textValue = typeof value === 'number' && Number.isFinite(value) ? String(value) : value;
  if (typeof textValue !== 'string' || !AMOUNT_PATTERN.test(textValue)) return null;
  const [whole, fraction = ''] = textValue.split('.');
  return Number(whole) * 100 + Number(fraction.padEnd(2, '0'));
}

function formatAmount(paise) {
  const sign = paise < 0 ? '-' : '';
  const magnitude = Math.abs(paise);
  return `${sign}${Math.floor(magnitude / 100)}.${String(magnitude % 100).padStart(2, '0')}`;
}

// A table's prize is what the client shows: every entry fee less the house commission (percent).
function prizeOf(entryPaise, players, commission) {
  return Math.round(entryPaise * players * (100 - commission) / 100);
}

module.exports = { parseAmount, formatAmount, prizeOf };
