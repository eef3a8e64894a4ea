/*
 * Reads private-room notices and passes them to the private-room screen if the service registry
 * finds one. Pending join requests are also stored, and end the timed wait that
 * ExpectPendingMatches started, whereas the other two notices go through Forward and are lost when
 * no screen is open.
 */
#include "realtime/PrivateRoomRelay.h"

#include <spdlog/spdlog.h>

#include "contracts/PrivateRoomEvents.h"
#include "runtime/Behaviour.h"
#include "runtime/ServiceRegistry.h"

namespace ludo {

void PrivateRoomRelay::ExpectPendingMatches(double seconds, std::function<void()> onUnanswered) {
  wait = owner.Invoke(seconds, [this, onUnanswered = std::move(onUnanswered)] {
    // The id is cleared first, because the call it names has already fired.
    wait = 0;
    onUnanswered();
  });
}

void PrivateRoomRelay::OnPendingMatches(const std::string& data) {
  std::optional<std::vector<pending_private_room_data>> tables = ReadPendingMatches(data);
  if (!tables) {
    spdlog::warn("socket: pending join requests answer is not a list; dropped");
    return;
  }
  // The list is kept even with no screen open, but then the wait goes on: only an answer that was
  // handed over cancels it.
  pending = std::move(*tables);
  if (PrivateRoomEvents* room = owner.Services().Find<PrivateRoomEvents>()) {
    owner.CancelInvoke(wait);
    wait = 0;
    room->OnPendingMatchesFound(pending);
  }
}

void PrivateRoomRelay::OnJoinRequest(const std::string& data) {
  Forward(ReadJoinRequest(data), "join request", &PrivateRoomEvents::OnJoinRequestFound);
}

void PrivateRoomRelay::OnJoinApproval(const std::string& data) {
  Forward(ReadApproval(data), "join approval", &PrivateRoomEvents::OnJoinRequestApproved);
}

template <typename Record>
void PrivateRoomRelay::Forward(const std::optional<Record>& notice, const char* what,
                               void (PrivateRoomEvents::*handler)(const Record&)) {
  if (!notice) {
    spdlog::warn("socket: {} is not an object; dropped", what);
    return;
  }
  if (PrivateRoomEvents* room = owner.Services().Find<PrivateRoomEvents>()) (room->*handler)(*notice);
}

}  // namespace ludo
