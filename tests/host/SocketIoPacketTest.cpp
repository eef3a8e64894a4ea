/*
 * Feeds literal wire frames to the static decoder and encoders of SocketIoPacket and compares what
 * comes back, so no connection or game world is needed. The tests are mainly tables of cases run
 * through one loop, with the input put in the failure trace so that a broken row can be told from
 * its neighbours. Decoding is judged by the packet's kind first, because the other fields carry
 * meaning only for certain kinds. Encoding goes through Encode, which picks the string or the JSON
 * encoder for a row. Exact bytes matter in both directions: spacing in arguments must survive, and
 * the size limit is checked to the byte.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/SocketIoPacket.h"
#include "runtime/JsonNesting.h"

namespace ludo {
namespace {

using Kind = SocketIoPacket::Kind;

// Rows that are not events expect an empty name and empty arguments, so the loop also shows that
// an ignored packet leaves no half-read event behind.
struct GoodCase {
  std::string frame;
  Kind kind;
  std::string eventName;
  std::string argsJson;
  // The number of binary messages announced to follow the frame. Rows without binary data leave it
  // out and expect 0.
  std::size_t attachments = 0;
};

TEST(SocketIoPacketTest, DecodesEventsAndControlPackets) {
  // After a leading 4 comes the Socket.IO type, then three optional parts: an attachment count
  // ended by a hyphen, a namespace ended by a comma, and an acknowledgement id. So
  // 4510-7["many",1] reads as a binary event with 10 attachments and id 7; the name is cut from
  // the array, which leaves [1].
  const std::vector<GoodCase> cases = {
      {"1", Kind::Close, "", ""},
      {"3", Kind::Ignored, "", ""},
      {"5", Kind::Ignored, "", ""},
      {"6", Kind::Ignored, "", ""},
      {"41", Kind::Disconnected, "", ""},
      {"40/admin,{\"sid\":\"q\"}", Kind::Ignored, "", ""},
      {"42[\"diceResult\",{\"userId\":\"7\",\"diceNumber\":6}]", Kind::Event, "diceResult",
       "[{\"userId\":\"7\",\"diceNumber\":6}]"},
      {"42[\"leftFromTable\"]", Kind::Event, "leftFromTable", "[]"},
      {"42[\"two\",1,\"x\"]", Kind::Event, "two", "[1,\"x\"]"},
      // Arguments reach the handler as the server wrote them, spacing included.
      {"42[ \"spaced\" , 1 , \"x\" ] ", Kind::Event, "spaced", "[ 1 , \"x\" ]"},
      // Quotes and backslashes inside the name must not end it early.
      {"42[\"a\\\"b,c\",2]", Kind::Event, "a\"b,c", "[2]"},
      {"42[\"back\\\\\",\"]\"]", Kind::Event, "back\\", "[\"]\"]"},
      {"42[\"text\",\"Grüße 🎲 नमस्ते\"]", Kind::Event, "text", "[\"Grüße 🎲 नमस्ते\"]"},
      {"42/,[\"explicitDefault\",true]", Kind::Event, "explicitDefault", "[true]"},
      {"4212[\"withAck\",{\"a\":1}]", Kind::Event, "withAck", "[{\"a\":1}]"},
      {"451-[\"bin\",{\"_placeholder\":true,\"num\":0}]", Kind::Event, "bin",
       "[{\"_placeholder\":true,\"num\":0}]", 1},
      {"4510-7[\"many\",1]", Kind::Event, "many", "[1]", 10},
      {"42/admin,[\"elsewhere\",1]", Kind::Ignored, "", ""},
      // A binary packet of another namespace is ignored, but its attachments still follow it.
      {"452-/admin,[\"elsewhere\",{\"_placeholder\":true,\"num\":0}]", Kind::Ignored, "", "", 2},
      {"43[1]", Kind::Ignored, "", ""},
      {"4312[]", Kind::Ignored, "", ""},
      {"461-12[{\"_placeholder\":true,\"num\":0}]", Kind::Ignored, "", "", 1},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.frame);
    const SocketIoPacket packet = SocketIoPacket::Decode(c.frame);
    // The decoder's own error is printed on a mismatch, which tells why a frame meant to be good
    // was taken as malformed.
    EXPECT_EQ(packet.kind, c.kind) << packet.error;
    EXPECT_EQ(packet.eventName, c.eventName);
    EXPECT_EQ(packet.argsJson, c.argsJson);
    EXPECT_EQ(packet.attachments, c.attachments);
  }
}

TEST(SocketIoPacketTest, ReadsTheTimingsOfTheOpenPacket) {
  const SocketIoPacket open = SocketIoPacket::Decode(
      R"(0{"sid":"e1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
  // An assertion rather than an expectation, since the fields below say nothing if the packet was
  // not read as an open one.
  ASSERT_EQ(open.kind, Kind::Open) << open.error;
  EXPECT_EQ(open.sid, "e1");
  // The wire gives milliseconds and the packet holds microseconds, so 25000 becomes 25,000,000.
  EXPECT_EQ(open.pingInterval, SecondsToMicros(25));
  EXPECT_EQ(open.pingTimeout, SecondsToMicros(20));
  EXPECT_EQ(open.maxPayload, 1'000'000U);

  // The payload limit is read leniently: a value that cannot be used is replaced and the packet
  // stays valid. The timings are strict, and a bad one makes the whole frame malformed, as the
  // malformed table below shows.
  struct LimitCase {
    std::string frame;
    std::size_t maxPayload;
  };
  // A smaller limit of the server is kept; a missing, odd or larger one falls back to ours.
  const std::vector<LimitCase> limits = {
      {R"(0{"pingInterval":100,"pingTimeout":200,"maxPayload":500})", 500},
      {R"(0{"pingInterval":100,"pingTimeout":200})", SocketIoPacket::MAX_MESSAGE_BYTES},
      {R"(0{"pingInterval":100,"pingTimeout":200,"maxPayload":"500"})", SocketIoPacket::MAX_MESSAGE_BYTES},
      {R"(0{"pingInterval":100,"pingTimeout":200,"maxPayload":0})", SocketIoPacket::MAX_MESSAGE_BYTES},
      {R"(0{"pingInterval":100,"pingTimeout":200,"maxPayload":100000000})", SocketIoPacket::MAX_MESSAGE_BYTES},
  };
  for (const LimitCase& c : limits) {
    SCOPED_TRACE(c.frame);
    const SocketIoPacket packet = SocketIoPacket::Decode(c.frame);
    ASSERT_EQ(packet.kind, Kind::Open) << packet.error;
    // 100 ms and 200 ms in microseconds. An unusable payload limit must not disturb them.
    EXPECT_EQ(packet.pingInterval, 100'000);
    EXPECT_EQ(packet.pingTimeout, 200'000);
    EXPECT_EQ(packet.maxPayload, c.maxPayload);
  }
}

TEST(SocketIoPacketTest, AnswersPingsWithTheirOwnData) {
  // The list holds C strings; taking each as a std::string makes the additions below join text
  // instead of adding pointers.
  for (const std::string data : {"", "probe"}) {
    const SocketIoPacket ping = SocketIoPacket::Decode("2" + data);
    ASSERT_EQ(ping.kind, Kind::Ping);
    // The decoded data goes straight into the encoder, so 2probe has to come back as 3probe and a
    // bare 2 as a bare 3.
    EXPECT_EQ(SocketIoPacket::EncodePong(ping.pingData), "3" + data);
  }
}

TEST(SocketIoPacketTest, ReadsTheNamespaceAnswers) {
  const SocketIoPacket connected = SocketIoPacket::Decode(R"(40{"sid":"Kx2_a"})");
  ASSERT_EQ(connected.kind, Kind::Connected) << connected.error;
  EXPECT_EQ(connected.sid, "Kx2_a");
  // The default namespace may also be written out as a slash and a comma, which must be skipped
  // before the JSON is read.
  EXPECT_EQ(SocketIoPacket::Decode(R"(40/,{"sid":"Kx2_a"})").sid, "Kx2_a");

  struct RefusalCase {
    std::string frame;
    std::string message;
  };
  // The reason is a string member called message or a bare JSON string. With neither, the packet
  // is still a refusal and gets a fixed text, so a message of 7 gives "connection refused" and not
  // a malformed packet.
  const std::vector<RefusalCase> refusals = {
      {R"(44{"message":"not allowed"})", "not allowed"},
      {R"(44{"message":"no","data":{"code":3}})", "no"},
      {R"(44"plain refusal")", "plain refusal"},
      {R"(44{"message":7})", "connection refused"},
      {R"(44{})", "connection refused"},
  };
  for (const RefusalCase& c : refusals) {
    SCOPED_TRACE(c.frame);
    const SocketIoPacket refusal = SocketIoPacket::Decode(c.frame);
    ASSERT_EQ(refusal.kind, Kind::ConnectError) << refusal.error;
    EXPECT_EQ(refusal.message, c.message);
  }
}

TEST(SocketIoPacketTest, MalformedFramesGiveAnErrorThatDoesNotQuoteThem) {
  // The rows go by packet type. Timings must be whole positive numbers, and 2147483648 is one past
  // the largest signed 32-bit value. An attachment count of 11 is one more than the 10 accepted
  // above, 0 is refused too, and the long run of nines must fail instead of wrapping round to a
  // small count. Reserved event names are refused on arrival as well as when sending.
  const std::vector<std::string> frames = {
      "",
      "7",
      "x",
      "0",
      "0{",
      "0[]",
      R"(0{"pingInterval":25000})",
      R"(0{"pingInterval":"25000","pingTimeout":20000})",
      R"(0{"pingInterval":-1,"pingTimeout":20000})",
      R"(0{"pingInterval":0,"pingTimeout":20000})",
      R"(0{"pingInterval":25000.5,"pingTimeout":20000})",
      R"(0{"pingInterval":2147483648,"pingTimeout":20000})",
      R"(0{"pingInterval":25000,"pingTimeout":null})",
      "4",
      "47",
      "4s3cr3t",
      "40",
      "40{}",
      R"(40{"sid":5})",
      R"(40{"sid":""})",
      R"(40["s3cr3t"])",
      R"(41{"why":"s3cr3t"})",
      "42",
      "42[]",
      R"(42{"name":"s3cr3t"})",
      R"(42"s3cr3t")",
      "42[1,\"s3cr3t\"]",
      "42[null]",
      "42[\"connect\"]",
      "42[\"disconnect\",\"s3cr3t\"]",
      "42[\"newListener\"]",
      "42[\"a\",\"s3cr3t",
      "42[\"a\"]]",
      "42[\"a\"] s3cr3t",
      "42[\"a\",\"\xff\xfe s3cr3t\"]",
      "42[\"a\",'s3cr3t']",
      "45-[\"a\"]",
      "450-[\"a\"]",
      "4511-[\"a\"]",
      "451[\"a\"]",
      "45x-[\"a\"]",
      "4599999999999999999999-[\"a\"]",
      "44",
      "44[1]",
      "44 5",
      "43",
      R"(43{"s3cr3t":1})",
      "461-{}",
  };
  for (const std::string& frame : frames) {
    SCOPED_TRACE(frame);
    const SocketIoPacket packet = SocketIoPacket::Decode(frame);
    EXPECT_EQ(packet.kind, Kind::Malformed);
    EXPECT_FALSE(packet.error.empty());
    // The marker s3cr3t stands in the payload of many rows, so finding it in the error would mean
    // that frame content was copied there. Rows without it are judged by the two checks above.
    EXPECT_EQ(packet.error.find("s3cr3t"), std::string::npos) << packet.error;
  }
}

// Arguments nested deeper than any event are dropped before they are parsed, so a hostile frame
// costs neither the stack nor seconds of the main thread; the deepest allowed one still arrives.
TEST(SocketIoPacketTest, DeeplyNestedArgumentsAreRefusedQuicklyWithoutExhaustingTheStack) {
  // The depth counts the event's own array, hence one bracket fewer inside: a depth of 3 gives
  // 42["deep",[[]]]. It must be at least 1, because 0 - 1 would wrap round to a huge unsigned
  // length.
  const auto nestedEvent = [](std::size_t depth) {
    return "42[\"deep\"," + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "]";
  };
  const auto start = std::chrono::steady_clock::now();
  const SocketIoPacket deep = SocketIoPacket::Decode(nestedEvent(1'000'000));
  // The measured time includes building the frame of about two million bytes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(deep.kind, Kind::Malformed);
  // One level too many is refused and the limit itself decodes below, which pins the bound to a
  // single level.
  EXPECT_EQ(SocketIoPacket::Decode(nestedEvent(MAX_JSON_NESTING + 1)).kind, Kind::Malformed);
  const SocketIoPacket deepest = SocketIoPacket::Decode(nestedEvent(MAX_JSON_NESTING));
  ASSERT_EQ(deepest.kind, Kind::Event) << deepest.error;
  // Cutting the name out keeps the outer array, so the arguments are nested exactly as deeply as
  // the frame was.
  EXPECT_EQ(deepest.argsJson, "[" + std::string(MAX_JSON_NESTING - 1, '[') + std::string(MAX_JSON_NESTING - 1, ']') + "]");
}

struct EncodeCase {
  std::string eventName;
  std::string argument;
  // Picks the encoder. The same argument 6 goes out as "6" in quotes when false and as the bare
  // number when true.
  bool json;
  std::string frame;  // empty when the event must be refused
};

SocketIoPacket::Encoded Encode(const EncodeCase& c) {
  return c.json ? SocketIoPacket::EncodeJsonEvent(c.eventName, c.argument)
                : SocketIoPacket::EncodeStringEvent(c.eventName, c.argument);
}

TEST(SocketIoPacketTest, EncodesStringsAsJsonStringsAndJsonAsWritten) {
  const std::vector<EncodeCase> cases = {
      {"diceRoll", "6", false, R"(42["diceRoll","6"])"},
      {"diceRoll", "6", true, R"(42["diceRoll",6])"},
      {"leftFromTable", "{\"a\":1}", false, R"(42["leftFromTable","{\"a\":1}"])"},
      {"say", "line\n\"quoted\" back\\slash \x01", false, R"(42["say","line\n\"quoted\" back\\slash \u0001"])"},
      {"say", "Grüße 🎲", false, "42[\"say\",\"Grüße 🎲\"]"},
      {"a\"b", "", false, R"(42["a\"b",""])"},
      // Member order and spacing are the caller's: the JSON goes out exactly as given.
      {"joinRoom", R"({"userId":"7","amount":"10.00","a":null})", true,
       R"(42["joinRoom",{"userId":"7","amount":"10.00","a":null}])"},
      {"list", " [1, \"two\"] ", true, R"(42["list", [1, "two"] ])"},
      {"text", R"("already a string")", true, R"(42["text","already a string"])"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.eventName + " " + c.argument);
    const SocketIoPacket::Encoded encoded = Encode(c);
    EXPECT_TRUE(encoded.Ok()) << encoded.error;
    EXPECT_EQ(encoded.frame, c.frame);
  }
  EXPECT_EQ(SocketIoPacket::EncodeConnect(), "40");
}

TEST(SocketIoPacketTest, TheConnectPacketCarriesAnAuthObjectOnly) {
  // Unlike an event's JSON, the auth text is not passed through as written: the third row loses
  // its spaces. Text that is no object is left out and a bare 40 goes out, so bad auth does not
  // stop the connect packet from being made.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "40"},
      {R"({"token":"abc"})", R"(40{"token":"abc"})"},
      {R"( {"token" : "a\"b"} )", R"(40{"token":"a\"b"})"},
      // Anything but an object would make the server close the connection.
      {R"(["token"])", "40"},
      {R"("token")", "40"},
      {R"({"token":)", "40"},
  };
  for (const auto& [auth, frame] : cases) EXPECT_EQ(SocketIoPacket::EncodeConnect(auth), frame) << auth;
}

TEST(SocketIoPacketTest, RefusesEventsTheServerWouldCloseTheConnectionFor) {
  // Both encoders check for valid UTF-8: \xc3 opens a two-byte character, but \x28 cannot continue
  // it. JSON text must hold exactly one complete value, so two objects in a row fail like a
  // cut-off one. The list is not const because the reserved names are added below.
  std::vector<EncodeCase> cases = {
      {"", "x", false, ""},
      {"name\xff", "x", false, ""},
      {"say", "bad \xc3\x28 utf-8", false, ""},
      {"json", "", true, ""},
      {"json", "{\"a\":", true, ""},
      {"json", "{\"a\":1} {\"b\":2}", true, ""},
      {"json", "undefined", true, ""},
      {"json", "'single'", true, ""},
      {"json", "[\"\xff\"]", true, ""},
  };
  // Both arguments used here are valid in themselves, so only the name can be the cause of the
  // refusal. Each name is tried with both encoders.
  for (const char* reserved : {"connect", "connect_error", "disconnect", "disconnecting", "newListener",
                               "removeListener"}) {
    cases.push_back({reserved, "x", false, ""});
    cases.push_back({reserved, "{}", true, ""});
  }
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.eventName + " " + c.argument);
    const SocketIoPacket::Encoded encoded = Encode(c);
    EXPECT_FALSE(encoded.Ok());
    // A refusal leaves no partial frame that a caller could send by mistake.
    EXPECT_TRUE(encoded.frame.empty());
  }
}

TEST(SocketIoPacketTest, RefusesFramesOfAMillionBytesOrMore) {
  // `42["big","` + text + `"]` is 12 bytes around the text; `42["big",` + json + `]` is 10.
  const std::size_t limit = SocketIoPacket::MAX_MESSAGE_BYTES;
  // 12 + (limit - 13) is limit - 1, the largest frame allowed. One more character reaches the
  // limit itself, which is already refused.
  const SocketIoPacket::Encoded largest = SocketIoPacket::EncodeStringEvent("big", std::string(limit - 13, 'x'));
  ASSERT_TRUE(largest.Ok()) << largest.error;
  EXPECT_EQ(largest.frame.size(), limit - 1);
  EXPECT_FALSE(SocketIoPacket::EncodeStringEvent("big", std::string(limit - 12, 'x')).Ok());

  // The quotes belong to the JSON here: limit - 13 + 2 bytes of text and 10 around it make limit -
  // 1 again. The space added below is sent as given, so it counts and tips the frame over.
  const std::string jsonText = "\"" + std::string(limit - 13, 'x') + "\"";
  EXPECT_TRUE(SocketIoPacket::EncodeJsonEvent("big", jsonText).Ok());
  EXPECT_FALSE(SocketIoPacket::EncodeJsonEvent("big", jsonText + " ").Ok());
  // Escaping counts: quotes double in size on the wire.
  EXPECT_FALSE(SocketIoPacket::EncodeStringEvent("big", std::string(limit / 2, '"')).Ok());
}

}  // namespace
}  // namespace ludo
