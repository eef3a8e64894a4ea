#include <gtest/gtest.h>

#include <string>

#include "host/HttpForms.h"

namespace ludo {
namespace {

using namespace std::string_literals;

// The round trip through a real server is in HttpClientTest; here the bytes a server parses,
// including names that would break out of their quotes.
TEST(HttpFormsTest, MultipartLayoutQuotesNamesSafely) {
  const HttpForms::Multipart form = HttpForms::MultipartBody(
      {{"user\"id", "7"}}, {{"file", "a\r\nb\".png", "", {'x', '\0', 'y'}}}, "BOUNDARY");
  EXPECT_EQ(form.contentType, "multipart/form-data; boundary=BOUNDARY");
  EXPECT_EQ(form.body, "--BOUNDARY\r\n"
                       "Content-Disposition: form-data; name=\"user%22id\"\r\n\r\n"
                       "7\r\n"
                       "--BOUNDARY\r\n"
                       "Content-Disposition: form-data; name=\"file\"; filename=\"a%0D%0Ab%22.png\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\n"
                       "x\0y\r\n"
                       "--BOUNDARY--\r\n"s);
  EXPECT_NE(HttpForms::MultipartBody({}, {}).contentType, HttpForms::MultipartBody({}, {}).contentType)
      << "each form draws its own boundary";
}

}  // namespace
}  // namespace ludo
