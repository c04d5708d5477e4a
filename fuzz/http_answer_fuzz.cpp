// libFuzzer target: an HTTP answer as a download reads it: the head, then the body as chunks,
// fed whole and in two pieces split anywhere, which must decode alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/http_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::size_t end = platform::http_head_end(in);
  if (end > size) __builtin_trap();
  const platform::HttpHead head = platform::parse_http_head(in.substr(0, end));
  if (head.ok && (head.status < 100 || head.status > 999 || (head.chunked && head.length != -1))) __builtin_trap();
  const std::string_view body = in.substr(end);
  platform::ChunkedDecoder whole, split;
  std::string a, b;
  const auto sa = whole.feed(body, a);
  const std::size_t cut = size ? data[0] % (body.size() + 1) : 0;
  split.feed(body.substr(0, cut), b);
  const auto sb = split.feed(body.substr(cut), b);
  if (sa != sb || a != b || a.size() > body.size()) __builtin_trap();
  return 0;
}
