'use strict';

// Refusal texts the client recognises by substring; they must stay letter for letter.
const REFUSALS = {
  BLOCKED: 'User is blocked by admin',
  NOT_VERIFIED: 'User Not Verified',
  OTHER_DEVICE: 'Device Id not matched',
  NOT_FOUND: 'Data not found',
  MOBILE_TAKEN: 'Mobile already exist',
  EMAIL_TAKEN: 'Email already exist',
  SOCIAL_ID_TAKEN: 'Socialid already exits',
  WRONG_PASSWORD: 'Incorrect email or password',
  INVALID_USER: 'Invalid User',
  // The client's own text for an action that needs a signed-in user.
  LOGIN_FIRST: 'Please login to continue.',
};

const OTP_SENT = 'OTP is sent on your mobile number, Please verify OTP';

module.exports = { REFUSALS, OTP_SENT };
