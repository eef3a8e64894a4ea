/*
 * Translates between Engine.IO text frames and SocketIoPacket values, keeping no state between
 * calls. Decode picks the Engine.IO type from the first character and hands messages to
 * DecodeMessage, which strips the Socket.IO header and gives the JSON to the decoder for that
 * type. Bad input comes back as a Malformed packet with a reason. For outgoing events the name is
 * checked and quoted first, then the argument is prepared, and FinishEvent joins them and applies
 * the size limit.
 */
#include "host/SocketIoPacket.h"

#include <array>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "runtime/JsonNesting.h"

namespace ludo {
namespace {

using nlohmann::json;

// The server keeps its timers with JavaScript's setTimeout, which takes no longer delays.
constexpr std::uint64_t MAX_TIMING_MILLIS = 2'147'483'647;
// The official decoders refuse packets announcing more binary attachments than this.
constexpr std::size_t MAX_ATTACHMENTS = 10;

// Checked in both directions: such a name makes an incoming event malformed and keeps an outgoing
// one from being encoded.
constexpr std::array<std::string_view, 6> RESERVED_EVENT_NAMES = {
    "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"};

SocketIoPacket Malformed(std::string error) {
  SocketIoPacket packet;
  packet.kind = SocketIoPacket::Kind::Malformed;
  packet.error = std::move(error);
  return packet;
}

SocketIoPacket OfKind(SocketIoPacket::Kind kind, std::size_t attachments = 0) {
  SocketIoPacket packet;
  packet.kind = kind;
  packet.attachments = attachments;
  return packet;
}

// Parsing without exceptions; a parse error message would quote the input, so none is kept.
std::optional<json> ParseJson(std::string_view text) {
  // The nesting test runs first, so text that fails it never reaches the parser.
  if (!JsonNestsWithin(text)) return std::nullopt;
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Gives nothing when the key is missing, is not a non-negative integer, or lies outside 1 to
// MAX_TIMING_MILLIS. A value of 25000 milliseconds becomes 25000000 microseconds.
std::optional<Micros> ReadTiming(const json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_unsigned()) return std::nullopt;
  const auto millis = found->get<std::uint64_t>();
  if (millis == 0 || millis > MAX_TIMING_MILLIS) return std::nullopt;
  return static_cast<Micros>(millis) * 1000;
}

SocketIoPacket DecodeOpen(std::string_view payload) {
  const std::optional<json> open = ParseJson(payload);
  if (!open || !open->is_object()) return Malformed("open packet is not a JSON object");
  const std::optional<Micros> interval = ReadTiming(*open, "pingInterval");
  const std::optional<Micros> timeout = ReadTiming(*open, "pingTimeout");
  if (!interval || !timeout) return Malformed("open packet lacks valid pingInterval and pingTimeout");

  SocketIoPacket packet = OfKind(SocketIoPacket::Kind::Open);
  packet.pingInterval = *interval;
  packet.pingTimeout = *timeout;
  // Unlike the two timings, sid and maxPayload are optional here: a missing or unusable one leaves
  // the packet's field as constructed.
  auto sid = open->find("sid");
  if (sid != open->end() && sid->is_string()) packet.sid = sid->get<std::string>();
  auto maxPayload = open->find("maxPayload");
  // The server's limit is taken only when it is stricter than MAX_MESSAGE_BYTES. Comparing as
  // 64-bit numbers before the cast means that a huge value cannot be cut down to a small one.
  if (maxPayload != open->end() && maxPayload->is_number_unsigned() && maxPayload->get<std::uint64_t>() > 0 &&
      maxPayload->get<std::uint64_t>() < SocketIoPacket::MAX_MESSAGE_BYTES) {
    packet.maxPayload = static_cast<std::size_t>(maxPayload->get<std::uint64_t>());
  }
  return packet;
}

// The text of elements 1..n of a JSON array already known to be valid and to start with a string,
// cut from the original so that the arguments reach the handler exactly as the server wrote them.
std::string ArgumentsOf(std::string_view array) {
  std::size_t at = 0;
  auto skipSpace = [&] {
    while (at < array.size() && IsJsonSpace(array[at])) ++at;
  };
  skipSpace();
  // This step and the one over the quote test nothing; they rely on DecodeEvent having parsed the
  // array and checked its first element.
  ++at;  // '['
  skipSpace();
  // The scan that follows steps over a backslash together with the next character, so an escaped
  // quote inside the name does not end it.
  ++at;  // the name's opening quote
  while (at < array.size() && array[at] != '"') at += array[at] == '\\' ? 2 : 1;
  ++at;  // the closing quote
  skipSpace();
  // With the name as the only element, the scan stands on the closing bracket and the handler gets
  // an empty array.
  if (at >= array.size() || array[at] != ',') return "[]";
  std::string_view rest = array.substr(at + 1);
  while (!rest.empty() && IsJsonSpace(rest.back())) rest.remove_suffix(1);
  // The original closing bracket is still in `rest`, so only an opening one is added:
  // `["msg",{"a":1}]` gives `[{"a":1}]`.
  return "[" + std::string(rest);
}

SocketIoPacket DecodeEvent(std::string_view payload, std::size_t attachments) {
  const std::optional<json> event = ParseJson(payload);
  if (!event || !event->is_array() || event->empty()) return Malformed("event payload is not a non-empty JSON array");
  if (!(*event)[0].is_string()) return Malformed("event name is not a string");
  // The parsed value supplies the name with its escapes resolved, while the arguments are cut from
  // the raw payload.
  std::string name = (*event)[0].get<std::string>();
  if (SocketIoPacket::IsReservedEventName(name)) return Malformed("event name is reserved: " + name);

  SocketIoPacket packet = OfKind(SocketIoPacket::Kind::Event, attachments);
  packet.eventName = std::move(name);
  packet.argsJson = ArgumentsOf(payload);
  return packet;
}

SocketIoPacket DecodeConnect(std::string_view payload) {
  const std::optional<json> connect = ParseJson(payload);
  if (!connect || !connect->is_object()) return Malformed("CONNECT answer is not a JSON object");
  auto sid = connect->find("sid");
  // The id is required, so a CONNECT answer with no payload is malformed too. It goes in the same
  // `sid` field that an Open packet uses; the packet's kind tells the two apart.
  if (sid == connect->end() || !sid->is_string() || sid->get<std::string>().empty()) {
    return Malformed("CONNECT answer lacks the connection id");
  }
  SocketIoPacket packet = OfKind(SocketIoPacket::Kind::Connected);
  packet.sid = sid->get<std::string>();
  return packet;
}

SocketIoPacket DecodeConnectError(std::string_view payload) {
  const std::optional<json> refusal = ParseJson(payload);
  if (!refusal || !(refusal->is_string() || refusal->is_object())) {
    return Malformed("CONNECT_ERROR payload is neither a string nor an object");
  }
  SocketIoPacket packet = OfKind(SocketIoPacket::Kind::ConnectError);
  if (refusal->is_string()) {
    packet.message = refusal->get<std::string>();
  } else if (auto message = refusal->find("message"); message != refusal->end() && message->is_string()) {
    packet.message = message->get<std::string>();
  }
  // Covers an empty string as well as an object without a usable message, so a ConnectError packet
  // has a text to report.
  if (packet.message.empty()) packet.message = "connection refused";
  return packet;
}

// `body` is `<type>[<attachments>-][<namespace>,][<ack id>][JSON]`.
SocketIoPacket DecodeMessage(std::string_view body) {
  if (body.empty() || body[0] < '0' || body[0] > '6') return Malformed("unknown Socket.IO packet type");
  const char type = body[0];
  std::size_t at = 1;

  std::size_t attachments = 0;
  if (type == '5' || type == '6') {
    const std::size_t start = at;
    // At most three digits are read, which keeps the count small; a fourth would then fail the
    // test for '-'. In `51-["f"]` the type is 5 and the count is 1, while `511-` is refused
    // because 11 is above MAX_ATTACHMENTS.
    while (at < body.size() && IsDigit(body[at]) && at - start <= 2) {
      attachments = attachments * 10 + static_cast<std::size_t>(body[at] - '0');
      ++at;
    }
    if (at == start || at >= body.size() || body[at] != '-' || attachments < 1 || attachments > MAX_ATTACHMENTS) {
      return Malformed("bad binary attachment count");
    }
    ++at;
  }

  if (at < body.size() && body[at] == '/') {
    const std::size_t comma = body.find(',', at);
    const std::string_view nsp = body.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    // A packet for another namespace is ignored with its attachment count kept, so the caller can
    // still tell how many binary parts belong to it.
    if (nsp != "/") return OfKind(SocketIoPacket::Kind::Ignored, attachments);
    // The default namespace may be written out: `2/,["a"]` continues after the comma. Without a
    // comma nothing is left for the payload.
    at = comma == std::string_view::npos ? body.size() : comma + 1;
  }

  // Acknowledgements are never asked for, so an ack id is skipped and the event handled as any other.
  while (at < body.size() && IsDigit(body[at])) ++at;
  // For `217["msg"]` the type is 2, the digits 17 are skipped and the payload is `["msg"]`. An
  // event's JSON starts with a bracket, so the skipping cannot eat into it.
  const std::string_view payload = body.substr(at);

  switch (type) {
    case '0':
      return DecodeConnect(payload);
    case '1':
      if (!payload.empty()) return Malformed("DISCONNECT carries a payload");
      return OfKind(SocketIoPacket::Kind::Disconnected);
    case '2':
    case '5':
      return DecodeEvent(payload, attachments);
    case '4':
      return DecodeConnectError(payload);
    default: {
      // Types 3 and 6 end here, the range having been checked at the top. Their payload is
      // validated although it is not used, so a broken one is still reported as malformed.
      const std::optional<json> ack = ParseJson(payload);
      if (!ack || !ack->is_array()) return Malformed("ACK payload is not a JSON array");
      return OfKind(SocketIoPacket::Kind::Ignored, attachments);
    }
  }
}

// The event's name as a JSON string, or the reason it cannot be sent.
SocketIoPacket::Encoded EncodeName(std::string_view eventName) {
  if (eventName.empty()) return {{}, "event name is empty"};
  if (SocketIoPacket::IsReservedEventName(eventName)) return {{}, "event name is reserved: " + std::string(eventName)};
  try {
    // dump() both quotes the name and checks it, since it throws on invalid UTF-8.
    return {json(std::string(eventName)).dump(), {}};
  } catch (const json::exception&) {
    return {{}, "event name is not valid UTF-8"};
  }
}

SocketIoPacket::Encoded FinishEvent(const std::string& name, std::string_view argument) {
  std::string frame;
  // The 5 extra bytes are `42[`, the comma and the closing bracket: `"msg"` and `"hi"` give the 14
  // bytes of `42["msg","hi"]`.
  frame.reserve(name.size() + argument.size() + 5);
  frame.append("42[").append(name).append(",").append(argument).append("]");
  // The limit is exclusive: a frame of exactly MAX_MESSAGE_BYTES is refused.
  if (frame.size() >= SocketIoPacket::MAX_MESSAGE_BYTES) {
    return {{}, "event of " + std::to_string(frame.size()) + " bytes is too large to send"};
  }
  return {std::move(frame), {}};
}

}  // namespace

SocketIoPacket SocketIoPacket::Decode(std::string_view frame) {
  if (frame.empty()) return Malformed("empty frame");
  const std::string_view rest = frame.substr(1);
  switch (frame[0]) {
    case '0':
      return DecodeOpen(rest);
    case '1':
      return OfKind(Kind::Close);
    case '2': {
      SocketIoPacket ping = OfKind(Kind::Ping);
      // The data is kept because the pong must repeat it: `2probe` is answered by EncodePong with
      // `3probe`.
      ping.pingData = std::string(rest);
      return ping;
    }
    case '3':
    case '5':
    case '6':
      // Pong, upgrade and noop are valid types that hold nothing for the caller, so they are not
      // reported as malformed.
      return OfKind(Kind::Ignored);
    case '4':
      return DecodeMessage(rest);
    default:
      return Malformed("unknown Engine.IO packet type");
  }
}

SocketIoPacket::Encoded SocketIoPacket::EncodeStringEvent(std::string_view eventName, std::string_view text) {
  Encoded name = EncodeName(eventName);
  if (!name.Ok()) return name;
  std::string argument;
  try {
    argument = json(std::string(text)).dump();
  } catch (const json::exception&) {
    return {{}, "string argument is not valid UTF-8"};
  }
  return FinishEvent(name.frame, argument);
}

SocketIoPacket::Encoded SocketIoPacket::EncodeJsonEvent(std::string_view eventName, std::string_view jsonText) {
  Encoded name = EncodeName(eventName);
  if (!name.Ok()) return name;
  // Parsed only as a check; the text goes out as the caller wrote it, spacing included.
  if (!ParseJson(jsonText)) return {{}, "argument is not valid JSON"};
  return FinishEvent(name.frame, jsonText);
}

std::string SocketIoPacket::EncodeConnect(std::string_view authJson) {
  if (authJson.empty()) return "40";
  const json auth = json::parse(authJson, nullptr, false);
  // Text that does not parse, or is not an object, yields the bare CONNECT. An object is written
  // out again from its parsed form, so its spacing is not kept.
  return auth.is_object() ? "40" + auth.dump() : "40";
}

std::string SocketIoPacket::EncodePong(std::string_view pingData) { return "3" + std::string(pingData); }

bool SocketIoPacket::IsReservedEventName(std::string_view eventName) {
  for (std::string_view reserved : RESERVED_EVENT_NAMES) {
    if (eventName == reserved) return true;
  }
  return false;
}

}  // namespace ludo
