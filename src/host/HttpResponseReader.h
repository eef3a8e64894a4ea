#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludo {

// Reads one HTTP/1.1 answer as its bytes arrive: the status line and headers, then a body framed
// by Content-Length, by chunks, or by the end of the connection. Interim answers ("100 Continue")
// are skipped. A body larger than the limit, or a head past HEAD_LIMIT, fails the read instead of
// being held.
class HttpResponseReader {
 public:
  static constexpr std::size_t HEAD_LIMIT = 64 * 1024;

  enum class State { Reading, Done, Failed };

  explicit HttpResponseReader(std::size_t maxBodyBytes);

  State Feed(std::string_view bytes);
  // The connection ended: completes a body framed by the end, fails anything cut short.
  State End();

  [[nodiscard]] State Current() const { return state; }
  [[nodiscard]] int Status() const { return status; }
  [[nodiscard]] const std::string& StatusLine() const { return statusLine; }
  // Where a redirect points; empty when the answer named no place.
  [[nodiscard]] const std::string& Location() const { return location; }
  [[nodiscard]] std::string& Body() { return body; }
  [[nodiscard]] const std::string& Error() const { return error; }
  [[nodiscard]] bool ReceivedAnything() const { return received; }

 private:
  enum class Framing { None, Length, Chunked, UntilClose };
  enum class ChunkStep { Size, Data, DataEnd, Trailer };

  State ReadHead();
  bool ParseHead(std::string_view head);
  void ReadBody();
  void ReadChunks();
  void Append(std::string_view bytes);
  State Fail(std::string reason);
  // Takes one line (without its line break) from `pending`; false when none is complete yet.
  bool TakeLine(std::string& line);

  std::size_t maxBodyBytes;
  State state = State::Reading;
  bool inBody = false;
  bool received = false;
  std::string pending;  // bytes received but not read yet
  int status = 0;
  std::string statusLine;
  std::string location;
  Framing framing = Framing::None;
  std::uint64_t remaining = 0;  // of the body or the current chunk
  ChunkStep chunkStep = ChunkStep::Size;
  std::string body;
  std::string error;
};

}  // namespace ludo
