// src/net/download_meter.h: the download window's numbers: speed with its unit, progress in
// thousandths, remaining time. No windows.
#pragma once
#include <cstdint>
#include <optional>

namespace net {

struct Speed {
  std::int64_t value = 0;
  int unit = 0;   // 0 bytes, 1 kilobytes, 2 megabytes per second
};

// Bytes per second of total bytes in elapsed_ms (0 while no millisecond passed), shown in
// bytes up to 10240, then in kilobytes up to 10240, then in megabytes.
Speed download_speed(std::int64_t total, std::uint32_t elapsed_ms);
Speed scale_speed(std::int64_t bytes_per_second);

// Thousandths done: with a length, total of it (capped at 1000; a length of 0 is done);
// without one (length < 0), previous + 1, back to 0 past 1000: a bar that sweeps.
int download_progress(int previous, std::int64_t total, std::int64_t length);

// Seconds left at the rate so far: elapsed_s x (length - total) / total, exact; 0 once the
// announced length is reached or passed, or before the first byte; none when the time does not
// fit the 32 bits the window writes (a huge announced length).
std::optional<std::uint32_t> remaining_seconds(std::uint32_t elapsed_s, std::int64_t total, std::int64_t length);

}  // namespace net
