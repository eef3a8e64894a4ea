/*
 * Checks a fake HTTP client that is driven by the test. A request is recorded when it is started
 * and then stays pending until the test answers it by hand, a programmed answer falls due on the
 * manual clock, or it is cancelled. Respond, RespondAt, Fail and RespondPicture only queue an
 * answer; the callbacks run in Poll. The fixture's clock and client are fresh for each test, so
 * request positions and times start from nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/FakeHttpClient.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace ludo {
namespace {

constexpr const char* BASE = "http://127.0.0.1:3001";

std::string Url(const std::string& path) { return BASE + path; }

// Matches the write callback of stb_image_write, which may deliver the file in several pieces,
// hence append and not assign.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Encodes a picture 2 pixels wide and 1 high; the last argument is the row length, 2 pixels of 4
// bytes = 8.
std::string TinyPng() {
  std::string out;
  const std::uint8_t pixels[] = {1, 2, 3, 255, 4, 5, 6, 255};
  stbi_write_png_to_func(Append, &out, 2, 1, 4, pixels, 8);
  return out;
}

class FakeHttpClientTest : public ::testing::Test {
 protected:
  // A callback that keeps what it received.
  HttpCallback Keep(std::optional<HttpResponse>& into) {
    // The optional is captured by reference, so it must outlive the request; an empty one means
    // that the callback has not run.
    return [&into](const HttpResponse& response) { into = response; };
  }

  // Declared before http, because members are built in this order and the client is constructed
  // from the clock.
  ManualClock clock;
  FakeHttpClient http{clock};
};

TEST_F(FakeHttpClientTest, RecordsEveryRequestInOrder) {
  // Moves the clock off zero, so that startedAt below can prove it was read from the clock.
  clock.AdvanceSeconds(1.5);
  http.PostJson(Url("/login"), "{\"email\":\"9\"}", {{"Content-Type", "application/json"}}, SecondsToMicros(15),
                nullptr);
  http.PostForm(Url("/transition"), {{"userId", "7"}}, 0, nullptr);
  http.PostMultipart(Url("/updateimage"), {{"userid", "7"}}, {{"file", "a.png", "image/png", {1, 2}}}, 0, nullptr);
  http.Get(Url("/leaderboard?duration=week"), 0, nullptr);
  http.GetPicture(Url("/avatars/1.png"), "facebook", nullptr);

  const std::vector<FakeHttpRequest>& requests = http.Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].kind, HttpRequestKind::Json);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].url, Url("/login"));
  EXPECT_EQ(requests[0].body, "{\"email\":\"9\"}");
  EXPECT_EQ(requests[0].headers, (HttpHeaders{{"Content-Type", "application/json"}}));
  EXPECT_EQ(requests[0].timeout, SecondsToMicros(15));
  EXPECT_EQ(requests[0].startedAt, SecondsToMicros(1.5));
  EXPECT_EQ(requests[1].kind, HttpRequestKind::Form);
  ASSERT_EQ(requests[1].fields.size(), 1u);
  EXPECT_EQ(requests[1].fields[0].name, "userId");
  EXPECT_EQ(requests[1].fields[0].value, "7");
  EXPECT_EQ(requests[2].kind, HttpRequestKind::Multipart);
  ASSERT_EQ(requests[2].files.size(), 1u);
  EXPECT_EQ(requests[2].files[0].fileName, "a.png");
  EXPECT_EQ(requests[3].method, "GET");
  EXPECT_EQ(requests[4].kind, HttpRequestKind::Picture);
  EXPECT_EQ(requests[4].pictureName, "facebook");
  for (std::size_t i = 0; i + 1 < requests.size(); ++i) EXPECT_LT(requests[i].id, requests[i + 1].id);
  EXPECT_EQ(http.InFlight(), 5u);
}

TEST_F(FakeHttpClientTest, SourcedHeadersGoWithEveryRequestButPictures) {
  std::vector<std::string> asked;
  // Remembers the addresses it was asked about, to show below that pictures do not even consult
  // the source.
  http.SetHeaderSource([&asked](const std::string& url) {
    asked.push_back(url);
    return HttpHeaders{{"Authorization", "Bearer t"}};
  });
  http.PostJson(Url("/login"), "{}", {{"Content-Type", "application/json"}}, 0, nullptr);
  http.PostForm(Url("/sendotp"), {{"mobile", "9"}}, 0, nullptr);
  http.PostMultipart(Url("/updateimage"), {}, {}, 0, nullptr);
  http.Get(Url("/leaderboard"), 0, nullptr);
  http.GetPicture(Url("/avatars/a.png"), "a", nullptr);
  const HttpHeaders bearer{{"Authorization", "Bearer t"}};
  ASSERT_EQ(http.Requests().size(), 5u);
  const HttpHeaders both{{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}};
  EXPECT_EQ(http.Requests()[0].headers, both) << "after the caller's own";
  // Indexes 1 to 3 are the form, multipart and GET requests, which brought no headers of their
  // own.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(http.Requests()[i].headers, bearer) << http.Requests()[i].url;
  EXPECT_TRUE(http.Requests()[4].headers.empty());
  const std::vector<std::string> urls{Url("/login"), Url("/sendotp"), Url("/updateimage"), Url("/leaderboard")};
  EXPECT_EQ(asked, urls);

  // A null source switches the extra headers off again for requests started later.
  http.SetHeaderSource(nullptr);
  http.Get(Url("/leaderboard"), 0, nullptr);
  EXPECT_TRUE(http.Requests().back().headers.empty());
}

TEST_F(FakeHttpClientTest, AnswersArriveOnlyInPollAndErrorsLookLikeTheRealClients) {
  std::optional<HttpResponse> ok;
  std::optional<HttpResponse> failedStatus;
  std::optional<HttpResponse> failedTransport;
  const RequestId a = http.PostJson(Url("/login"), "{}", {}, 0, Keep(ok));
  const RequestId b = http.PostJson(Url("/signUp"), "{}", {}, 0, Keep(failedStatus));
  const RequestId c = http.Get(Url("/getbannerapi"), 0, Keep(failedTransport));

  EXPECT_TRUE(http.RespondAt(0, 200, "{\"status\":1}"));
  EXPECT_TRUE(http.Respond(b, 500, "oops"));
  EXPECT_TRUE(http.Fail(c, "Couldn't connect to server"));
  EXPECT_FALSE(http.Respond(a, 200, "again"));  // already answered
  EXPECT_FALSE(http.Respond(999, 200, ""));
  EXPECT_FALSE(http.RespondAt(99, 200, ""));
  EXPECT_FALSE(ok.has_value());

  http.Poll();
  ASSERT_TRUE(ok && failedStatus && failedTransport);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "{\"status\":1}");
  EXPECT_TRUE(ok->Ok());
  EXPECT_EQ(failedStatus->status, 500);
  // Respond was given only 500 and a body; the status line in the error is built by the client.
  EXPECT_EQ(failedStatus->error, "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(failedStatus->body, "oops");
  EXPECT_EQ(failedTransport->error, "Couldn't connect to server");
  EXPECT_EQ(http.InFlight(), 0u);
  EXPECT_EQ(http.Find(a)->state, FakeHttpRequest::State::Delivered);
}

TEST_F(FakeHttpClientTest, ProgrammedAnswersFallDueOnTheClock) {
  http.AnswerAfter("/login", SecondsToMicros(3), 200, "{\"status\":1}");
  http.FailAfter(Url("/getSettings"), SecondsToMicros(1), "Operation timed out");
  http.AnswerAfter("/leaderboard", 0, 200, "[]");

  // The programs were set at 0 s and the requests start at 10 s. Delays count from the start of
  // the request, so settings falls due at 11 s and login at 13 s.
  clock.AdvanceSeconds(10);
  std::optional<HttpResponse> login;
  std::optional<HttpResponse> settings;
  std::optional<HttpResponse> leaderboard;
  std::optional<HttpResponse> unmatched;
  http.PostJson(Url("/login"), "{}", {}, 0, Keep(login));
  http.PostJson(Url("/getSettings"), "{}", {}, 0, Keep(settings));
  // The program for this path has no query, yet it must match an address that carries one.
  http.Get(Url("/leaderboard?duration=week"), 0, Keep(leaderboard));
  // This path ends in "login" but not in "/login", so the login program must not match it.
  http.PostJson(Url("/sociallogin"), "{}", {}, 0, Keep(unmatched));

  http.Poll();
  EXPECT_TRUE(leaderboard.has_value());
  EXPECT_FALSE(login || settings);
  clock.AdvanceSeconds(1);
  http.Poll();
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->error, "Operation timed out");
  // Brings the clock to 12.999999 s, one microsecond short of the login answer.
  clock.AdvanceSeconds(1.999999);
  http.Poll();
  EXPECT_FALSE(login.has_value());
  clock.Advance(1);
  http.Poll();
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->body, "{\"status\":1}");

  // Nothing answers an unprogrammed address: that is how a test makes a time-out happen.
  clock.AdvanceSeconds(1000);
  http.Poll();
  EXPECT_FALSE(unmatched.has_value());
  EXPECT_EQ(http.InFlight(), 1u);
}

TEST_F(FakeHttpClientTest, NewestProgramWinsAndStoppingLeavesRequestsPending) {
  http.AnswerAfter("/getGameVersion", 0, 200, "old");
  http.AnswerAfter("/getGameVersion", 0, 200, "new");
  std::optional<HttpResponse> first;
  http.PostJson(Url("/getGameVersion"), "{}", {}, 0, Keep(first));
  // The first request already matched a program, so it keeps its answer; only requests started
  // from here on stay pending.
  http.StopAnswering("/getGameVersion");
  std::optional<HttpResponse> second;
  http.PostJson(Url("/getGameVersion"), "{}", {}, 0, Keep(second));
  http.Poll();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->body, "new");
  EXPECT_FALSE(second.has_value());
}

TEST_F(FakeHttpClientTest, CancelledRequestsAreNeverAnswered) {
  http.AnswerAfter("/login", SecondsToMicros(2), 200, "{}");
  int calls = 0;
  const RequestId programmed = http.PostJson(Url("/login"), "{}", {}, 0, [&](const HttpResponse&) { ++calls; });
  const RequestId manual = http.Get(Url("/getnoticetext"), 0, [&](const HttpResponse&) { ++calls; });
  http.Cancel(programmed);
  EXPECT_FALSE(http.Respond(programmed, 200, ""));
  EXPECT_TRUE(http.Respond(manual, 200, ""));
  http.Cancel(manual);  // answered but not yet delivered
  EXPECT_EQ(http.InFlight(), 0u);
  clock.AdvanceSeconds(5);
  http.Poll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(http.Find(programmed)->state, FakeHttpRequest::State::Cancelled);

  // Both answers are due in the same Poll; whichever runs first cancels the other.
  RequestId x = 0;
  // Both ids are declared before the callbacks that capture them by reference, since the first
  // callback needs the id of y, which is assigned later.
  RequestId y = 0;
  x = http.Get(Url("/x"), 0, [&](const HttpResponse&) {
    ++calls;
    http.Cancel(y);
  });
  y = http.Get(Url("/y"), 0, [&](const HttpResponse&) {
    ++calls;
    http.Cancel(x);
  });
  EXPECT_TRUE(http.Respond(x, 200, ""));
  EXPECT_TRUE(http.Respond(y, 200, ""));
  http.Poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(FakeHttpClientTest, RequestsStartedInACallbackAreAnsweredFromTheNextPoll) {
  http.AnswerAfter("/ping", 0, 200, "pong");
  int answers = 0;
  // A std::function and not auto, because the lambda has to name itself to start the next request.
  std::function<void(const HttpResponse&)> again = [&](const HttpResponse&) {
    ++answers;
    http.Get(Url("/ping"), 0, again);
  };
  http.Get(Url("/ping"), 0, again);
  http.Poll();
  // The new request has a delay of 0 and is due at once, but a Poll that also served it would
  // never end.
  EXPECT_EQ(answers, 1);
  http.Poll();
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(http.InFlight(), 1u);
}

TEST_F(FakeHttpClientTest, PictureRequestsGetDecodedPicturesOrNone) {
  struct Result {
    // Tells a null picture that was delivered from a callback that never ran.
    bool called = false;
    PicturePtr picture;
    std::string name;
  };
  auto keep = [](Result& into) {
    return [&into](PicturePtr picture, const std::string& name) { into = {true, std::move(picture), name}; };
  };
  Result decoded;
  Result garbage;
  Result missing;
  Result given;
  const RequestId a = http.GetPicture(Url("/a.png"), "facebook", keep(decoded));
  const RequestId b = http.GetPicture(Url("/b.png"), "kyc_front", keep(garbage));
  const RequestId c = http.GetPicture(Url("/c.png"), "kyc_back", keep(missing));
  const RequestId d = http.GetPicture(Url("/d.png"), "own", keep(given));
  auto made = std::make_shared<Picture>();
  made->width = 1;
  made->height = 1;
  made->rgba = {9, 9, 9, 9};
  EXPECT_TRUE(http.Respond(a, 200, TinyPng()));
  EXPECT_TRUE(http.Respond(b, 200, "not a picture"));
  // The body is a valid PNG, so only the 404 status can be the reason for the missing picture.
  EXPECT_TRUE(http.Respond(c, 404, TinyPng()));
  EXPECT_TRUE(http.RespondPicture(d, made));
  // A decoded picture is accepted only for a picture request, so the plain GET refuses it.
  EXPECT_FALSE(http.RespondPicture(http.Get(Url("/plain"), 0, nullptr), made));
  http.Poll();

  ASSERT_TRUE(decoded.called && garbage.called && missing.called && given.called);
  ASSERT_NE(decoded.picture, nullptr);
  EXPECT_EQ(decoded.name, "facebook");
  EXPECT_EQ(decoded.picture->name, "facebook");
  EXPECT_EQ(decoded.picture->width, 2);
  EXPECT_EQ(decoded.picture->rgba[4], 4);
  EXPECT_EQ(garbage.picture, nullptr);
  EXPECT_EQ(garbage.name, "kyc_front");
  EXPECT_EQ(missing.picture, nullptr);
  // The same pointer comes back, so RespondPicture passes the picture on without decoding or
  // copying.
  EXPECT_EQ(given.picture, made);
}

}  // namespace
}  // namespace ludo
