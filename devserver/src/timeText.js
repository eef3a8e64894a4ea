'use strict';

// Server times go out as UTC "YYYY-MM-DD HH:MM:SS", the form the client's date parsing expects.
function timeText(ms) {
  return new Date(ms).toISOString().replace('T', ' ').slice(0, 19);
}

module.exports = { timeText };
