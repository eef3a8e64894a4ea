#pragma once

namespace ludo {

class ServiceRegistry;

// What creating or joining a private room leads to until the friends' table screen exists: a
// message saying so, so that the player stays on the table selection instead of an empty table.
inline constexpr const char* FRIENDS_ROOM_NOT_AVAILABLE = "Private rooms are not available yet.";
void ShowFriendsRoomPlaceholder(const ServiceRegistry& services);

}  // namespace ludo
