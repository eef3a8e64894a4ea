/*
 * Turns the bytes of an answer, cut anywhere, into a status, a redirect target and a body. Feed()
 * adds them to one pending buffer; the head is parsed first and picks the framing, then the body
 * readers take what they can use from the front of the buffer and leave the rest for the next
 * call. The state leaves Reading once, for Done or Failed, and later calls change nothing. The
 * owner must call End() when the connection closes, because a body with neither length nor chunks
 * is completed only there.
 */
#include "host/HttpResponseReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ludo {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// True only when the whole text is a number that fits: "12a" stops at the 'a' and is refused, as
// are an empty text, a sign and an overflow.
bool ParseNumber(std::string_view text, std::uint64_t& value, int base) {
  if (text.empty()) return false;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return code == std::errc() && end == text.data() + text.size();
}

}  // namespace

HttpResponseReader::HttpResponseReader(std::size_t limit) : maxBodyBytes(limit) {}

HttpResponseReader::State HttpResponseReader::Feed(std::string_view bytes) {
  if (state != State::Reading) return state;
  received = received || !bytes.empty();
  pending.append(bytes);
  // The head of an interim answer is followed by the real one in the same bytes.
  while (state == State::Reading && !inBody) {
    // ReadHead() removes a head only when it is whole, so an unchanged size means waiting for more
    // bytes. An interim head shrinks the buffer and the loop goes on to the next one.
    const std::size_t before = pending.size();
    ReadHead();
    if (pending.size() == before) break;  // no whole head yet
  }
  if (state == State::Reading && inBody) ReadBody();
  return state;
}

HttpResponseReader::State HttpResponseReader::End() {
  if (state != State::Reading) return state;
  if (!received) return Fail("Empty reply from server");
  // Here the close is the regular end of the body. A head still incomplete, a length not reached
  // or a missing last chunk falls through to the failure.
  if (inBody && framing == Framing::UntilClose) {
    state = State::Done;
    return state;
  }
  return Fail("Connection closed before the whole answer arrived");
}

HttpResponseReader::State HttpResponseReader::ReadHead() {
  auto end = pending.find("\r\n\r\n");
  std::size_t breakLength = 4;
  // The earlier of the two kinds of empty line ends the head. If a head uses bare line feeds and
  // its body holds "\r\n\r\n", taking the later one would swallow part of the body.
  if (const auto bare = pending.find("\n\n"); bare != std::string::npos && (end == std::string::npos || bare < end)) {
    end = bare;
    breakLength = 2;
  }
  if (end == std::string::npos) {
    if (pending.size() > HEAD_LIMIT) return Fail("Response header too large");
    return state;
  }
  const std::string head = pending.substr(0, end);
  pending.erase(0, end + breakLength);
  if (!ParseHead(head)) return state;
  if (status >= 100 && status < 200) return state;  // interim: the next head follows
  inBody = true;
  // These statuses carry no body whatever their headers say; waiting for one would stall on a
  // connection kept open.
  if (status == 204 || status == 304) framing = Framing::None;
  if (framing == Framing::None) state = State::Done;
  return state;
}

bool HttpResponseReader::ParseHead(std::string_view head) {
  std::size_t lineEnd = head.find('\n');
  const std::string_view first = Trim(head.substr(0, lineEnd));
  // "HTTP/1.1 200 OK": the version, a space, three digits, then an optional reason.
  std::uint64_t code = 0;
  // Exactly three characters are read as the code, so "HTTP/1.1 20" yields 20 and is refused by
  // the lower bound.
  if (!first.starts_with("HTTP/") || first.find(' ') == std::string_view::npos ||
      !ParseNumber(first.substr(first.find(' ') + 1, 3), code, 10) || code < 100 || code > 999) {
    Fail("Unsupported answer from the server");
    return false;
  }
  status = static_cast<int>(code);
  statusLine = std::string(first);
  // Each head starts from these defaults, so nothing an interim answer said carries over to the
  // real one.
  framing = Framing::UntilClose;
  location.clear();
  bool haveLength = false;
  while (lineEnd != std::string_view::npos) {
    const std::size_t start = lineEnd + 1;
    lineEnd = head.find('\n', start);
    const std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
      // Only the last coding listed decides the framing: "gzip, chunked" counts as chunked.
      const std::string_view last = Trim(value.substr(value.rfind(',') == std::string_view::npos ? 0 : value.rfind(',') + 1));
      if (EqualsIgnoringCase(last, "chunked")) framing = Framing::Chunked;
    } else if (EqualsIgnoringCase(name, "Content-Length") && framing != Framing::Chunked) {
      std::uint64_t length = 0;
      // A repeated length must agree with the first, still held in `remaining`: 10 and 10 pass, 10
      // and 12 fail.
      if (!ParseNumber(value, length, 10) || (haveLength && length != remaining)) {
        Fail("Invalid Content-Length in the answer");
        return false;
      }
      haveLength = true;
      remaining = length;
      framing = Framing::Length;
    } else if (EqualsIgnoringCase(name, "Location")) {
      location = std::string(value);
    }
  }
  // Chunked framing wins over a length, as HTTP/1.1 says.
  if (framing == Framing::Chunked) remaining = 0;
  // A declared length over the limit fails here, before any of the body is stored.
  if (framing == Framing::Length && remaining > maxBodyBytes) {
    Fail("Response larger than " + std::to_string(maxBodyBytes) + " bytes");
    return false;
  }
  // An empty body needs no more bytes, so ReadHead() can finish at once.
  if (framing == Framing::Length && remaining == 0) framing = Framing::None;
  return true;
}

