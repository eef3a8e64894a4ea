#pragma once

namespace ludo {

class SocketIoClient;

// A second Socket.IO client of the whole run, for a short check made beside the game's own
// connection (whether an unfinished match is still running), so that the check never disturbs
// the connection of a match. Provided under this type; the client itself is polled like the first.
struct SideSocketIoClient {
  SocketIoClient& client;
};

}  // namespace ludo
