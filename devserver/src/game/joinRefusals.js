'use strict';

const { REFUSALS } = require('../routes/refusals');

// Why the server would not seat a player or pass on a request: a stable code for the client's
// logic and the text it can show. The first texts are the ones clients already match on.
const JOIN_REFUSALS = {
  ROOM_NOT_FOUND: 'Room not found',
  INVALID_SIZE: 'Invalid table size',
  INSUFFICIENT_BALANCE: 'Insufficient balance',
  ALREADY_PLAYING: 'Already playing at a table',
  USER_NOT_FOUND: 'User not found',
  NOT_SIGNED_IN: 'Please sign in again',
  TOURNAMENT_NOT_FOUND: 'Tournament not found',
  NOT_REGISTERED: 'Not registered',
  ROUND_NOT_STARTED: 'This round has not started yet',
  ENTRY_CLOSED: 'Entry to this round is closed',
  ROUND_PLAYED: 'You have already played this round',
  ALREADY_JOINED: 'You have already joined this table',
  ROOM_FULL: 'This table is full',
  CODE_EXPIRED: 'This room code has expired',
  FEE_NOT_OFFERED: 'No table is offered at that entry amount',
  PLAYER_NOT_AT_TABLE: 'That player is not at this table',
  REQUEST_NOT_FOUND: 'No such join request',
  REQUEST_DECLINED: 'Your request to join was declined',
  LOGIN_FIRST: REFUSALS.LOGIN_FIRST,
  OTHER_USERS_SESSION: 'Session belongs to another user',
};

module.exports = { JOIN_REFUSALS };
