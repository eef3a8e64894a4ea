/*
 * Checks how a libcurl opened at run time is shared and how its absence reaches the callers of the
 * HTTP client. One test opens the default library twice and expects the same object. The other
 * gives the client a library file that cannot serve, starts requests of five kinds, and expects
 * the failures to arrive through the callbacks in Poll, with the library's own error text inside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CurlHttpClient.h"
#include "host/CurlLibrary.h"

namespace ludo {
namespace {

struct UnusableLibrary {
  std::string file;
  std::string reason;  // part of the error every request must report
};

const std::vector<UnusableLibrary> UNUSABLE = {
    {"libludo-no-such-curl.so.4", "libludo-no-such-curl.so.4 could not be loaded"},
    // Opens fine but is not libcurl: refused as a whole, naming the first function it lacks.
    {"libm.so.6", "libm.so.6 is not a usable libcurl: symbol curl_global_init missing"},
};

TEST(CurlLibraryTest, TheInstalledLibraryOpensOnceForTheProcess) {
  const CurlLibrary& first = CurlLibrary::Open(CurlHttpClient::DEFAULT_LIBRARY_FILE);
  ASSERT_TRUE(first.Ok()) << first.Error();
  // Comparing addresses shows that the second call returns the same object and not an equal copy.
  EXPECT_EQ(&first, &CurlLibrary::Open(CurlHttpClient::DEFAULT_LIBRARY_FILE));
  EXPECT_NE(first.easySetopt, nullptr);
  EXPECT_NE(first.mimeData, nullptr);
}

TEST(CurlLibraryTest, AnUnusableLibraryFailsEveryRequestWithTheReason) {
  for (const UnusableLibrary& library : UNUSABLE) {
    SCOPED_TRACE(library.file);
    const CurlLibrary& opened = CurlLibrary::Open(library.file);
    EXPECT_FALSE(opened.Ok());
    EXPECT_NE(opened.Error().find(library.reason), std::string::npos) << opened.Error();

    CurlHttpClient client(CurlHttpClient::DEFAULT_MAX_RESPONSE_BYTES, library.file);
    std::vector<HttpResponse> answers;
    auto record = [&answers](const HttpResponse& response) { answers.push_back(response); };
    int pictures = 0;
    // The address is never contacted: nothing can be sent without the library.
    const std::string url = "http://127.0.0.1:9/never";
    client.PostJson(url, "{}", {{"Content-Type", "application/json"}}, 0, record);
    client.PostForm(url, {{"a", "b"}}, 0, record);
    client.PostMultipart(url, {{"a", "b"}}, {{"file", "f.png", "image/png", {1, 2, 3}}}, 0, record);
    const RequestId cancelled = client.Get(url, 0, record);
    client.GetPicture(url, "avatar", [&](PicturePtr picture, const std::string& name) {
      EXPECT_EQ(picture, nullptr);
      EXPECT_EQ(name, "avatar");
      ++pictures;
    });
    client.Cancel(cancelled);
    EXPECT_TRUE(answers.empty()) << "callbacks run only inside Poll";
    // Five requests were started and one was cancelled, so four remain, although none could be
    // sent.
    EXPECT_EQ(client.InFlight(), 4u);

    client.Poll();
    // The picture request reports through its own callback, so the four in flight give three
    // recorded answers and one picture call.
    ASSERT_EQ(answers.size(), 3u);
    for (const HttpResponse& answer : answers) {
      EXPECT_FALSE(answer.Ok());
      EXPECT_EQ(answer.status, 0);
      EXPECT_TRUE(answer.body.empty());
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(answer.error.rfind("HTTP unavailable: ", 0), 0u) << answer.error;
      EXPECT_NE(answer.error.find(library.reason), std::string::npos) << answer.error;
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(client.InFlight(), 0u);

    // Later requests fail the same way instead of trying again.
    client.Get(url, 0, record);
    client.Poll();
    // The list still holds the first three answers, so one more makes four.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_NE(answers.back().error.find(library.reason), std::string::npos) << answers.back().error;
  }
}

}  // namespace
}  // namespace ludo
