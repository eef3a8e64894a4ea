/*
 * Turns the shared records into JSON texts for the key-value store and back again. A save goes
 * through ToJsonText and SaveData; a load goes through GetString and ReadRecord, which parses the
 * text and runs a list of member reads over fresh defaults. The account password takes a second
 * path: saving sends it to the credential store and leaves an empty member in the text, and
 * loading fetches it from there when the text has none. The member names in a read list must match
 * those in the ToJsonText of the same record, since nothing else ties the two together.
 */
#include "state/PlayerPrefsData.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "host/CredentialStore.h"
#include "host/KeyValueStore.h"
#include "net/DataRules.h"
#include "runtime/ServiceRegistry.h"
#include "state/JsonMemberReader.h"

namespace ludo {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Parses a stored text (or the server's copy of the statistics) into an object by the readers'
// rules, or says why it is not one.
bool ParseObject(std::string_view text, json& out, std::string& error) {
  out = DataRules::Parse(text);
  // An array, a number or a lone string is refused here too, because the overlays look members up
  // by name.
  if (!out.is_object()) {
    error = "stored text is not a JSON object";
    return false;
  }
  return true;
}

// An empty text counts as success and gives plain defaults with Ok() true. An error is set only
// when there is a text and it cannot be used.
template <typename T, typename Overlay>
PrefsResult<T> ReadRecord(std::string_view text, Overlay overlay) {
  PrefsResult<T> result;
  if (text.empty()) return result;
  json object;
  if (!ParseObject(text, object, result.error)) return result;
  T record;
  // The reader is built on the address of object, so object has to stay alive until the overlay is
  // done.
  JsonMemberReader reader(object);
  overlay(reader, record);
  // The record is handed over only when no member failed. If nine reads work and the tenth does
  // not, the caller gets the defaults and the error, never a half-filled record.
  if (!reader.Error().empty()) {
    result.error = reader.Error();
    return result;
  }
  result.record = std::move(record);
  return result;
}

}  // namespace

// Both stores are kept as references, so they must outlive this object.
PlayerPrefsData::PlayerPrefsData(const ServiceRegistry& services)
    : PlayerPrefsData(services.Get<KeyValueStore>(), services.Get<CredentialStore>()) {}

std::string PlayerPrefsData::GetString(PrefsKey prefsKey, std::string_view deraultValue) const {
  return store.GetString(PrefsKeyName(prefsKey), deraultValue);
}

bool PlayerPrefsData::SaveData(PrefsKey prefsKey, std::string_view data) {
  return store.SetString(PrefsKeyName(prefsKey), data);
}

bool PlayerPrefsData::SaveData(PrefsKey prefsKey, int data) { return store.SetInt(PrefsKeyName(prefsKey), data); }

int PlayerPrefsData::GetInt(PrefsKey prefsKey, int deraultValue) const {
  return store.GetInt(PrefsKeyName(prefsKey), deraultValue);
}

bool PlayerPrefsData::HasKey(PrefsKey prefsKey) const { return store.HasKey(PrefsKeyName(prefsKey)); }

// A record that was never saved reads as Ok, so the password lookup runs for it too and can fill
// in an otherwise default record. After a failed read the credential store is not asked.
PrefsResult<PlayerPersonalDetails> PlayerPrefsData::GetPlayerPersonalDetails() const {
  auto result = ReadRecord<PlayerPersonalDetails>(GetString(PrefsKey::PlayerPersonalDetails),
                                                  [](JsonMemberReader& r, PlayerPersonalDetails& d) {
    // A load gives back only the members named in this list; totalWin, totalLoss and imageUrl are
    // in the stored text but come back as their defaults.
    r.ReadString("userId", d.userId);
    r.ReadString("userName", d.userName);
    r.ReadString("emailId", d.emailId);
    r.ReadString("mobileNo", d.mobileNo);
    r.ReadString("password", d.password);
    r.ReadString("referralCode", d.referralCode);
    r.ReadString("socialId", d.socialId);
    r.ReadString("coins", d.coins);
    r.ReadString("bonus", d.bonus);
    r.ReadString("winWallet", d.winWallet);
    r.ReadString("mainWallet", d.mainWallet);
    r.ReadBool("isKycApproved", d.isKycApproved);
    r.ReadBool("isMobileVerified", d.isMobileVerified);
    // A stored number outside these two ends fails the whole record, so a login type added beyond
    // them needs the bounds moved as well.
    r.ReadEnum("loginType", d.loginType, LoginType::phone, LoginType::google);
  });
  // A password still in the preference text (written before it moved) wins until the next save
  // moves it; otherwise it comes from the credential store.
  if (result.Ok() && result.record.password.empty()) {
    result.record.password = credentials.Get(PASSWORD_CREDENTIAL);
  }
  return result;
}

PrefsResult<PlayerProgressData> PlayerPrefsData::GetPlayerProgressData(std::string_view jsonData) const {
  const std::string stored = jsonData.empty() ? GetString(PrefsKey::PlayerProgressData) : std::string(jsonData);
  return ReadRecord<PlayerProgressData>(stored, [](JsonMemberReader& r, PlayerProgressData& d) {
    r.ReadString("profilePicture", d.profilePicture);
    r.ReadString("socialId", d.socialId);
    const DataView table = r.Member("winMatches");
    if (!table.Present()) return;
    if (!table.IsArray()) {
      r.Fail("member 'winMatches' is not an array");
      return;
    }
    // The table is stored as one flat array, row after row. A shorter array leaves the remaining
    // cells at their defaults, and elements past the last cell are ignored.
    const std::size_t cells = PlayerProgressData::ROWS * PlayerProgressData::COLUMNS;
    for (std::size_t k = 0; k < table.Size() && k < cells; ++k) {
      // Division picks the row and the remainder the column: if COLUMNS is 4, element 6 lands in
      // row 1, column 2. Changing COLUMNS would move the cells of texts already saved.
      int& cell = d.winMatches[k / PlayerProgressData::COLUMNS][k % PlayerProgressData::COLUMNS];
      // A null or empty-text element passes and keeps the default of its cell; one that is not an
      // integer fails the whole record, not just the cell.
      if (!JsonMemberReader::ParseInt(table.At(k), cell)) {
        r.Fail("element " + std::to_string(k) + " of 'winMatches' is not an integer");
        return;
      }
    }
  });
}

PrefsResult<SettingsData> PlayerPrefsData::GetSettingsData() const {
  return ReadRecord<SettingsData>(GetString(PrefsKey::SettingsData), [](JsonMemberReader& r, SettingsData& d) {
    r.ReadBool("isMusicOn", d.isMusicOn);
    r.ReadBool("isSfxOn", d.isSfxOn);
    r.ReadBool("notification", d.notification);
    r.ReadBool("vibration", d.vibration);
    r.ReadBool("gameChat", d.gameChat);
    r.ReadBool("FriendsNotification", d.FriendsNotification);
    r.ReadBool("BuddyRequest", d.BuddyRequest);
    r.ReadBool("OnlineStatus", d.OnlineStatus);
  });
}

PrefsResult<MatchDetails> PlayerPrefsData::GetMatchDetails() const {
  return ReadRecord<MatchDetails>(GetString(PrefsKey::MatchDetails), [](JsonMemberReader& r, MatchDetails& d) {
    r.ReadString("roomId", d.roomId);
    r.ReadString("tableId", d.tableId);
    // A match has two to four seats; any other count is a damaged record, not a match to set up.
    r.ReadInt("numberOfPlayers", d.numberOfPlayers, 2, 4);
    r.ReadBool("isQuickMode", d.isQuickMode);
    r.ReadBool("isRoomCreator", d.isRoomCreator);
    r.ReadEnum("gameMode", d.gameMode, GameMode::OFFLINE, GameMode::TOURNAMENT);
    r.ReadEnum("userChoosenColor", d.userChoosenColor, BoardColors::BLUE, BoardColors::RED);
  });
}

bool PlayerPrefsData::SavePlayerPersonalDetails(const PlayerPersonalDetails& details) {
  // An empty password deletes the stored credential, so a caller that changes another field must
  // pass a record that still carries its password.
  const bool secretSaved = details.password.empty() ? credentials.Delete(PASSWORD_CREDENTIAL)
                                                    : credentials.Set(PASSWORD_CREDENTIAL, details.password);
  if (!secretSaved) spdlog::error("the account password could not be kept in the credential store");
  // SaveData stands first in the condition, so the record text is written whatever the credential
  // step gave, and true means that both stores took their part.
  return SaveData(PrefsKey::PlayerPersonalDetails, ToJsonText(details)) && secretSaved;
}

bool PlayerPrefsData::SavePlayerProgressData(const PlayerProgressData& data) {
  return SaveData(PrefsKey::PlayerProgressData, ToJsonText(data));
}

bool PlayerPrefsData::SaveSettingsData(const SettingsData& data) {
  return SaveData(PrefsKey::SettingsData, ToJsonText(data));
}

bool PlayerPrefsData::SaveMatchDetails(const MatchDetails& details) {
  return SaveData(PrefsKey::MatchDetails, ToJsonText(details));
}

std::string PlayerPrefsData::ToJsonText(const PlayerPersonalDetails& d) {
  ordered_json j;
  j["userId"] = d.userId;
  j["userName"] = d.userName;
  j["emailId"] = d.emailId;
  j["mobileNo"] = d.mobileNo;
  // The empty text is what makes the next load turn to the credential store, so the real value
  // must not be written here.
  j["password"] = "";
  j["referralCode"] = d.referralCode;
  j["socialId"] = d.socialId;
  j["coins"] = d.coins;
  j["bonus"] = d.bonus;
  j["winWallet"] = d.winWallet;
  j["mainWallet"] = d.mainWallet;
  // Enumerations are stored by number, so renumbering the enumerators would change the meaning of
  // texts already saved.
  j["loginType"] = static_cast<int>(d.loginType);
  j["isKycApproved"] = d.isKycApproved;
  j["isMobileVerified"] = d.isMobileVerified;
  j["totalWin"] = d.totalWin;
  j["totalLoss"] = d.totalLoss;
  j["imageUrl"] = d.imageUrl;
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw and the save would be lost.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PlayerPrefsData::ToJsonText(const PlayerProgressData& d) {
  ordered_json j;
  j["profilePicture"] = d.profilePicture;
  j["socialId"] = d.socialId;
  // Row-by-row order is what GetPlayerProgressData relies on to find each cell again.
  ordered_json flat = ordered_json::array();
  for (const auto& row : d.winMatches)
    for (int cell : row) flat.push_back(cell);
  j["winMatches"] = std::move(flat);
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PlayerPrefsData::ToJsonText(const SettingsData& d) {
  ordered_json j;
  j["isMusicOn"] = d.isMusicOn;
  j["isSfxOn"] = d.isSfxOn;
  j["notification"] = d.notification;
  j["vibration"] = d.vibration;
  j["gameChat"] = d.gameChat;
  j["FriendsNotification"] = d.FriendsNotification;
  j["BuddyRequest"] = d.BuddyRequest;
  j["OnlineStatus"] = d.OnlineStatus;
  // Every value here is a boolean, so there is no text whose encoding could make dump throw.
  return j.dump();
}

std::string PlayerPrefsData::ToJsonText(const MatchDetails& d) {
  ordered_json j;
  j["roomId"] = d.roomId;
  j["tableId"] = d.tableId;
  ordered_json players = ordered_json::array();
  for (const PlayerDetails& p : d.playerDetails) {
    ordered_json player;
    player["userId"] = p.userId;
    player["userName"] = p.userName;
    player["boardColor"] = static_cast<int>(p.boardColor);
    player["isPlayerLeft"] = p.isPlayerLeft;
    player["playerLife"] = p.playerLife;
    player["profileUrl"] = p.profileUrl;
    player["isOneKill"] = p.isOneKill;
    player["Score"] = p.Score;
    players.push_back(std::move(player));
  }
  j["playerDetails"] = std::move(players);
  j["userChoosenColor"] = static_cast<int>(d.userChoosenColor);
  j["numberOfPlayers"] = d.numberOfPlayers;
  j["entryAmount"] = d.entryAmount;
  j["winnigAmount"] = d.winnigAmount;
  // A list that is not set is written as null, so the member is present in either case.
  j["winnersList"] = d.winnersList ? ordered_json(*d.winnersList) : ordered_json(nullptr);
  j["isQuickMode"] = d.isQuickMode;
  j["isRoomCreator"] = d.isRoomCreator;
  j["gameMode"] = static_cast<int>(d.gameMode);
  j["remainingTime"] = d.remainingTime;
  j["currentTournamentRound"] = d.currentTournamentRound;
  j["RoomTime"] = d.RoomTime;
  j["RoomType"] = d.RoomType;
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace ludo
