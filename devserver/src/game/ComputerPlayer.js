'use strict';

const { moveToken, isStopPoint } = require('./BoardRules');

// Computer-played seats need to be plausible opponents, not strong ones: they take a capture
// when they can, then a finish, then a token out of the yard, then safety, then progress.
const CAPTURE_WEIGHT = 1000;
const ARRIVAL_WEIGHT = 500;
const LEAVE_YARD_WEIGHT = 200;
const SAFE_WEIGHT = 50;

function rollDie(random) {
  return 1 + Math.floor(random() * 6);
}

function cloneSeats(seats) {
  return seats.map(seat => ({ ...seat, tokens: seat.tokens.map(token => ({ ...token })) }));
}

function chooseToken(seats, moverIndex, movable, face, options) {
  let best = movable[0];
  let bestValue = -Infinity;
  for (const tokenIndex of movable) {
    const trial = cloneSeats(seats);
    const before = trial[moverIndex].tokens[tokenIndex].pos;
    const { arrived, captured } = moveToken(trial, moverIndex, tokenIndex, face, options);
    const after = trial[moverIndex].tokens[tokenIndex].pos;
    const value = captured.length * CAPTURE_WEIGHT + (arrived ? ARRIVAL_WEIGHT : 0)
      + (before === 0 ? LEAVE_YARD_WEIGHT : 0) + (isStopPoint(after) ? SAFE_WEIGHT : 0) + after;
    if (value > bestValue) {
      best = tokenIndex;
      bestValue = value;
    }
  }
  return best;
}

module.exports = { rollDie, chooseToken };
