'use strict';

const { refuse } = require('../http/answers');
const { bearerToken } = require('../http/bearer');
const { REFUSALS } = require('./refusals');

const FULL = ['full'];

// The account a request acts for is the one its session token names; a user id in the body never
// chooses it. `kinds` are the token kinds the operation accepts (claims only where a client that
// cannot sign in yet needs them). Answers the refusal itself and gives null, or gives the user.
function signedIn({ users, sessions }) {
  return function userOf(req, res, kinds = FULL) {
    const session = sessions.find(bearerToken(req));
    const user = session && kinds.includes(session.kind) ? users.findById(session.userId) : undefined;
    // A sign-up claim is spent once the account's number is verified.
    if (!user || (session.kind === 'signup' && user.verified)) return refuse(res, REFUSALS.LOGIN_FIRST);
    if (user.blocked) return refuse(res, REFUSALS.BLOCKED);
    return user;
  };
}

module.exports = { signedIn };
