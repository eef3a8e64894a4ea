#pragma once

#include <string_view>

namespace ludo {

class World;

// Sends one menu analytics event (name and its "Parameter" value, other parameters empty) to the
// host's analytics, when the host has one.
void LogMenuAnalytics(World& world, std::string_view eventName, std::string_view parameter);

}  // namespace ludo
