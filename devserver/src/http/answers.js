'use strict';

// Readers look for `status` or `success` depending on the operation, so both carry the outcome.
// `members` are added beside the usual ones (the session token of a sign-in).
function ok(res, message, result, members = {}) {
  const answer = { status: 1, success: 1, message };
  if (result !== undefined) answer.result = result;
  res.json({ ...answer, ...members });
}

function refuse(res, message, httpStatus = 200) {
  res.status(httpStatus).json({ status: 0, success: 0, message });
}

// A member missing or of the wrong shape is the caller's fault, not a refusal of the operation.
function invalid(res, name) {
  refuse(res, `Invalid ${name}`, 400);
}

module.exports = { ok, refuse, invalid };
