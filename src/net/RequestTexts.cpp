/*
 * Builds small request bodies around values that QuoteJson escapes. It also adds the quotes around
 * each value, so the literals here leave them out.
 */
#include "net/RequestTexts.h"

#include "net/JsonText.h"

namespace ludo {

std::string MobileText(std::string_view mobile) { return "{\"mobile\":" + QuoteJson(mobile) + "}"; }

std::string UserIdText(std::string_view userId) { return "{\"userId\":" + QuoteJson(userId) + "}"; }

std::string TournamentRegistrationText(std::string_view userId, std::string_view tournamentId) {
  // Ids 7 and 12 give {"userId":"7", "tournamentId":"12"    }.
  return "{\"userId\":" + QuoteJson(userId) + ", \"tournamentId\":" + QuoteJson(tournamentId) + "    }";
}

std::string TournamentIdText(std::string_view tournamentId) {
  return "{\"tournamentId\":" + QuoteJson(tournamentId) + "}";
}

}  // namespace ludo
