'use strict';

const { TOKEN_PATTERN } = require('../http/bearer');

// Who a socket may speak for: the user of the session token its CONNECT packet carried
// (`40{"token":"..."}`), looked up again at every announcement so that a session ended by a
// sign-out or a move to another device stops its sockets too. A socket without a token still
// connects, but announces nobody and so can join and play nothing.
class SocketIdentity {
  constructor(io, sessions) {
    this.sessions = sessions;
    io.use((socket, next) => {
      const token = socket.handshake.auth?.token;
      socket.data.sessionToken = typeof token === 'string' && TOKEN_PATTERN.test(token) ? token : null;
      next();
    });
  }

  // Why the socket may not announce `userId` (decimal text), or null; `sessionEnded` when the
  // socket has no live session at all, so that it speaks for nobody any more.
  refusalOf(socket, userId) {
    const session = this.sessions.find(socket.data.sessionToken);
    if (session?.kind !== 'full') return { code: 'LOGIN_FIRST', sessionEnded: true };
    return String(session.userId) === userId ? null : { code: 'OTHER_USERS_SESSION', sessionEnded: false };
  }

  // The client announces before every message; it is told of a refusal once.
  firstRefusal(socket) {
    if (socket.data.announcementRefused) return false;
    socket.data.announcementRefused = true;
    return true;
  }
}

module.exports = { SocketIdentity };
