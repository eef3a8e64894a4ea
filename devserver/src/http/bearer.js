'use strict';

// Tokens are base64url text of a fixed size; anything else is no token at all.
const TOKEN_PATTERN = /^[A-Za-z0-9_-]{20,128}$/;
const BEARER = /^Bearer (\S+)$/;

// The session token of `Authorization: Bearer <token>`, or null.
function bearerToken(req) {
  const header = req.get('authorization');
  const match = typeof header === 'string' ? BEARER.exec(header) : null;
  return match && TOKEN_PATTERN.test(match[1]) ? match[1] : null;
}

module.exports = { bearerToken, TOKEN_PATTERN };
