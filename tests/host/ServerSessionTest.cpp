#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/AppConfig.h"
#include "host/CredentialStore.h"
#include "host/FakeHttpClient.h"
#include "host/ServerSession.h"
#include "runtime/Clock.h"

namespace ludo {
namespace {

constexpr const char* TOKEN = "Zx9_Qm3-ab12CD34ef56GH78ij90KL12mn34OP56qr7";

// The servers at addresses of their own, and web pages and pictures on other hosts.
AppConfig Servers() {
  return AppConfig::FromText(R"({"urls":{
    "BASE_URL":"https://api.ludo.example","BASE_URL1":"https://api.ludo.example/",
    "SOCKET_BASE_URL":"http://127.0.0.1:3002","TOURNAMENT_BASE_URL":"http://127.0.0.1:3003",
    "AUXILIARY_BASE_URL":"https://aux.ludo.example:8443","PAYMENT_HOST_URL":"https://pay.ludo.example",
    "PAYMENT_BASE_URL":"https://pay.ludo.example/PhpApis/index.php",
    "BASE_URL_img":"https://img.cdn.example/avatars/","FACEBOOK_PICTURE_URL":"https://graph.facebook.com/",
    "GAME_PORTAL_URL":"https://www.ludo.example/"}})");
}

std::string Answer(const std::string& member) {
  return R"({"status":1,"message":"Login successfully",)" + member + "}";
}

class ServerSessionTest : public ::testing::Test {
 protected:
  CredentialStore credentials{""};
  AppConfig config = Servers();
  ServerSession session{credentials, config};
};

TEST_F(ServerSessionTest, KeepsOnlyATokenOfAUsableFormThatAnAnswerIssues) {
  struct Case {
    const char* name;
    std::string answer;
    std::string kept;
  };
  const std::string other = std::string(TOKEN).replace(0, 2, "Yy");
  const std::vector<Case> cases = {
      {"no token in the answer", Answer(R"("result":{})"), ""},
      {"an answer that is not JSON", "sessionToken: " + std::string(TOKEN), ""},
      {"a token that is no string", Answer(R"("sessionToken":12345678901234567890)"), ""},
      {"a token too short to be one", Answer(R"("sessionToken":"abc")"), ""},
      {"a token that would end its header line", Answer(R"("sessionToken":"abcdefghijklmnop\r\nX-Evil: 1")"), ""},
      {"a token with a blank", Answer(R"("sessionToken":"abcdefgh ijklmnop")"), ""},
      {"a token only inside the result", Answer(R"("result":{"sessionToken":")" + std::string(TOKEN) + R"("})"), ""},
      {"the issued token", Answer(R"("sessionToken":")" + std::string(TOKEN) + R"(")"), TOKEN},
      {"a later answer without one keeps it", Answer(R"("result":{})"), TOKEN},
      {"a new sign-in replaces it", Answer(R"("sessionToken":")" + other + R"(")"), other},
  };
  for (const Case& c : cases) {
    session.KeepFrom(c.answer, session.Generation());
    EXPECT_EQ(credentials.Get(ServerSession::CREDENTIAL), c.kept) << c.name;
  }
}

TEST_F(ServerSessionTest, TheHeaderGoesToTheAppsServersOnly) {
  EXPECT_TRUE(session.HeadersFor("https://api.ludo.example/login").empty()) << "no session, no header";
  EXPECT_EQ(session.SocketAuth(), "");
  session.KeepFrom(Answer(R"("sessionToken":")" + std::string(TOKEN) + R"(")"), session.Generation());
  const HttpHeaders bearer{{"Authorization", "Bearer " + std::string(TOKEN)}};
  struct Case {
    const char* url;
    bool carries;
  };
  const std::vector<Case> cases = {
      {"https://api.ludo.example/getplayerProgress", true},
      {"HTTPS://API.ludo.example:443/transition", true},
      {"http://127.0.0.1:3002/getRoomDetails", true},
      {"http://127.0.0.1:3003/getTournaments", true},
      {"https://aux.ludo.example:8443/qx/PhpApis/index.php/Kyc/getKyc", true},
      {"https://pay.ludo.example/PhpApis/index.php/Withdraw/addWithdrawAmount", true},
      {"http://api.ludo.example/login", false},
      {"https://aux.ludo.example/qx/PhpApis/index.php/Kyc/getKyc", false},
      {"http://127.0.0.1:3001/login", false},
      {"https://img.cdn.example/avatars/profile_photo_1.png", false},
      {"https://graph.facebook.com/123/picture?type=large", false},
      {"https://www.ludo.example/termsandconditions", false},
      {"https://api.ludo.example@evil.example/login", false},
      {"https://api.ludo.example.evil.example/login", false},
      {"api.ludo.example/login", false},
  };
  for (const Case& c : cases) EXPECT_EQ(session.HeadersFor(c.url), c.carries ? bearer : HttpHeaders{}) << c.url;
  EXPECT_EQ(session.SocketAuth(), R"({"token":")" + std::string(TOKEN) + R"("})");
}

TEST_F(ServerSessionTest, EndingSignsOutOnTheServerAndVoidsTheAnswersOfEarlierRequests) {
  ManualClock clock;
  FakeHttpClient http(clock);
  session.End(http);
  EXPECT_TRUE(http.Requests().empty()) << "nothing to end";

  const std::string issued = Answer(R"("sessionToken":")" + std::string(TOKEN) + R"(")");
  session.KeepFrom(issued, session.Generation());
  const std::uint64_t before = session.Generation();
  session.End(http);
  ASSERT_EQ(http.Requests().size(), 1u);
  const FakeHttpRequest& logout = http.Requests()[0];
  EXPECT_EQ(logout.url, "https://api.ludo.example/logout");
  EXPECT_EQ(logout.body, "{}");
  const HttpHeaders sent{{"Authorization", "Bearer " + std::string(TOKEN)}, {"Content-Type", "application/json"}};
  EXPECT_EQ(logout.headers, sent);
  EXPECT_FALSE(session.Active());
  EXPECT_TRUE(session.HeadersFor("https://api.ludo.example/login").empty());

  // The answer of a sign-in sent before the sign-out arrives after it.
  session.KeepFrom(issued, before);
  EXPECT_FALSE(session.Active());
  session.KeepFrom(issued, session.Generation());
  EXPECT_TRUE(session.Active());
}

TEST(ServerSessionStoreTest, TheTokenLivesInTheOwnerOnlyCredentialFileAcrossStarts) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ludo-session-" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(file);
  const AppConfig config = Servers();
  {
    CredentialStore credentials(file.string());
    ServerSession(credentials, config).KeepFrom(Answer(R"("sessionToken":")" + std::string(TOKEN) + R"(")"), 0);
  }
  EXPECT_EQ(std::filesystem::status(file).permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  CredentialStore reloaded(file.string());
  EXPECT_EQ(ServerSession(reloaded, config).SocketAuth(), R"({"token":")" + std::string(TOKEN) + R"("})");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace ludo
