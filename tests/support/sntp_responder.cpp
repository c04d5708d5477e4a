// The loopback time server of the tests.
#include "support/sntp_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "net/sntp.h"

namespace support {
namespace {
// Writes t big-endian, lowest byte last: t = 0x0102 gives p[6] = 1, p[7] = 2 and zeros before
// them.
void put_time(std::uint8_t* p, std::uint64_t t) {
  for (int i = 7; i >= 0; --i, t >>= 8) p[i] = std::uint8_t(t & 0xFF);
}
}  // namespace

// Binding to port 0 lets the system pick a free port, which getsockname reads back. The thread
// starts last, so serve() finds the socket ready.
SntpResponder::SntpResponder(double offset_seconds) : m_offset(offset_seconds) {
  m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
  m_port = ntohs(a.sin_port);
  m_thread = std::thread([this] { serve(); });
}

// The socket is closed after the join, since serve() may still be polling it; the 20 ms poll
// timeout bounds how long an idle thread takes to see m_stop.
SntpResponder::~SntpResponder() {
  m_stop = true;
  m_thread.join();
  ::close(m_fd);
}

void SntpResponder::serve() {
  while (!m_stop) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;   // wakes up to notice m_stop
    std::uint8_t req[48];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    // Shorter datagrams get no reply. A longer one is cut to the buffer's 48 bytes and is
    // answered.
    if (::recvfrom(m_fd, req, sizeof req, 0, reinterpret_cast<sockaddr*>(&from), &len) != 48) continue;
    const double now = std::chrono::duration<double>(
        std::chrono::system_clock::now().time_since_epoch()).count() + m_offset;
    const std::uint64_t t = net::ntp_from_unix_seconds(now);
    std::uint8_t reply[48] = {};
    // (4 << 3) | 4 is 0x24; the two leap bits on top stay 0.
    reply[0] = (4 << 3) | 4;   // version 4, server
    reply[1] = 2;              // stratum
    for (int i = 0; i < 8; ++i) reply[24 + i] = req[40 + i];   // origin: the request's transmit
    // Receive and transmit time are the same value, so the client reckons no time spent inside the
    // server.
    put_time(reply + 32, t);
    put_time(reply + 40, t);
    ++m_answered;   // counted before the client can see the reply
    ::sendto(m_fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), len);
  }
}
}  // namespace support
