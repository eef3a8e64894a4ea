/*
 * Checks how PlayerPrefsData turns stored JSON text into records and back. Saves go through the
 * same object that reads, or raw text is planted with SaveData so that partial, old or broken
 * input can be tried. A read returns a record together with an Ok flag and an error text. Absent
 * members keep their defaults, while a broken user, progress or match record fails as a whole.
 * Passwords take a separate path through CredentialStore, and saving and reading a user must split
 * and rejoin the two.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/CredentialStore.h"
#include "host/KeyValueStore.h"
#include "state/PlayerPrefsData.h"

namespace ludo {
namespace {

// The order of the members matters: prefs is built from store and credentials, and C++ constructs
// members in declaration order, so both must stand above it. GoogleTest builds a new fixture for
// each test, so every test starts with its own three objects.
class PrefsFixture : public ::testing::Test {
 protected:
  KeyValueStore store{":memory:"};
  CredentialStore credentials{""};
  PlayerPrefsData prefs{store, credentials};
};

TEST_F(PrefsFixture, AnEmptyStoreGivesEveryDefaultAndWritesNothing) {
  const auto user = prefs.GetPlayerPersonalDetails();
  const auto progress = prefs.GetPlayerProgressData();
  const auto settings = prefs.GetSettingsData();
  const auto match = prefs.GetMatchDetails();
  // A record that was never stored is not an error. The reads must report Ok and hand out
  // defaults, which keeps "nothing saved yet" apart from "saved but unreadable".
  ASSERT_TRUE(user.Ok() && progress.Ok() && settings.Ok() && match.Ok());

  EXPECT_EQ(user.record.userId, "");
  EXPECT_EQ(user.record.userName, "Guest");
  // Balances are texts, and the default here is three zeros, unlike the single "0" of the match
  // amounts below. The comparison is on the text, so "0" would fail.
  EXPECT_EQ(user.record.coins, "000");
  EXPECT_EQ(user.record.mainWallet, "000");
  EXPECT_EQ(user.record.loginType, LoginType::phone);
  EXPECT_EQ(progress.record.profilePicture, "user");
  EXPECT_EQ(progress.record.winMatches, PlayerProgressData::Table{});
  EXPECT_TRUE(settings.record.isMusicOn);
  EXPECT_TRUE(settings.record.isSfxOn);
  EXPECT_FALSE(settings.record.vibration || settings.record.gameChat || settings.record.notification);
  EXPECT_EQ(match.record.gameMode, GameMode::OFFLINE);
  EXPECT_EQ(match.record.numberOfPlayers, 2);
  EXPECT_EQ(match.record.entryAmount, "0");

  // Runs after the four reads on purpose: a getter that saved its defaults back would leave a key
  // behind. AI_Data has no read in this test but must be absent too.
  for (PrefsKey key : {PrefsKey::AI_Data, PrefsKey::PlayerPersonalDetails, PrefsKey::PlayerProgressData,
                       PrefsKey::MatchDetails, PrefsKey::SettingsData})
    EXPECT_FALSE(prefs.HasKey(key)) << PrefsKeyName(key);
}

// One stored text and the four switches expected after reading it. The text may name just some of
// the members; the expected values then include the defaults of the others, which are true for
// music and sound effects and false for the rest.
struct SettingsCase {
  const char* name;
  const char* stored;
  bool music, sfx, vibration, chat;
};

class SettingsReading : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsReading, OverlaysOnlyTheStoredMembers) {
  const SettingsCase& c = GetParam();
  KeyValueStore store(":memory:");
  CredentialStore credentials("");
  PlayerPrefsData prefs(store, credentials);
  // SaveData stores the given text as it is, with no record in between, so a case can hold members
  // of the wrong type or leave members out.
  prefs.SaveData(PrefsKey::SettingsData, c.stored);
  const auto read = prefs.GetSettingsData();
  // A setting of the wrong type must not fail the read. This is looser than the user, progress and
  // match records, where a wrong type rejects everything.
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.record.isMusicOn, c.music);
  EXPECT_EQ(read.record.isSfxOn, c.sfx);
  EXPECT_EQ(read.record.vibration, c.vibration);
  EXPECT_EQ(read.record.gameChat, c.chat);
  EXPECT_FALSE(read.record.OnlineStatus);
}

// Take NumberIsNotTrue: vibration is 1, which is no JSON boolean, so it ends false; gameChat is a
// real true and is taken; music and effects are absent and stay true. Since vibration defaults to
// false, these cases cannot tell "read as false" from "ignored". The null case can tell for music
// and effects: both stay true. The lambda turns each case name into a test name, so names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReading,
    ::testing::Values(SettingsCase{"MusicOffOnly", R"({"isMusicOn":false})", false, true, false, false},
                      SettingsCase{"NumberIsNotTrue", R"({"vibration":1,"gameChat":true})", true, true, false, true},
                      SettingsCase{"TextIsNotTrue", R"({"vibration":"true"})", true, true, false, false},
                      SettingsCase{"NullKeepsDefault", R"({"isSfxOn":null,"isMusicOn":null})", true, true, false, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The key decides both where the text is stored and which getter the test calls, so a case for
// another record type also needs a branch in the switch below.
struct BrokenCase {
  const char* name;
  PrefsKey key;
  const char* stored;
};

class UnreadableRecords : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(UnreadableRecords, FailTheWholeReadAndGiveTheDefaults) {
  const BrokenCase& c = GetParam();
  KeyValueStore store(":memory:");
  CredentialStore credentials("");
  PlayerPrefsData prefs(store, credentials);
  prefs.SaveData(c.key, c.stored);
  switch (c.key) {
    case PrefsKey::PlayerPersonalDetails: {
      const auto r = prefs.GetPlayerPersonalDetails();
      EXPECT_FALSE(r.Ok());
      // UserNameObject and LoginTypeText carry a good userId "u1" next to the bad member.
      // Expecting an empty id shows that members read before the failure are thrown away too.
      EXPECT_EQ(r.record.userId, "");
      EXPECT_EQ(r.record.userName, "Guest");
      break;
    }
    case PrefsKey::PlayerProgressData: {
      const auto r = prefs.GetPlayerProgressData();
      EXPECT_FALSE(r.Ok());
      // For [1,"two"] the first element is a usable number, yet the table must come back all zero
      // rather than start with 1.
      EXPECT_EQ(r.record.winMatches, PlayerProgressData::Table{});
      break;
    }
    case PrefsKey::MatchDetails: {
      const auto r = prefs.GetMatchDetails();
      EXPECT_FALSE(r.Ok());
      EXPECT_EQ(r.record.gameMode, GameMode::OFFLINE);
      EXPECT_EQ(r.record.numberOfPlayers, 2);
      // ModeOutOfRange has the usable tableId "t" beside gameMode 7, so this line catches a record
      // that was filled halfway.
      EXPECT_EQ(r.record.tableId, "");
      break;
    }
    // Without this, a case with a key that has no branch would pass without checking anything.
    default: FAIL();
  }
}

// The cases cover text that is no JSON, a wrong outer type, a wrong member type and values out of
// range. 99999999999 is above 2147483647, the largest 32-bit int, so it must be refused rather
// than wrapped or cut. A player count of 1 is a proper number but still refused, and 1.5 must not
// be rounded to a colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableRecords,
    ::testing::Values(BrokenCase{"UserNotJson", PrefsKey::PlayerPersonalDetails, "{userId: 7"},
                      BrokenCase{"UserArray", PrefsKey::PlayerPersonalDetails, R"(["u1"])"},
                      BrokenCase{"UserNameObject", PrefsKey::PlayerPersonalDetails, R"({"userId":"u1","userName":{}})"},
                      BrokenCase{"LoginTypeText", PrefsKey::PlayerPersonalDetails, R"({"userId":"u1","loginType":"x"})"},
                      BrokenCase{"LoginTypeOutOfRange", PrefsKey::PlayerPersonalDetails, R"({"loginType":9})"},
                      BrokenCase{"TableElementText", PrefsKey::PlayerProgressData, R"({"winMatches":[1,"two"]})"},
                      BrokenCase{"TableNotArray", PrefsKey::PlayerProgressData, R"({"winMatches":5})"},
                      BrokenCase{"ModeOutOfRange", PrefsKey::MatchDetails, R"({"tableId":"t","gameMode":7})"},
                      BrokenCase{"PlayerCountHuge", PrefsKey::MatchDetails, R"({"numberOfPlayers":99999999999})"},
                      BrokenCase{"PlayerCountOne", PrefsKey::MatchDetails, R"({"numberOfPlayers":1})"},
                      BrokenCase{"ColourFraction", PrefsKey::MatchDetails, R"({"userChoosenColor":1.5})"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Saving and reading are deliberately not symmetric: the setup of the match returns, but amounts,
// room type, winners and players come back as defaults. Code that needs those after a reload
// cannot take them from this record.
TEST_F(PrefsFixture, AMatchRecordComesBackWithItsSetupButNotItsMoney) {
  MatchDetails match;
  match.gameMode = GameMode::ONLINE;
  match.userChoosenColor = BoardColors::GREEN;
  match.numberOfPlayers = 4;
  match.tableId = "table-9";
  match.roomId = "room-3";
  match.isQuickMode = true;
  // These values differ from the defaults, so the "0" and empty results checked below can only
  // mean that the read did not take them.
  match.entryAmount = "10.00";
  match.winnigAmount = "36.00";
  match.RoomType = "timer";
  match.winnersList = std::vector<std::string>{"u1"};
  match.playerDetails.push_back(PlayerDetails{"u1", "Asha"});
  ASSERT_TRUE(prefs.SaveMatchDetails(match));

  const auto read = prefs.GetMatchDetails();
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.record.gameMode, GameMode::ONLINE);
  EXPECT_EQ(read.record.userChoosenColor, BoardColors::GREEN);
  EXPECT_EQ(read.record.numberOfPlayers, 4);
  EXPECT_EQ(read.record.tableId, "table-9");
  EXPECT_EQ(read.record.roomId, "room-3");
  EXPECT_TRUE(read.record.isQuickMode);
  EXPECT_EQ(read.record.entryAmount, "0");
  EXPECT_EQ(read.record.winnigAmount, "0");
  EXPECT_EQ(read.record.RoomType, "");
  EXPECT_FALSE(read.record.winnersList.has_value());
  EXPECT_TRUE(read.record.playerDetails.empty());
}

// Pins the exact text, so renaming, reordering or dropping a member fails here. Enums are written
// as numbers, an unset winnersList as null, and the members left out of the PlayerDetails
// initialiser with their defaults.
TEST_F(PrefsFixture, TheMatchRecordIsWrittenWithEveryFieldInOrder) {
  MatchDetails match;
  match.playerDetails.push_back(PlayerDetails{"-99", "CPU_1"});
  EXPECT_EQ(PlayerPrefsData::ToJsonText(match),
            R"({"roomId":"","tableId":"","playerDetails":[{"userId":"-99","userName":"CPU_1","boardColor":0,)"
            R"("isPlayerLeft":false,"playerLife":0,"profileUrl":"","isOneKill":false,"Score":""}],)"
            R"("userChoosenColor":0,"numberOfPlayers":2,"entryAmount":"0","winnigAmount":"0","winnersList":null,)"
            R"("isQuickMode":false,"isRoomCreator":false,"gameMode":0,"remainingTime":"",)"
            R"("currentTournamentRound":0,"RoomTime":"","RoomType":""})");
}

// The stored array is flat with four counters to a row, so cell [row][column] is element row * 4 +
// column. Five rows give 20 elements.
TEST_F(PrefsFixture, StatisticsAreReadRowByRowFromTheFlatTable) {
  // This overload parses the text it is given instead of the stored one. ONLINE with QuickWin is
  // element 5, [2][0] is 2 * 4 + 0 = 8, and [4][3] is 4 * 4 + 3 = 19, written here as the text
  // "19" and still read as a number.
  const auto read = prefs.GetPlayerProgressData(
      R"({"profilePicture":null,"socialId":"fb1","winMatches":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,"19"]})");
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.record.profilePicture, "user");
  EXPECT_EQ(read.record.socialId, "fb1");
  EXPECT_EQ(read.record.Counter(GameMode::ONLINE, MatchCounters::QuickWin), 5);
  EXPECT_EQ(read.record.winMatches[4][3], 19);
  EXPECT_EQ(read.record.winMatches[2][0], 8);

  // This array has 22 elements. The empty text is element 7, or [1][3], and the null is element 8,
  // or [2][0]; both leave 0 without shifting what follows. Element 19 is 89, so 88 and 87 are left
  // over.
  const auto shorter = prefs.GetPlayerProgressData(R"({"winMatches":[3,4,5,6,7,8,9,"",null,99,98,97,96,95,94,93,92,91,90,89,88,87]})");
  ASSERT_TRUE(shorter.Ok()) << shorter.error;
  EXPECT_EQ(shorter.record.winMatches[1][3], 0);  // the empty text keeps the default
  EXPECT_EQ(shorter.record.winMatches[2][0], 0);
  EXPECT_EQ(shorter.record.winMatches[4][3], 89);  // elements past the table are ignored

  // A short array is no error: elements 0 to 2 fill the start of the first row and the remaining
  // cells stay 0.
  const auto partial = prefs.GetPlayerProgressData(R"({"winMatches":[1,2,3]})");
  ASSERT_TRUE(partial.Ok());
  EXPECT_EQ(partial.record.winMatches[0][2], 3);
  EXPECT_EQ(partial.record.winMatches[0][3], 0);

  EXPECT_EQ(PlayerPrefsData::ToJsonText(PlayerProgressData{}),
            R"({"profilePicture":"user","socialId":"","winMatches":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
}

TEST_F(PrefsFixture, ThePasswordNeverReachesThePreferenceText) {
  PlayerPersonalDetails user;
  user.userId = "42";
  user.mobileNo = "9876543210";
  user.password = "s3cret-pass";
  user.loginType = LoginType::google;
  user.isKycApproved = true;
  ASSERT_TRUE(prefs.SavePlayerPersonalDetails(user));

  const std::string text = prefs.GetString(PrefsKey::PlayerPersonalDetails);
  EXPECT_EQ(text.find("s3cret-pass"), std::string::npos);
  // The password member is still written, but empty, so the text keeps its full set of members
  // while the value lives in the credential store.
  EXPECT_NE(text.find(R"("password":"")"), std::string::npos);
  EXPECT_EQ(credentials.Get(PlayerPrefsData::PASSWORD_CREDENTIAL), "s3cret-pass");

  // The read has to join both sources again: the password from the credential store and the other
  // members from the text.
  const auto read = prefs.GetPlayerPersonalDetails();
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.record.password, "s3cret-pass");
  EXPECT_EQ(read.record.userId, "42");
  EXPECT_EQ(read.record.loginType, LoginType::google);
  EXPECT_TRUE(read.record.isKycApproved);

  // Logging out saves an empty password, which must not leave the old one behind.
  user.password.clear();
  ASSERT_TRUE(prefs.SavePlayerPersonalDetails(user));
  EXPECT_EQ(credentials.Get(PlayerPrefsData::PASSWORD_CREDENTIAL), "");
  EXPECT_EQ(prefs.GetPlayerPersonalDetails().record.password, "");
}

// Covers texts that still hold a password. Reading falls back to it while the credential store has
// none, and the next save moves it across, so a plain read does not yet clear it from the text.
TEST_F(PrefsFixture, APasswordLeftInAnOldTextMovesAtTheNextSave) {
  prefs.SaveData(PrefsKey::PlayerPersonalDetails, R"({"userId":"7","password":"old-pass","totalWin":12,"imageUrl":"x"})");
  auto read = prefs.GetPlayerPersonalDetails();
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.record.password, "old-pass");
  // totalWin is 12 and imageUrl is "x" in the stored text, yet both come back as defaults: the
  // read does not take these two members from storage.
  EXPECT_EQ(read.record.totalWin, 0);
  EXPECT_EQ(read.record.imageUrl, "");

  ASSERT_TRUE(prefs.SavePlayerPersonalDetails(read.record));
  EXPECT_EQ(prefs.GetString(PrefsKey::PlayerPersonalDetails).find("old-pass"), std::string::npos);
  EXPECT_EQ(credentials.Get(PlayerPrefsData::PASSWORD_CREDENTIAL), "old-pass");
  EXPECT_EQ(prefs.GetPlayerPersonalDetails().record.password, "old-pass");
}

// A number may arrive as text and a text as a number: "3" becomes 3 and 55 becomes "55". An empty
// text for an enum keeps the default, whereas a text such as "x" fails the read, as LoginTypeText
// shows.
TEST_F(PrefsFixture, NumbersAndTextsAreAcceptedWhereTheStoreWroteEither) {
  prefs.SaveData(PrefsKey::MatchDetails, R"({"numberOfPlayers":"3","gameMode":"","tableId":55})");
  const auto read = prefs.GetMatchDetails();
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.record.numberOfPlayers, 3);
  EXPECT_EQ(read.record.gameMode, GameMode::OFFLINE);
  EXPECT_EQ(read.record.tableId, "55");
}

}  // namespace
}  // namespace ludo
