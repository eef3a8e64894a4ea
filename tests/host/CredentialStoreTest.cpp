/*
 * Checks that secrets written by one store object are read back by another through the same file,
 * that the file ends up with owner-only rights, and that broken contents count as no secrets and
 * can be replaced.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/CredentialStore.h"

namespace ludo {
namespace {

namespace fs = std::filesystem;

struct CredentialFile : ::testing::Test {
  // The process id keeps test processes running at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("ludo-cred-" + std::to_string(::getpid()));
  std::string path = (dir / "credentials.json").string();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  mode_t Mode() const {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
  }
};

TEST_F(CredentialFile, SecretsPersistInAFileOnlyTheOwnerCanRead) {
  const mode_t old = ::umask(0);  // even a permissive umask must not widen the file's rights
  {
    CredentialStore store(path);
    EXPECT_TRUE(store.Set("password", "s3cr\"et"));
  }
  ::umask(old);
  EXPECT_EQ(Mode(), 0600u);
  // A second object has nothing in memory, so the value, quote included, must come from the file.
  CredentialStore reopened(path);
  EXPECT_EQ(reopened.Get("password"), "s3cr\"et");
  EXPECT_TRUE(reopened.Delete("password"));
  EXPECT_EQ(CredentialStore(path).Get("password"), "");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(CredentialFile, AFileOthersCouldReadIsTightenedAndAnUnreadableOneIsIgnored) {
  { std::ofstream(path) << R"({"password":"abc"})"; }
  ::chmod(path.c_str(), 0644);
  CredentialStore store(path);
  EXPECT_EQ(store.Get("password"), "abc");
  // No Set has run on this store, so opening or reading alone narrows 0644 to 0600.
  EXPECT_EQ(Mode(), 0600u);

  { std::ofstream(path) << "{broken"; }
  CredentialStore broken(path);
  EXPECT_EQ(broken.Get("password"), "");
  EXPECT_TRUE(broken.Set("password", "new"));
  EXPECT_EQ(CredentialStore(path).Get("password"), "new");
}

}  // namespace
}  // namespace ludo
