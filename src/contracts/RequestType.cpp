/*
 * Gives each REST operation a readable name for log lines by using its enumeration value as an
 * index into a fixed table.
 */
#include "contracts/RequestType.h"

#include <array>

namespace ludo {

namespace {

// Entries stand in the enumeration's order. An entry left out still compiles but shifts every
// later name: without Login, value 1 would read OtpVerification.
constexpr std::array<std::string_view, REQUEST_TYPE_COUNT> NAMES = {
    "Registration",
    "Login",
    "OtpVerification",
    "ResendOtp",
    "ForgotPassword",
    "UpdateDeviceId",
    "UpdateProfile",
    "ChangePassword",
    "GetKycDetails",
    "SetKycDetails",
    "GetTransactionHistoryData",
    "PurchaseItem",
    "GetRoomDetails",
    "UpdatePlayerProgressData",
    "GetplayerProgressData",
    "Report",
    "DiceData",
    "WithdrawBank",
    "WithdrawPaytm",
    "GetAdminPercent",
    "Leaderboard",
    "GetGameVersion",
    "GetMaintenance",
    "ChangeMobile",
    "UpdateReferBalance",
    "GetCoupan",
    "GetSpinPrices",
    "ClaimSpinPrice",
    "GetSettings",
    "GetMyReferRecord",
    "GetGameRecord",
    "GetWithdrawHistory",
    "GetListOfTournaments",
    "GetRegisteredTournamentLists",
    "RegistereToTournament",
    "UnregisterTournament",
    "GetParticipantsDetails",
    "GetServerTime",
    "GetTournamentWinnersList",
};

}  // namespace

std::string_view RequestTypeName(RequestType type) {
  // The index is unsigned, so a negative value turns huge and the single upper bound check catches
  // it too.
  const std::size_t index = IndexOf(type);
  return index < NAMES.size() ? NAMES[index] : std::string_view("Unknown");
}

}  // namespace ludo
