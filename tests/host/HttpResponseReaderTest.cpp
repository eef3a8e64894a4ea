#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HttpResponseReader.h"

namespace ludo {
namespace {

using State = HttpResponseReader::State;

struct Case {
  std::string name;
  std::string bytes;
  bool closeAfter;  // the server closes the connection after the bytes
  State state;
  int status;
  std::string body;  // or the error when the state is Failed
};

// Every case is read in one piece and one byte at a time, since the network may cut anywhere.
TEST(HttpResponseReaderTest, FramesTheAnswerWhereverTheBytesAreCut) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const std::vector<Case> cases = {
      {"length", ok + "Content-Length: 5\r\n\r\nhelloEXTRA", false, State::Done, 200, "hello"},
      {"length split from its header by a bare line break", "HTTP/1.1 200 OK\nContent-length: 2\n\nhi", false,
       State::Done, 200, "hi"},
      {"chunks with an extension and trailers",
       ok + "Transfer-Encoding: chunked\r\n\r\n4;x=1\r\nWiki\r\nA\r\npedia in c\r\n0\r\nX-Trailer: 1\r\n\r\n", false,
       State::Done, 200, "Wikipedia in c"},
      {"chunked wins over a length", ok + "Content-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n",
       false, State::Done, 200, "ab"},
      {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nok", false, State::Done,
       200, "ok"},
      {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Done, 204, ""},
      {"body until the close", ok + "\r\nall of it", true, State::Done, 200, "all of it"},
      {"error status keeps its body", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnope", false, State::Done,
       404, "nop"},
      {"nothing at all", "", true, State::Failed, 0, "Empty reply from server"},
      {"cut short", ok + "Content-Length: 10\r\n\r\nshort", true, State::Failed, 200,
       "Connection closed before the whole answer arrived"},
      {"cut in the head", "HTTP/1.1 200 OK\r\nContent-", true, State::Failed, 0,
       "Connection closed before the whole answer arrived"},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, State::Failed, 0, "Unsupported answer from the server"},
      {"announced over the limit", ok + "Content-Length: 65\r\n\r\n", false, State::Failed, 200,
       "Response larger than 64 bytes"},
      {"streamed over the limit", ok + "\r\n" + std::string(65, 'x'), false, State::Failed, 200,
       "Response larger than 64 bytes"},
      {"chunks over the limit", ok + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'x') + "\r\n1\r\nx", false,
       State::Failed, 200, "Response larger than 64 bytes"},
      {"two lengths that disagree", ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", false, State::Failed, 200,
       "Invalid Content-Length in the answer"},
      {"negative length", ok + "Content-Length: -1\r\n\r\n", false, State::Failed, 200,
       "Invalid Content-Length in the answer"},
      {"bad chunk size", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", false, State::Failed, 200,
       "Invalid chunk in the answer"},
      {"chunk without its line break", ok + "Transfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", false, State::Failed, 200,
       "Invalid chunk in the answer"},
      {"endless head", "HTTP/1.1 200 OK\r\nX: " + std::string(HttpResponseReader::HEAD_LIMIT, 'a'), false,
       State::Failed, 0, "Response header too large"},
  };
  for (const Case& c : cases) {
    for (const bool bytewise : {false, true}) {
      SCOPED_TRACE(c.name + (bytewise ? ", byte by byte" : ", in one piece"));
      HttpResponseReader reader(64);
      if (bytewise) {
        for (char byte : c.bytes) reader.Feed(std::string_view(&byte, 1));
      } else {
        reader.Feed(c.bytes);
      }
      if (c.closeAfter) reader.End();
      ASSERT_EQ(reader.Current(), c.state);
      EXPECT_EQ(reader.Status(), c.status);
      if (c.state == State::Done) {
        EXPECT_EQ(reader.Body(), c.body);
      } else {
        EXPECT_EQ(reader.Error(), c.body);
        EXPECT_TRUE(reader.Body().empty());
      }
    }
  }
}

TEST(HttpResponseReaderTest, KeepsTheFinalStatusLineAndTheRedirectTarget) {
  HttpResponseReader reader(64);
  reader.Feed("HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\nHTTP/1.1 302 Found\r\nlocation:  /next?a=1 \r\n\r\n");
  EXPECT_EQ(reader.End(), State::Done);
  EXPECT_EQ(reader.StatusLine(), "HTTP/1.1 302 Found");
  EXPECT_EQ(reader.Location(), "/next?a=1");
}

}  // namespace
}  // namespace ludo
