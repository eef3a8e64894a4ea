#pragma once

#include <string>
#include <string_view>

namespace ludo {

// The request bodies that are written as literal text rather than from a record. The servers
// receive them byte for byte as built here, blanks included; values are escaped as JSON requires.

// ResendOtp and ForgotPassword: {"mobile":"..."}
[[nodiscard]] std::string MobileText(std::string_view mobile);
// GetRegisteredTournamentLists: {"userId":"..."}
[[nodiscard]] std::string UserIdText(std::string_view userId);
// RegistereToTournament and UnregisterTournament: {"userId":"...", "tournamentId":"..."    }
[[nodiscard]] std::string TournamentRegistrationText(std::string_view userId, std::string_view tournamentId);
// GetTournamentWinnersList: {"tournamentId":"..."}
[[nodiscard]] std::string TournamentIdText(std::string_view tournamentId);

// The body of the operations that take no members.
inline constexpr const char* EMPTY_REQUEST_TEXT = "{}";
// GetRoomDetails when the timed-room variant is chosen.
inline constexpr const char* TIMED_ROOMS_TEXT = "{\"timer\":1}";

}  // namespace ludo
