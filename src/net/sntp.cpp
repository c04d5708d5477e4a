// The network time client: one request, a checked reply, the clock moved by the offset.
#include "net/sntp.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace net {
namespace {
constexpr double kNtpToUnix = 2208988800.0;   // seconds from 1900 to 1970

double now_unix() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Builds the value from the most significant byte down, which is network order, whatever the
// machine's own byte order.
NtpTime read_time(const std::uint8_t* p) {
  NtpTime t = 0;
  for (int i = 0; i < 8; ++i) t = (t << 8) | p[i];
  return t;
}

void write_time(std::uint8_t* p, NtpTime t) {
  for (int i = 7; i >= 0; --i) {
    p[i] = std::uint8_t(t & 0xFF);
    t >>= 8;
  }
}

// Moves the machine's real-time clock relative to its present reading, so time spent waiting for
// the reply does not make the correction stale.
class RealClock : public SystemClock {
public:
  bool shift(double seconds) override {
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return false;
    const double t = double(ts.tv_sec) + ts.tv_nsec / 1e9 + seconds;
    timespec set{};
    // Rounding down rather than towards zero keeps tv_nsec from going negative: t = -0.25 gives -1
    // s and 750000000 ns.
    set.tv_sec = time_t(std::floor(t));
    set.tv_nsec = long((t - std::floor(t)) * 1e9);
    return clock_settime(CLOCK_REALTIME, &set) == 0;   // EPERM without the privilege
  }
};

// Holds the replacement clock, empty until a test sets one; the local static is built on first
// use, so initialisation order across files does not matter.
std::unique_ptr<SystemClock>& test_clock() {
  static std::unique_ptr<SystemClock> c;
  return c;
}

// Owns the descriptor, so each early return in ask closes it; copying is deleted because two
// owners would close it twice.
class Socket {
public:
  explicit Socket(int fd) : m_fd(fd) {}
  ~Socket() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return m_fd; }
private:
  int m_fd;
};

// One request and its checked reply through a socket connected to the server.
std::optional<double> ask(const addrinfo* a, int timeout_ms) {
  Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
  // Connecting a datagram socket sends nothing; it limits reception to this peer and lets a
  // refusal surface as an error from recv.
  if (s.fd() < 0 || ::connect(s.fd(), a->ai_addr, a->ai_addrlen) != 0) return std::nullopt;
  // Serves twice: as the departure time in the offset and as the token the reply must echo, so the
  // same value has to go to both.
  const NtpTime sent = ntp_from_unix_seconds(now_unix());
  const SntpPacket req = sntp_request(sent);
  if (::send(s.fd(), req.data(), req.size(), 0) != ssize_t(req.size())) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Recomputed each round from one steady deadline, so stray datagrams cannot prolong the wait
    // and changes to the system clock do not affect it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{s.fd(), POLLIN, 0};
    if (::poll(&p, 1, int(left)) <= 0) return std::nullopt;
    std::uint8_t buf[512];
    const ssize_t n = ::recv(s.fd(), buf, sizeof buf, 0);
    if (n < 0) return std::nullopt;   // refused: nobody listens there
    // Read right after recv, since any delay here would count as travel time and skew the offset.
    const NtpTime received = ntp_from_unix_seconds(now_unix());
    // A stray datagram that answers another request is dropped; we keep waiting.
    if (auto offset = sntp_offset(buf, std::size_t(n), sent, received)) return offset;
  }
}
}  // namespace

// Whole seconds go in the upper 32 bits, the fraction in units of 1/2^32 second below. 1.5 becomes
// 2208988801 above and 0x80000000 below.
NtpTime ntp_from_unix_seconds(double unix_seconds) {
  const double t = unix_seconds + kNtpToUnix;
  const double whole = std::floor(t);
  const auto frac = std::uint64_t((t - whole) * 4294967296.0);
  return (std::uint64_t(whole) << 32) | (frac & 0xFFFFFFFFu);
}

double unix_seconds_from_ntp(NtpTime t) {
  return double(t >> 32) + double(t & 0xFFFFFFFFu) / 4294967296.0 - kNtpToUnix;
}

SntpPacket sntp_request(NtpTime transmit) {
  SntpPacket p{};
  p[0] = (4 << 3) | 3;   // version 4, client
  // Bytes 40 to 47 are the transmit time; a server copies them to bytes 24 to 31 of its reply,
  // where sntp_offset looks for them.
  write_time(p.data() + 40, transmit);
  return p;
}

std::optional<double> sntp_offset(const std::uint8_t* reply, std::size_t size, NtpTime sent,
                                  NtpTime received) {
  // The size test comes first because the reads below reach up to byte 47.
  if (size < 48) return std::nullopt;
  if ((reply[0] & 7) != 4) return std::nullopt;                  // a server's reply
  if (reply[1] < 1 || reply[1] > 15) return std::nullopt;        // a synchronised server
  if (read_time(reply + 24) != sent) return std::nullopt;        // answers our request
  const NtpTime server_rx = read_time(reply + 32);
  const NtpTime server_tx = read_time(reply + 40);
  if (server_tx == 0) return std::nullopt;
  const double t1 = unix_seconds_from_ntp(sent), t2 = unix_seconds_from_ntp(server_rx),
               t3 = unix_seconds_from_ntp(server_tx), t4 = unix_seconds_from_ntp(received);
  // Averages the two legs, so equal travel times cancel out. With t1 = 100, t2 = 105.1, t3 = 105.2
  // and t4 = 100.3 the legs give 5.1 and 4.9, so the offset is 5: positive means the server is
  // ahead.
  return ((t2 - t1) + (t3 - t4)) / 2;
}

SystemClock& system_clock() {
  if (test_clock()) return *test_clock();
  static RealClock real;
  return real;
}

// Takes ownership and destroys the previous replacement, so a reference obtained earlier from
// system_clock() to that one must no longer be used. A null pointer brings the real clock back.
void set_system_clock_for_test(std::unique_ptr<SystemClock> clock) { test_clock() = std::move(clock); }

SyncResult SntpClient::SyncTime() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  const std::string port = std::to_string(Port);
  if (Host.empty() || ::getaddrinfo(Host.c_str(), port.c_str(), &hints, &list) != 0) return SyncResult::NoAnswer;
  std::optional<double> offset;
  // Tries the addresses in turn until one gives a valid offset. Each has its own ReceiveTimeout,
  // so a silent host with three addresses can block the caller for three times that long.
  for (const addrinfo* a = list; a && !offset; a = a->ai_next) offset = ask(a, ReceiveTimeout);
  ::freeaddrinfo(list);
  if (!offset) return SyncResult::NoAnswer;
  // Stored before the clock is moved, so the measured offset remains available when the result is
  // ClockNotSet.
  LastOffset = *offset;
  return system_clock().shift(*offset) ? SyncResult::Synced : SyncResult::ClockNotSet;
}

}  // namespace net
