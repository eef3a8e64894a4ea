'use strict';

// The board as the client's match engine sees it, so that the positions this server keeps are
// the ones every device shows. Positions are local to a seat's own path: 0 yard, 1..51 common
// track from the seat's start cell, 52..56 home lane, 57 finish.

const END_POS = 57;
const TRACK_CELLS = 52;
const LAST_TRACK_POS = 51;
const NORMAL_PATH_LENGTH = 57;
const QUICK_PATH_LENGTH = 52;
const TOKENS_PER_SEAT = 4;
const SAFE_CELLS = new Set([1, 9, 14, 22, 27, 35, 40, 48]);

// A device puts itself in seat 0 and the other list entries on the following seats; seat s owns
// quadrant s with 1 and 3 exchanged. Seen from list entry 0, entry i therefore starts 13 cells
// back per step for three or four players, and opposite for two.
function startOffsets(tableSize) {
  if (tableSize === 2) return [0, 26];
  return Array.from({ length: tableSize }, (_, i) => (TRACK_CELLS - 13 * i) % TRACK_CELLS);
}

// Turns go round the board in the direction tokens move, which is increasing start offset.
function turnOrder(tableSize) {
  const offsets = startOffsets(tableSize);
  return offsets.map((offset, index) => ({ offset, index })).sort((a, b) => a.offset - b.offset).map(e => e.index);
}

function newTokens() {
  return Array.from({ length: TOKENS_PER_SEAT }, () => ({ pos: 0, onQuickPath: false, outOfYard: false }));
}

function globalPos(pos, offset) {
  if (pos < 1 || pos > LAST_TRACK_POS) return -1;
  const cell = pos + offset;
  return cell > TRACK_CELLS ? cell - TRACK_CELLS : cell;
}

function isStopPoint(pos) {
  return pos > LAST_TRACK_POS || SAFE_CELLS.has(pos);
}

// In the quick variant a seat's tokens circle the track until the seat has captured once.
function stillOnQuickPath(seat) {
  return seat.quick && !seat.hasCaptured;
}

function canMove(seat, token, face) {
  if (face === 6) return token.pos < 52 || (seat.quick && token.onQuickPath && token.pos < 53);
  const outOfYard = token.pos > 0 || token.outOfYard;
  return outOfYard && token.pos + face <= END_POS;
}

function movableTokens(seat, face) {
  return seat.tokens.map((token, index) => (canMove(seat, token, face) ? index : -1)).filter(index => index >= 0);
}

// Walks the token forward cell by cell exactly as the client animates it; leaving the yard is
// always one step onto the start cell.
function advance(seat, token, face) {
  const steps = token.pos === 0 ? 1 : face;
  const usesQuickPath = seat.quick && ((token.onQuickPath && token.pos === QUICK_PATH_LENGTH) || stillOnQuickPath(seat));
  const length = usesQuickPath ? QUICK_PATH_LENGTH : NORMAL_PATH_LENGTH;
  for (let step = 0; step < steps; step++) {
    if (seat.quick) {
      if (token.pos === length && token.onQuickPath) token.pos = 0;
      if (token.pos >= length) {
        token.onQuickPath = stillOnQuickPath(seat);
        continue;
      }
      token.pos += 1;
      token.onQuickPath = stillOnQuickPath(seat);
    } else if (token.pos < length) {
      token.pos += 1;
    }
  }
  token.outOfYard = false;
}

// Opposing tokens on the mover's cell, in the order the mover's own device finds them.
function tokensOnCell(seats, moverIndex, cell) {
  const found = [];
  for (let k = 1; k < seats.length; k++) {
    const seat = seats[(moverIndex + k) % seats.length];
    if (!seat.active) continue;
    seat.tokens.forEach((token, tokenIndex) => {
      if (globalPos(token.pos, seat.offset) === cell) found.push({ seat, tokenIndex });
    });
  }
  return found;
}

// Two opposing tokens on one cell guard each other; three lose only the first one found.
function capturedOf(found) {
  if (found.length === 2) return [];
  if (found.length === 3) return found.slice(0, 1);
  return found;
}

// Moves token `tokenIndex` of seats[moverIndex] by `face` and resolves where it stops. A captured
// token goes back to the yard; in a timed room it stays on its start cell, out of the yard.
function moveToken(seats, moverIndex, tokenIndex, face, { timed = false } = {}) {
  const seat = seats[moverIndex];
  const token = seat.tokens[tokenIndex];
  advance(seat, token, face);
  const arrived = token.pos >= END_POS;
  let captured = [];
  if (!isStopPoint(token.pos)) captured = capturedOf(tokensOnCell(seats, moverIndex, globalPos(token.pos, seat.offset)));
  for (const { seat: victim, tokenIndex: victimToken } of captured) {
    const lost = victim.tokens[victimToken];
    lost.pos = 0;
    lost.outOfYard = timed;
  }
  if (captured.length > 0) seat.hasCaptured = true;
  return { arrived, captured };
}

function hasFinished(seat) {
  return seat.tokens.every(token => token.pos >= END_POS);
}

// The score of a timed room: how far the seat's tokens have come, so a capture costs the victim.
function progressScore(seat) {
  return seat.tokens.reduce((sum, token) => sum + token.pos, 0);
}

module.exports = {
  END_POS, SAFE_CELLS, TOKENS_PER_SEAT,
  startOffsets, turnOrder, newTokens, globalPos, isStopPoint, canMove, movableTokens, moveToken, hasFinished, progressScore,
};
