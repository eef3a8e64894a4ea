#pragma once

#include <string>
#include <string_view>

#include "contracts/MatchDetails.h"
#include "contracts/PlayerPersonalDetails.h"
#include "contracts/PlayerProgressData.h"
#include "contracts/SettingsData.h"
#include "state/PrefsKey.h"
#include "state/PrefsResult.h"

namespace ludo {

class CredentialStore;
class KeyValueStore;
class ServiceRegistry;

// How the shared records are keyed and written in the preference store: one JSON text per record
// under its key, read back member by member over the record's defaults. The account password
// never goes into the preference text; it lives in the credential store.
class PlayerPrefsData {
 public:
  static constexpr std::string_view PASSWORD_CREDENTIAL = "password";

  PlayerPrefsData(KeyValueStore& keyValueStore, CredentialStore& credentialStore)
      : store(keyValueStore), credentials(credentialStore) {}
  explicit PlayerPrefsData(const ServiceRegistry& services);

  [[nodiscard]] std::string GetString(PrefsKey prefsKey, std::string_view deraultValue = "") const;
  bool SaveData(PrefsKey prefsKey, std::string_view data);
  bool SaveData(PrefsKey prefsKey, int data);
  [[nodiscard]] int GetInt(PrefsKey prefsKey, int deraultValue = 0) const;
  [[nodiscard]] bool HasKey(PrefsKey prefsKey) const;

  [[nodiscard]] PrefsResult<PlayerPersonalDetails> GetPlayerPersonalDetails() const;
  // Parses `jsonData`, or the stored statistics when it is empty; also reads the server's copies.
  [[nodiscard]] PrefsResult<PlayerProgressData> GetPlayerProgressData(std::string_view jsonData = "") const;
  [[nodiscard]] PrefsResult<SettingsData> GetSettingsData() const;
  [[nodiscard]] PrefsResult<MatchDetails> GetMatchDetails() const;

  // Each writes the whole record under its key; the personal details move the password to the
  // credential store first, so a crash between the two writes never loses it.
  bool SavePlayerPersonalDetails(const PlayerPersonalDetails& details);
  bool SavePlayerProgressData(const PlayerProgressData& data);
  bool SaveSettingsData(const SettingsData& data);
  bool SaveMatchDetails(const MatchDetails& details);

  // The stored texts, compact, one member per field in field order.
  [[nodiscard]] static std::string ToJsonText(const PlayerPersonalDetails& details);
  [[nodiscard]] static std::string ToJsonText(const PlayerProgressData& data);
  [[nodiscard]] static std::string ToJsonText(const SettingsData& data);
  [[nodiscard]] static std::string ToJsonText(const MatchDetails& details);

 private:
  KeyValueStore& store;
  CredentialStore& credentials;
};

}  // namespace ludo
