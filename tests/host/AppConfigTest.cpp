/*
 * Checks that settings are read by dotted path with a fallback in place of an error, that a setup
 * counts as local only if all its addresses do, and that device details and reachability come from
 * the running system.
 */
#include <gtest/gtest.h>

#include "host/AppConfig.h"
#include "host/DeviceInfo.h"
#include "host/NetworkReachability.h"

namespace ludo {
namespace {

TEST(AppConfig, ReadsDottedPathsWithFallbacksForMissingOrMistypedMembers) {
  const AppConfig config = AppConfig::FromText(R"({"urls": {"BASE_URL": "http://127.0.0.1:3001", "port": 3001},
                                                  "devserver": {"ports": {"mainApi": 3001}}})");
  EXPECT_EQ(config.GetString("urls.BASE_URL"), "http://127.0.0.1:3001");
  EXPECT_EQ(config.GetInt("devserver.ports.mainApi"), 3001);
  // The port is a number and is not turned into text, so the fallback comes back as it would for a
  // missing member; the next line shows the reverse.
  EXPECT_EQ(config.GetString("urls.port", "none"), "none");
  EXPECT_EQ(config.GetInt("urls.BASE_URL", -1), -1);
  EXPECT_EQ(config.GetString("urls.BASE_URL.deeper", "none"), "none");
  // A root that is not an object still loads, and lookups in it give the fallback.
  EXPECT_EQ(AppConfig::FromText("[1,2]").GetString("urls.BASE_URL", "empty"), "empty");
}

TEST(AppConfig, ServersAreLocalOnlyWhenEveryAddressIsThisMachine) {
  EXPECT_TRUE(AppConfig::Load(std::string(LUDO_SOURCE_DIR) + "/config/default.json").ServersAreLocal());
  // One address elsewhere is enough to make the whole setup not local.
  EXPECT_FALSE(AppConfig::FromText(R"({"urls": {"A": "http://127.0.0.1:1", "B": "https://game.example:443"}})")
                   .ServersAreLocal());
}

TEST(SystemDeviceInfo, IdIsAStableSaltedHashAndDetailsAreFilled) {
  const SystemDeviceInfo first("salt-a");
  const SystemDeviceInfo again("salt-a");
  const SystemDeviceInfo other("salt-b");
  EXPECT_EQ(first.Details().id.size(), 64u);
  EXPECT_EQ(first.Details().id, again.Details().id);
  EXPECT_NE(first.Details().id, other.Details().id);
  EXPECT_FALSE(first.Details().operatingSystem.empty());
  EXPECT_GT(first.Details().ramMegabytes, 0);
}

TEST(SystemNetworkReachability, TheLoopbackInterfaceCountsWhenEveryServerIsLocal) {
  // Every machine, a CI sandbox without a network included, has its loopback interface up.
  EXPECT_TRUE(SystemNetworkReachability(true).IsReachable());
}

}  // namespace
}  // namespace ludo
