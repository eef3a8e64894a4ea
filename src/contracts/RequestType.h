#pragma once

#include <cstddef>
#include <string_view>

namespace ludo {

// The REST operations of the pipeline; the value is the index of the operation's address in
// GameConstant::GAME_URLS(), so values are fixed and never reordered.
enum class RequestType {
  Registration = 0,
  Login = 1,
  OtpVerification = 2,
  ResendOtp = 3,
  ForgotPassword = 4,
  UpdateDeviceId = 5,
  UpdateProfile = 6,
  ChangePassword = 7,
  GetKycDetails = 8,
  SetKycDetails = 9,
  GetTransactionHistoryData = 10,
  PurchaseItem = 11,
  GetRoomDetails = 12,
  UpdatePlayerProgressData = 13,
  GetplayerProgressData = 14,
  Report = 15,
  DiceData = 16,
  WithdrawBank = 17,
  WithdrawPaytm = 18,
  GetAdminPercent = 19,
  Leaderboard = 20,
  GetGameVersion = 21,
  GetMaintenance = 22,
  ChangeMobile = 23,
  UpdateReferBalance = 24,
  GetCoupan = 25,
  GetSpinPrices = 26,
  ClaimSpinPrice = 27,
  GetSettings = 28,
  GetMyReferRecord = 29,
  GetGameRecord = 30,
  GetWithdrawHistory = 31,
  GetListOfTournaments = 32,
  GetRegisteredTournamentLists = 33,
  RegistereToTournament = 34,
  UnregisterTournament = 35,
  GetParticipantsDetails = 36,
  GetServerTime = 37,
  GetTournamentWinnersList = 38,
};

inline constexpr std::size_t REQUEST_TYPE_COUNT = 39;

[[nodiscard]] constexpr std::size_t IndexOf(RequestType type) { return static_cast<std::size_t>(type); }

// The enumeration value's name, for log lines; "Unknown" for a value outside the enumeration.
[[nodiscard]] std::string_view RequestTypeName(RequestType type);

}  // namespace ludo
