#pragma once

#include <string>
#include <vector>

#include "contracts/PrivateRoomData.h"
#include "contracts/SocketState.h"

namespace ludo {

// What the friends' table screens ask of the game-server client; the socket controller provides
// itself under this type while it serves.
class PrivateRoomSocket {
 public:
  virtual ~PrivateRoomSocket() = default;
  [[nodiscard]] virtual SocketState GetSocketState() const = 0;
  [[nodiscard]] virtual const std::string& SocketId() const = 0;
  virtual void ReConnect() = 0;
  virtual void SetTableId(const std::string& tableId) = 0;
  virtual void SendCreateRoomRequest() = 0;
  virtual void SendPrivateRoomJoiningRequst(const std::string& tableId) = 0;
  virtual void GetRoomDetails(const std::string& roomId) = 0;
  // The pending join requests, asked for on behalf of the matchmaking screen.
  virtual void getPendingMatches_send_emit_from_playwithfriend() = 0;
  [[nodiscard]] virtual const std::vector<pending_private_room_data>& PendingPrivateMatchPlayers() const = 0;
  virtual void SendJoinRequest(const sendjoinRequest_data& request) = 0;
  virtual void AnswerJoinRequest(const apporuve_Join_data& answer, bool accept) = 0;
  virtual void AskOnlinePlayerCount() = 0;
  // Leaves the table, connects again and asks for the details of the table to be entered instead.
  virtual void ReenterTable(const std::string& tableId) = 0;
};

}  // namespace ludo
