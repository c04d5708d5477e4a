// The download window's speed, progress and remaining time.
#include "net/download_meter.h"

#include <limits>

namespace net {

Speed scale_speed(std::int64_t bytes_per_second) {
  Speed s{bytes_per_second, 0};
  if (s.value > 10240) {
    s.value /= 1024;
    s.unit = 1;
    if (s.value > 10240) {
      s.value /= 1024;
      s.unit = 2;
    }
  }
  return s;
}

Speed download_speed(std::int64_t total, std::uint32_t elapsed_ms) {
  return scale_speed(elapsed_ms == 0 ? 0 : 1000 * total / std::int64_t(elapsed_ms));
}

int download_progress(int previous, std::int64_t total, std::int64_t length) {
  if (length < 0) return previous + 1 > 1000 ? 0 : previous + 1;
  if (length == 0 || total >= length) return 1000;   // nothing to divide by: done
  return int(total * 1000 / length);
}

std::optional<std::uint32_t> remaining_seconds(std::uint32_t elapsed_s, std::int64_t total, std::int64_t length) {
  if (total <= 0 || length < 0 || total >= length) return 0;
  // Mended: the product overflowed 64 bits for a huge announced length and showed a wrapped time.
  const unsigned __int128 left = (unsigned __int128)elapsed_s * std::uint64_t(length - total) / std::uint64_t(total);
  if (left > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return std::uint32_t(left);
}

}  // namespace net
