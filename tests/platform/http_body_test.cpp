// The HTTP answer head and the chunked body decoder, fed whole and byte by byte.
#include <gtest/gtest.h>

#include "platform/base/http_body.h"

namespace {
using platform::ChunkedDecoder;
using State = ChunkedDecoder::State;

// Checks a decoder that takes a chunked body in pieces, and the functions that find the end of an
// HTTP head and parse it. The framing table runs through decode, which pairs a fresh decoder's
// final state with the bytes it put out, so feeding whole and feeding bytewise must meet one
// expectation. Another test feeds one decoder repeatedly, to show that Done and Broken are final.
struct Decoded {
  State state;
  std::string body;
};

Decoded decode(std::string_view in, bool bytewise) {
  ChunkedDecoder d;
  std::string out;
  // The braces evaluate left to right, so out is copied only after feed has filled it.
  if (!bytewise) return {d.feed(in, out), out};
  // Feeding goes on after Done or Broken, so the state read at the end is right only if both of
  // them stick.
  for (const char c : in) d.feed(std::string_view(&c, 1), out);
  return {d.state(), out};
}

TEST(ChunkedDecoder, FramingTable) {
  // Sizes are hexadecimal: A takes the ten digits, b the eleven letters. 8000000000000000 is 2 to
  // the 63rd, one more than a signed 64-bit integer holds, while many leading zeros before a 3
  // still mean 3.
  const struct {
    const char* name;
    std::string in;
    State state;
    std::string body;   // what came out, also when it broke
  } cases[] = {
      {"two chunks", "4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", State::Done, "Wikipedia"},
      {"hex both cases, extension, trailer", "A;name=v\r\n0123456789\r\nb \t;x\r\nabcdefghijk\r\n0\r\nX-T: 1\r\n\r\nmore",
       State::Done, "0123456789abcdefghijk"},
      {"bare line feeds", "3\nabc\n0\n\n", State::Done, "abc"},
      {"leading zeros", "0000000000000000000003\r\nabc\r\n0\r\n\r\n", State::Done, "abc"},
      {"size no number", "zz\r\nabc\r\n0\r\n\r\n", State::Broken, ""},
      {"size with sign", "+3\r\nabc\r\n0\r\n\r\n", State::Broken, ""},
      {"empty size line", "\r\nabc\r\n", State::Broken, ""},
      {"junk after the size", "3 x\r\nabc\r\n0\r\n\r\n", State::Broken, ""},
      {"size beyond 63 bits", "8000000000000000\r\n", State::Broken, ""},
      {"data longer than its size", "3\r\nabcd\r\n0\r\n\r\n", State::Broken, "abc"},
      {"stray carriage return in a size line", "3\r\r\nabc\r\n", State::Broken, ""},
      {"cut mid-chunk", "a\r\n01234", State::Reading, "01234"},
      {"missing final chunk", "3\r\nabc\r\n", State::Reading, "abc"},
      {"last chunk without its empty line", "3\r\nabc\r\n0\r\n", State::Reading, "abc"},
      {"overlong size line", "1;" + std::string(5000, 'e') + "\r\n", State::Broken, ""},
      {"endless trailer", "0\r\n" + std::string(70000, 't'), State::Broken, ""},
  };
  for (const auto& c : cases) {
    for (const bool bytewise : {false, true}) {
      const Decoded d = decode(c.in, bytewise);
      EXPECT_EQ(d.state, c.state) << c.name << (bytewise ? " (bytewise)" : "");
      // With size 3 and data abcd, abc is already out when d turns up where the line end belongs,
      // so a Broken body need not be empty.
      EXPECT_EQ(d.body, c.body) << c.name << (bytewise ? " (bytewise)" : "");
    }
  }
}

TEST(ChunkedDecoder, StaysBrokenAndIgnoresWhatFollowsTheEnd) {
  ChunkedDecoder d;
  std::string out;
  EXPECT_EQ(d.feed("x\r\n", out), State::Broken);
  EXPECT_EQ(d.feed("3\r\nabc\r\n0\r\n\r\n", out), State::Broken);
  EXPECT_EQ(out, "");
  ChunkedDecoder done;
  EXPECT_EQ(done.feed("0\r\n\r\n", out), State::Done);
  EXPECT_EQ(done.feed("5\r\nhello\r\n", out), State::Done);
  EXPECT_EQ(out, "");
}

TEST(HttpHead, EndAndFields) {
  // 0 means the empty line has not come yet; otherwise the result is the offset just past it, 17 +
  // 6 + 2 = 25 in the next check.
  EXPECT_EQ(platform::http_head_end("HTTP/1.1 200 OK\r\nA: b\r\n"), 0u);
  EXPECT_EQ(platform::http_head_end("HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody"), 25u);
  EXPECT_EQ(platform::http_head_end("HTTP/1.0 200 OK\n\nbody"), 17u);

  const struct {
    const char* head;
    bool ok;
    int status;
    // Set only when chunked is the last coding, whatever its letter case.
    bool chunked;
    // -1 means no length, also where chunked overrides a Content-Length of 9. Repeated equal
    // lengths are accepted, differing ones refuse the head.
    std::int64_t length;
    const char* location;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 42\r\n\r\n", true, 200, false, 42, ""},
      {"HTTP/1.1 200 OK\r\ncontent-length:  7 \r\nContent-Length: 7\r\n\r\n", true, 200, false, 7, ""},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, Chunked\r\nContent-Length: 9\r\n\r\n", true, 200, true, -1, ""},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n", true, 200, false, -1, ""},
      {"HTTP/1.0 302 Found\r\nLocation: /elsewhere?a=1\r\n\r\n", true, 302, false, -1, "/elsewhere?a=1"},
      {"HTTP/1.1 204\r\n\r\n", true, 204, false, -1, ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: 7\r\nContent-Length: 8\r\n\r\n", false, 200, false, 7, ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, 200, false, -1, ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false, 200, false, -1, ""},
      {"HTTP/1.1 200 OK\r\nContent-Length : 5\r\n\r\n", false, 200, false, -1, ""},
      {"HTTP/1.1 200 OK\r\n folded: line\r\n\r\n", false, 200, false, -1, ""},
      {"HTTP/1.1 2x0 OK\r\n\r\n", false, 0, false, -1, ""},
      {"HTTP/1.1 099 Low\r\n\r\n", false, 0, false, -1, ""},
      {"ICY 200 OK\r\n\r\n", false, 0, false, -1, ""},
  };
  for (const auto& c : cases) {
    const platform::HttpHead h = platform::parse_http_head(c.head);
    EXPECT_EQ(h.ok, c.ok) << c.head;
    // For a refused head only ok is compared, not the row's other columns.
    if (!c.ok) continue;
    EXPECT_EQ(h.status, c.status) << c.head;
    EXPECT_EQ(h.chunked, c.chunked) << c.head;
    EXPECT_EQ(h.length, c.length) << c.head;
    EXPECT_EQ(h.location, c.location) << c.head;
  }
  // The reason phrase is shown to the user: only what prints, and not a page of it.
  EXPECT_EQ(platform::parse_http_head("HTTP/1.1 500 Internal Server Error\r\n\r\n").reason, "Internal Server Error");
  // The tab and the two bytes above 127 vanish without a substitute; the space stays.
  EXPECT_EQ(platform::parse_http_head("HTTP/1.1 503 Slow\tdown \xff\x80now\r\n\r\n").reason, "Slowdown now");
  EXPECT_EQ(platform::parse_http_head("HTTP/1.1 500 " + std::string(300, 'r') + "\r\n\r\n").reason, std::string(80, 'r'));
}
}  // namespace
