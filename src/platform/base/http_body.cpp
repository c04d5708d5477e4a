// Reading an HTTP/1.1 answer's head and chunked body exactly.
#include "platform/base/http_body.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {
constexpr std::size_t kLineLimit = 4096;   // a chunk size line, extensions included

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool same_word(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decimal digits only, no sign, within int64; -1 otherwise.
std::int64_t decimal(std::string_view s) {
  if (s.empty()) return -1;
  std::int64_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return -1;
    if (v > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// A line without its end (LF, or CR LF); a CR anywhere else, or another control byte, is no
// part of a well-formed line.
bool clean_line(std::string_view& line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::none_of(line.begin(), line.end(), [](char c) { return (unsigned char)c < 0x20 && c != '\t'; });
}
}  // namespace

std::size_t http_head_end(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') return i + 2;
    if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') return i + 3;
  }
  return 0;
}

HttpHead parse_http_head(std::string_view head) {
  HttpHead h;
  std::size_t at = head.find('\n');
  if (at == std::string_view::npos) return h;
  std::string_view status_line = head.substr(0, at);
  if (!clean_line(status_line)) return h;
  // "HTTP/1.x 200 reason"
  if (status_line.size() < 12 || status_line.substr(0, 7) != "HTTP/1." || status_line[8] != ' ' ||
      (status_line.size() > 12 && status_line[12] != ' '))
    return h;
  for (std::size_t i = 9; i < 12; ++i)
    if (status_line[i] < '0' || status_line[i] > '9') return h;
  h.status = (status_line[9] - '0') * 100 + (status_line[10] - '0') * 10 + (status_line[11] - '0');
  if (h.status < 100) return h;
  // Shown to the user: only what prints, and not a page of it.
  for (std::size_t i = 13; i < status_line.size() && h.reason.size() < 80; ++i)
    if (status_line[i] >= 0x20 && status_line[i] < 0x7f) h.reason += status_line[i];

  bool any_coding = false;
  for (std::size_t from = at + 1; from < head.size();) {
    at = head.find('\n', from);
    if (at == std::string_view::npos) return h;
    std::string_view line = head.substr(from, at - from);
    from = at + 1;
    if (!clean_line(line)) return h;
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || line[0] == ' ' || line[0] == '\t') return h;
    const std::string_view name = line.substr(0, colon), value = trim(line.substr(colon + 1));
    if (name.back() == ' ' || name.back() == '\t') return h;
    if (same_word(name, "content-length")) {
      const std::int64_t n = decimal(value);
      if (n < 0 || (h.length >= 0 && h.length != n)) return h;
      h.length = n;
    } else if (same_word(name, "transfer-encoding")) {
      // Codings may be listed over several headers; chunked counts only as the last one.
      any_coding = true;
      const std::size_t comma = value.rfind(',');
      h.chunked = same_word(trim(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
    } else if (same_word(name, "location")) {
      h.location = std::string(value);
    }
  }
  // With a transfer coding the length header does not apply; without chunked as the last
  // coding, the body runs until the connection closes.
  if (any_coding) h.length = -1;
  h.ok = true;
  return h;
}

bool ChunkedDecoder::size_line() {
  std::string_view line = m_line;
  if (!clean_line(line)) return false;
  std::size_t i = 0;
  std::uint64_t size = 0;
  for (; i < line.size(); ++i) {
    const int d = hex_value(line[i]);
    if (d < 0) break;
    if (size > std::uint64_t(std::numeric_limits<std::int64_t>::max()) >> 4) return false;
    size = size << 4 | std::uint64_t(d);
  }
  if (i == 0) return false;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && line[i] != ';') return false;   // extensions follow a semicolon
  m_left = size;
  m_step = size == 0 ? Step::Trailer : Step::Data;
  return true;
}

ChunkedDecoder::State ChunkedDecoder::feed(std::string_view in, std::string& out) {
  while (!in.empty() && m_state == State::Reading) {
    if (m_step == Step::Data) {
      const std::size_t n = std::size_t(std::min<std::uint64_t>(m_left, in.size()));
      out.append(in.substr(0, n));
      in.remove_prefix(n);
      m_left -= n;
      if (m_left == 0) m_step = Step::DataEnd;
      continue;
    }
    const char c = in.front();
    in.remove_prefix(1);
    if (m_step == Step::DataEnd) {
      // Nothing but the line end may follow a chunk's data.
      if (c == '\r' && m_line.empty()) {
        m_line.push_back(c);   // not = "\r": GCC 12 warns falsely of an overlapping copy
      } else if (c == '\n') {
        m_line.clear();
        m_step = Step::Size;
      } else {
        fail();
      }
      continue;
    }
    if (c != '\n') {
      m_line.push_back(c);
      if (m_step == Step::Size && m_line.size() > kLineLimit) fail();
      if (m_step == Step::Trailer && m_trailer + m_line.size() > kHttpHeadLimit) fail();
      continue;
    }
    if (m_step == Step::Size) {
      if (!size_line()) fail();
    } else {   // a trailer line; the empty one ends the body
      std::string_view line = m_line;
      if (!clean_line(line)) fail();
      else if (line.empty()) m_state = State::Done;
      m_trailer += m_line.size() + 1;
    }
    m_line.clear();
  }
  return m_state;
}

}  // namespace platform
