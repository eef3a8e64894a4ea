#pragma once

#include <optional>
#include <string>

namespace ludo {

// A member of a request record; an unset one is written as null.
using RecordField = std::optional<std::string>;

// The request records of the REST operations. Each is written as a JSON object with one member per
// field, in the order declared here, which the servers rely on.

struct RegistrationData {
  RecordField name, mobile, referalCode, deviceId, deviceName, deviceOs, deviceRam, deviceModel, deviceProcessor,
      socialId, registrationType;
};

// `email` carries the mobile number of a phone user and the social id otherwise.
struct LoginData {
  RecordField email, password, LoginType, deviceId;
};

struct OTPData {
  RecordField mobile, otp;
};

struct UpdateDeviceIdData {
  RecordField email, password, LoginType, deviceId, deviceName, deviceOs, deviceRam, deviceModel, deviceProcessor;
};

struct UpdateProfileData {
  RecordField userId, name, email, mobile, country_name;
};

struct ChangePasswordData {
  RecordField userId, oldPassword, newPassword, confirmPassword;
};

struct UserIdData {
  RecordField userId;
};

struct GetTransactionHistoryData {
  RecordField userId;
};

struct GetRefferHistoryData {
  RecordField userId, type;
};

struct SubmitFeedBackData {
  RecordField userId, title, message;
};

struct Withdraw {
  RecordField userId, withdrawAmount, paymentType, userMobileNo, orderId;
};

struct WithdrawPaytm {
  RecordField userId, withdrawAmount, userMobileNo;
};

// The pictures are Base64 PNG text.
struct AddKycData {
  RecordField userId, mobile, aadharUserName, panUserName, aadharNo, panNo, aadharFrontImg, aadharBackImg, panImg,
      accno, accHolderName, ifsc, bankName, bankCity;
};

struct CoupanData {
  RecordField userId, couponCode;
};

// `playerProgress` is the JSON text of the statistics record.
struct ProgressData {
  RecordField userId, playerProgress;
};

struct UpdateSpinData {
  RecordField userId, userName, coins;
};

struct CoinDeductData {
  RecordField email, password, LoginType, deviceId, amountToDeduct;
};

[[nodiscard]] std::string ToJson(const RegistrationData& record);
[[nodiscard]] std::string ToJson(const LoginData& record);
[[nodiscard]] std::string ToJson(const OTPData& record);
[[nodiscard]] std::string ToJson(const UpdateDeviceIdData& record);
[[nodiscard]] std::string ToJson(const UpdateProfileData& record);
[[nodiscard]] std::string ToJson(const ChangePasswordData& record);
[[nodiscard]] std::string ToJson(const UserIdData& record);
[[nodiscard]] std::string ToJson(const GetTransactionHistoryData& record);
[[nodiscard]] std::string ToJson(const GetRefferHistoryData& record);
[[nodiscard]] std::string ToJson(const SubmitFeedBackData& record);
[[nodiscard]] std::string ToJson(const Withdraw& record);
[[nodiscard]] std::string ToJson(const WithdrawPaytm& record);
[[nodiscard]] std::string ToJson(const AddKycData& record);
[[nodiscard]] std::string ToJson(const CoupanData& record);
[[nodiscard]] std::string ToJson(const ProgressData& record);
[[nodiscard]] std::string ToJson(const UpdateSpinData& record);
[[nodiscard]] std::string ToJson(const CoinDeductData& record);

}  // namespace ludo
