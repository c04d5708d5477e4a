// src/net/sntp.h: a simple network time client over UDP, and the system clock behind an
// interface so that nothing but the real program ever sets it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace net {

// NTP timestamps: seconds since 1900 in the high 32 bits, the fraction in the low 32.
using NtpTime = std::uint64_t;
NtpTime ntp_from_unix_seconds(double unix_seconds);
double unix_seconds_from_ntp(NtpTime t);

using SntpPacket = std::array<std::uint8_t, 48>;
// A client request (version 4, mode 3) carrying transmit in its transmit timestamp.
SntpPacket sntp_request(NtpTime transmit);

// Offset of the server's clock from ours in seconds, from a reply to the request sent at
// sent and received at received; nothing when the reply does not answer that request (not a
// server reply, origin timestamp not ours, stratum outside 1..15, no transmit time).
std::optional<double> sntp_offset(const std::uint8_t* reply, std::size_t size, NtpTime sent,
                                  NtpTime received);

// The computer's clock. shift moves it by seconds; false when that is not allowed.
class SystemClock {
public:
  virtual ~SystemClock() = default;
  virtual bool shift(double seconds) = 0;
};
SystemClock& system_clock();
// Tests replace the clock; nullptr gives back the real one.
void set_system_clock_for_test(std::unique_ptr<SystemClock> clock);

enum class SyncResult { Synced, NoAnswer, ClockNotSet };

// The client of the main window: asks Host at Port and, on a valid answer, sets the clock.
class SntpClient {
public:
  std::string Host;
  int Port = 123;
  int ReceiveTimeout = 20000;   // ms
  double LastOffset = 0;        // seconds, of the last valid answer
  // Asks the server; a valid answer sets LastOffset and then the clock.
  SyncResult SyncTime();
};

}  // namespace net
