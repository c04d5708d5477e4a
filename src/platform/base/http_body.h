// src/platform/base/http_body.h: the parts of an HTTP/1.1 answer a download must read exactly: the
// head (status, length, chunked or not, redirect target) and a chunked body. Pure code: the
// socket side is in http_fetch.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kHttpHeadLimit = 65536;   // a longer head is refused

// Where the head ends (just past its empty line) in bytes, 0 while it has not all arrived.
std::size_t http_head_end(std::string_view bytes);

struct HttpHead {
  bool ok = false;            // the status line and every header could be read
  int status = 0;
  std::string reason;         // the status line's reason phrase: printable ASCII, at most 80
  bool chunked = false;       // the body comes in chunks (the last transfer coding)
  std::int64_t length = -1;   // Content-Length; -1 when none (or when chunked)
  std::string location;       // the Location header, as sent
};
// head: up to and including the empty line. Conflicting or malformed lengths make it not ok.
HttpHead parse_http_head(std::string_view head);

// A chunked body, fed as it arrives. Anything that is not exactly chunked framing (a size that
// is no hexadecimal number or does not fit, data not followed by its line end, an overlong
// size or trailer line) breaks it for good; a body that stops before the last chunk and its
// trailer is simply never done.
class ChunkedDecoder {
public:
  enum class State { Reading, Done, Broken };
  // Appends the body bytes in `in` to out. Bytes after the end are ignored.
  State feed(std::string_view in, std::string& out);
  State state() const { return m_state; }

private:
  enum class Step { Size, Data, DataEnd, Trailer };
  bool size_line();
  void fail() { m_state = State::Broken; }

  State m_state = State::Reading;
  Step m_step = Step::Size;
  std::string m_line;             // the line being gathered (size, line end or trailer)
  std::uint64_t m_left = 0;       // data bytes left in the current chunk
  std::size_t m_trailer = 0;      // trailer bytes so far
};

}  // namespace platform
