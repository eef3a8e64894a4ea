/*
 * Turns the request records into JSON text through one shared writer. Each ToJson overload pairs
 * the member names with the record's fields, and WriteRecord writes the pairs in the order listed.
 * The quoted names and their order here therefore decide what is sent; the struct declarations
 * alone do not. Set values go out as JSON strings, amounts and ids included.
 */
#include "net/RequestRecords.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "net/JsonText.h"

namespace ludo {

namespace {

using Member = std::pair<std::string_view, const RecordField&>;

// The pairs refer to the caller's fields without copying them, so the list is only good for the
// duration of the call.
std::string WriteRecord(std::initializer_list<Member> members) {
  std::string out = "{";
  for (const auto& [name, value] : members) {
    // The opening brace is one character, so a longer text means that a member came before and a
    // comma is due. An empty list gives {}.
    if (out.size() > 1) out += ',';
    out += QuoteJson(name);
    out += ':';
    // An unset field and an empty one differ: the first is written as null, the second as "".
    out += value ? QuoteJson(*value) : std::string("null");
  }
  out += '}';
  return out;
}

}  // namespace

// All eleven members appear even when the caller fills only some; the rest are null.
std::string ToJson(const RegistrationData& r) {
  return WriteRecord({{"name", r.name},
                      {"mobile", r.mobile},
                      {"referalCode", r.referalCode},
                      {"deviceId", r.deviceId},
                      {"deviceName", r.deviceName},
                      {"deviceOs", r.deviceOs},
                      {"deviceRam", r.deviceRam},
                      {"deviceModel", r.deviceModel},
                      {"deviceProcessor", r.deviceProcessor},
                      {"socialId", r.socialId},
                      {"registrationType", r.registrationType}});
}

// JSON names are case-sensitive, so LoginType has to keep its capital L.
std::string ToJson(const LoginData& r) {
  return WriteRecord({{"email", r.email}, {"password", r.password}, {"LoginType", r.LoginType}, {"deviceId", r.deviceId}});
}

// The code stays text, so leading zeros survive: 0042 is written as "0042", not as the number 42.
std::string ToJson(const OTPData& r) { return WriteRecord({{"mobile", r.mobile}, {"otp", r.otp}}); }

// Begins with the same four members as LoginData, in the same order, and then describes the
// device.
std::string ToJson(const UpdateDeviceIdData& r) {
  return WriteRecord({{"email", r.email},
                      {"password", r.password},
                      {"LoginType", r.LoginType},
                      {"deviceId", r.deviceId},
                      {"deviceName", r.deviceName},
                      {"deviceOs", r.deviceOs},
                      {"deviceRam", r.deviceRam},
                      {"deviceModel", r.deviceModel},
                      {"deviceProcessor", r.deviceProcessor}});
}

// A field left unset is sent as null rather than left out, so the server sees every member of the
// profile on each update.
std::string ToJson(const UpdateProfileData& r) {
  return WriteRecord({{"userId", r.userId},
                      {"name", r.name},
                      {"email", r.email},
                      {"mobile", r.mobile},
                      {"country_name", r.country_name}});
}

std::string ToJson(const ChangePasswordData& r) {
  return WriteRecord({{"userId", r.userId},
                      {"oldPassword", r.oldPassword},
                      {"newPassword", r.newPassword},
                      {"confirmPassword", r.confirmPassword}});
}

// A userId of 7 gives {"userId":"7"}, quoted although it is all digits.
std::string ToJson(const UserIdData& r) { return WriteRecord({{"userId", r.userId}}); }

// Writes the same text as UserIdData; only the record type differs.
std::string ToJson(const GetTransactionHistoryData& r) { return WriteRecord({{"userId", r.userId}}); }

std::string ToJson(const GetRefferHistoryData& r) { return WriteRecord({{"userId", r.userId}, {"type", r.type}}); }

// Line breaks and quotes typed into the message are escaped by QuoteJson, so they cannot end the
// literal early.
std::string ToJson(const SubmitFeedBackData& r) {
  return WriteRecord({{"userId", r.userId}, {"title", r.title}, {"message", r.message}});
}

// The amount is sent as the caller wrote it; nothing here checks or rounds it.
std::string ToJson(const Withdraw& r) {
  return WriteRecord({{"userId", r.userId},
                      {"withdrawAmount", r.withdrawAmount},
                      {"paymentType", r.paymentType},
                      {"userMobileNo", r.userMobileNo},
                      {"orderId", r.orderId}});
}

// The members of Withdraw without paymentType and orderId.
std::string ToJson(const WithdrawPaytm& r) {
  return WriteRecord({{"userId", r.userId}, {"withdrawAmount", r.withdrawAmount}, {"userMobileNo", r.userMobileNo}});
}

// Base64 text has no character that QuoteJson escapes, so the pictures pass through unchanged.
std::string ToJson(const AddKycData& r) {
  return WriteRecord({{"userId", r.userId},
                      {"mobile", r.mobile},
                      {"aadharUserName", r.aadharUserName},
                      {"panUserName", r.panUserName},
                      {"aadharNo", r.aadharNo},
                      {"panNo", r.panNo},
                      {"aadharFrontImg", r.aadharFrontImg},
                      {"aadharBackImg", r.aadharBackImg},
                      {"panImg", r.panImg},
                      {"accno", r.accno},
                      {"accHolderName", r.accHolderName},
                      {"ifsc", r.ifsc},
                      {"bankName", r.bankName},
                      {"bankCity", r.bankCity}});
}

std::string ToJson(const CoupanData& r) { return WriteRecord({{"userId", r.userId}, {"couponCode", r.couponCode}}); }

// The progress is itself JSON text and gets quoted once more: {"a":1} is sent as "{\"a\":1}", a
// string that the reader has to parse a second time.
std::string ToJson(const ProgressData& r) {
  return WriteRecord({{"userId", r.userId}, {"playerProgress", r.playerProgress}});
}

std::string ToJson(const UpdateSpinData& r) {
  return WriteRecord({{"userId", r.userId}, {"userName", r.userName}, {"coins", r.coins}});
}

// Again the four LoginData members first, followed by the amount as text.
std::string ToJson(const CoinDeductData& r) {
  return WriteRecord({{"email", r.email},
                      {"password", r.password},
                      {"LoginType", r.LoginType},
                      {"deviceId", r.deviceId},
                      {"amountToDeduct", r.amountToDeduct}});
}

}  // namespace ludo