void HttpResponseReader::ReadBody() {
  if (framing == Framing::Chunked) return ReadChunks();
  if (framing == Framing::UntilClose) {
    Append(pending);
    pending.clear();
    return;
  }
  // The minimum is taken in 64 bits and is at most pending.size(), so the cast loses nothing even
  // where size_t is narrower.
  const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, pending.size()));
  Append(std::string_view(pending).substr(0, take));
  pending.erase(0, take);
  remaining -= take;
  // Append() may just have failed the read, and that must not be overwritten with Done.
  if (state == State::Reading && remaining == 0) state = State::Done;
}

// chunkStep remembers where the last call stopped, so a chunk may be split at any byte.
// "5\r\nhello\r\n0\r\n\r\n" goes through Size (5), Data, DataEnd, Size (0) and Trailer, where the
// empty line gives Done.
void HttpResponseReader::ReadChunks() {
  std::string line;
  while (state == State::Reading) {
    if (chunkStep == ChunkStep::Size) {
      if (!TakeLine(line)) return;
      // What follows a ';' is a chunk extension and is dropped: "1A;x=y" gives 0x1A, 26 bytes.
      const std::string_view size = Trim(std::string_view(line).substr(0, line.find(';')));
      if (!ParseNumber(size, remaining, 16)) {
        Fail("Invalid chunk in the answer");
        return;
      }
      chunkStep = remaining == 0 ? ChunkStep::Trailer : ChunkStep::Data;
    } else if (chunkStep == ChunkStep::Data) {
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, pending.size()));
      Append(std::string_view(pending).substr(0, take));
      pending.erase(0, take);
      remaining -= take;
      if (remaining > 0) return;
      chunkStep = ChunkStep::DataEnd;
    } else if (chunkStep == ChunkStep::DataEnd) {
      if (!TakeLine(line)) return;
      if (!Trim(line).empty()) {
        Fail("Invalid chunk in the answer");
        return;
      }
      chunkStep = ChunkStep::Size;
    } else {
      if (!TakeLine(line)) return;
      if (Trim(line).empty()) state = State::Done;  // trailer fields end with an empty line
    }
  }
}

// Leaves a carriage return at the end of the line, which the callers trim. An unfinished line past
// HEAD_LIMIT fails the read, so a peer cannot grow the buffer without end.
bool HttpResponseReader::TakeLine(std::string& line) {
  const auto end = pending.find('\n');
  if (end == std::string::npos) {
    if (pending.size() > HEAD_LIMIT) Fail("Invalid chunk in the answer");
    return false;
  }
  line = pending.substr(0, end);
  pending.erase(0, end + 1);
  return true;
}

void HttpResponseReader::Append(std::string_view bytes) {
  // Compares with the room left because adding the two sizes could overflow. With a limit of 10
  // and 8 bytes held, 2 more fit and 3 fail.
  if (bytes.size() > maxBodyBytes - body.size()) {
    Fail("Response larger than " + std::to_string(maxBodyBytes) + " bytes");
    return;
  }
  body.append(bytes);
}

HttpResponseReader::State HttpResponseReader::Fail(std::string reason) {
  // Only the first failure is kept, and the partial body is dropped with it.
  if (state == State::Reading) {
    state = State::Failed;
    error = std::move(reason);
    body.clear();
  }
  return state;
}

}  // namespace ludo
