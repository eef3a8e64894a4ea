#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/KeyValueStore.h"

namespace ludo {
namespace {

namespace fs = std::filesystem;

struct StoreFile : ::testing::Test {
  fs::path dir;
  std::string path;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ludo-kv-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StoreFile, StringsAndIntegersAreKeptApartByType) {
  KeyValueStore store(path);
  EXPECT_TRUE(store.SetString("PlayerPersonalDetails", R"({"userName":"Asha"})"));
  EXPECT_TRUE(store.SetInt("tokennumber", 2));
  EXPECT_EQ(store.GetString("PlayerPersonalDetails"), R"({"userName":"Asha"})");
  EXPECT_EQ(store.GetInt("tokennumber"), 2);
  EXPECT_EQ(store.GetInt("PlayerPersonalDetails", -1), -1) << "a string reads as the integer fallback";
  EXPECT_EQ(store.GetString("tokennumber", "none"), "none");
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_TRUE(store.HasKey("tokennumber"));
  EXPECT_TRUE(store.SetString("tokennumber", "now text"));
  EXPECT_EQ(store.GetString("tokennumber"), "now text") << "a save replaces value and type";
  EXPECT_TRUE(store.DeleteKey("tokennumber"));
  EXPECT_FALSE(store.HasKey("tokennumber"));
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("PlayerPersonalDetails"));
}

TEST_F(StoreFile, KeysAndValuesAreDataNeverSql) {
  KeyValueStore store(path);
  const std::string key = "x'); DROP TABLE prefs; --";
  const std::string value = std::string("with\0nul and 'quotes' \xe2\x82\xb9", 23);
  EXPECT_TRUE(store.SetString(key, value));
  EXPECT_EQ(store.GetString(key), value);
  EXPECT_TRUE(store.SetString("other", "still here"));
  EXPECT_EQ(store.GetString("other"), "still here");
}

TEST_F(StoreFile, ASaveThatReturnedSurvivesAKillOfTheProcess) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    KeyValueStore store(path);
    const bool saved = store.SetString("MatchDetails", R"({"roomId":"42"})") && store.SetInt("firsttime4", 1);
    const char signal = saved ? '1' : '0';
    // The parent kills this process the moment it reads the byte; nothing after it may matter.
    (void)!::write(ready[1], &signal, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char saved = 0;
  ASSERT_EQ(::read(ready[0], &saved, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ASSERT_EQ(saved, '1');
  ASSERT_TRUE(WIFSIGNALED(status));

  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetString("MatchDetails"), R"({"roomId":"42"})");
  EXPECT_EQ(reopened.GetInt("firsttime4"), 1);
}

TEST_F(StoreFile, ACorruptFileIsMovedAsideKeptAndReplacedByAnEmptyStore) {
  {
    std::ofstream garbage(path, std::ios::binary);
    garbage << "this is not a database, just bytes that a crash or a disk fault left behind";
    for (int i = 0; i < 5000; ++i) garbage << static_cast<char>(i * 7);
  }
  const auto originalSize = fs::file_size(path);
  KeyValueStore store(path);
  ASSERT_FALSE(store.MovedAsidePath().empty());
  EXPECT_TRUE(fs::exists(store.MovedAsidePath()));
  EXPECT_EQ(fs::file_size(store.MovedAsidePath()), originalSize) << "the damaged file is kept whole";
  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_TRUE(store.SetString("SettingsData", "{}"));
  EXPECT_EQ(store.GetString("SettingsData"), "{}");
  EXPECT_EQ(store.Path(), path) << "the fresh store lives where the old one was";
}

TEST(KeyValueStore, AnUnusableLocationFallsBackToMemory) {
  KeyValueStore store("/proc/definitely/not/writable/prefs.db");
  EXPECT_TRUE(store.SetInt("k", 5));
  EXPECT_EQ(store.GetInt("k"), 5);
}

}  // namespace
}  // namespace ludo
