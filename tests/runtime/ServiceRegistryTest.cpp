#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "runtime/ServiceRegistry.h"
#include "support/LogCapture.h"

namespace ludo {
namespace {

class Shell {
 public:
  virtual ~Shell() = default;
};
class MenuScreen : public Shell {};
class Table {};

// A part going away withdraws only its own contract: the part that took its place keeps it.
TEST(ServiceRegistry, AWithdrawLeavesASuccessorInPlace) {
  ServiceRegistry services;
  MenuScreen old;
  MenuScreen successor;
  services.Provide<Shell>(old);
  services.Provide<Shell>(successor);
  services.Withdraw<Shell>(old);
  EXPECT_EQ(services.Find<Shell>(), &successor);
  services.Withdraw<Shell>(successor);
  EXPECT_EQ(services.Find<Shell>(), nullptr);
}

// Code that reaches another part gets nullptr when that part is not there, and the log says so
// once per missing type rather than every frame.
TEST(ServiceRegistry, ALookupOfAMissingPartIsNullAndSaidOncePerType) {
  LogCapture log(spdlog::level::info);
  ServiceRegistry services;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(services.Lookup<Shell>(), nullptr);
    EXPECT_EQ(services.Lookup<Table>(), nullptr);
  }
  const std::vector<std::string> said = log.Take("in this world");
  ASSERT_EQ(said.size(), 2u) << log.Text();
  EXPECT_NE(said[0].find("Shell in this world"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("Table in this world"), std::string::npos) << said[1];
  MenuScreen menu;
  services.Provide<Shell>(menu);
  EXPECT_EQ(services.Lookup<Shell>(), &menu);
}

}  // namespace
}  // namespace ludo
