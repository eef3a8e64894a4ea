'use strict';

const fields = require('../http/fields');
const { refuse, invalid } = require('../http/answers');
const { REFUSALS } = require('./refusals');

// Operations that name their account by id in the body: a missing id is invalid input and an
// unknown one is refused alike. Answers the refusal itself and gives null, or gives the user.
function accountOfBody(users) {
  return function userOf(body, res) {
    const userId = fields.id(body, 'userId');
    if (userId === null) return invalid(res, 'userId');
    const user = users.findById(userId);
    if (!user) return refuse(res, REFUSALS.NOT_FOUND);
    return user;
  };
}

module.exports = { accountOfBody };
