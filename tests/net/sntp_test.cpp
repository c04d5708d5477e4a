// The network time client: reply checks, and a query of a loopback server that never touches
// the machine's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "net/sntp.h"
#include "support/sntp_responder.h"

namespace {
// Stores t big-endian, the byte order of NTP fields: the loop fills the last byte first from the
// low end of t. A value of 0x0102 leaves 01 in p[6], 02 in p[7] and zeros before them.
void put_time(std::uint8_t* p, std::uint64_t t) {
  for (int i = 7; i >= 0; --i, t >>= 8) p[i] = std::uint8_t(t & 0xFF);
}

TEST(Sntp, RequestCarriesOurTransmitTime) {
  const net::NtpTime t = net::ntp_from_unix_seconds(1700000000.25);
  const net::SntpPacket p = net::sntp_request(t);
  // The first byte packs the mode into its low three bits (3 is a client) and the protocol version
  // into the three above them.
  EXPECT_EQ(p[0] & 7, 3);
  EXPECT_EQ(p[0] >> 3 & 7, 4);
  std::uint64_t back = 0;
  for (int i = 40; i < 48; ++i) back = back << 8 | p[i];
  EXPECT_EQ(back, t);
  EXPECT_NEAR(net::unix_seconds_from_ntp(t), 1700000000.25, 1e-6);
}

TEST(Sntp, ReplyMustAnswerOurRequest) {
  const net::NtpTime sent = net::ntp_from_unix_seconds(1000.0);
  const net::NtpTime received = net::ntp_from_unix_seconds(1000.2);
  // The server's time serves as both its receive and its transmit time below, so the offset is the
  // mean of 1010.1 - 1000.0 and 1010.1 - 1000.2: (10.1 + 9.9) / 2 = 10.0.
  const net::NtpTime server = net::ntp_from_unix_seconds(1010.1);   // 10 s ahead
  struct Row {
    const char* what;
    int mode, stratum;
    net::NtpTime origin, transmit;
    std::size_t size;
    bool valid;
  };
  const Row rows[] = {
      {"good", 4, 2, sent, server, 48, true},
      {"client mode", 3, 2, sent, server, 48, false},
      {"broadcast mode", 5, 2, sent, server, 48, false},
      {"stratum 0 (kiss of death)", 4, 0, sent, server, 48, false},
      {"stratum 16", 4, 16, sent, server, 48, false},
      {"another request's origin", 4, 2, sent + 1, server, 48, false},
      {"no transmit time", 4, 2, sent, 0, 48, false},
      {"short", 4, 2, sent, server, 47, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::uint8_t reply[48] = {};
    reply[0] = std::uint8_t((4 << 3) | r.mode);
    reply[1] = std::uint8_t(r.stratum);
    put_time(reply + 24, r.origin);
    // The receive time stays valid in all rows, so "no transmit time" can fail through its
    // transmit field alone.
    put_time(reply + 32, server);
    put_time(reply + 40, r.transmit);
    // The buffer has 48 bytes even in the "short" row; the size argument alone says 47.
    const auto offset = net::sntp_offset(reply, r.size, sent, received);
    EXPECT_EQ(offset.has_value(), r.valid);
    if (offset) { EXPECT_NEAR(*offset, 10.0, 1e-6); }
  }
}

// The client code owns the clock once it is installed, so the shifts go to a vector that belongs
// to the test and can be read afterwards.
class FakeClock : public net::SystemClock {
public:
  FakeClock(bool allowed, std::vector<double>* shifts) : m_allowed(allowed), m_shifts(shifts) {}
  bool shift(double seconds) override {
    // A refused shift is not recorded, which is why the refusing run below expects an empty list.
    if (m_allowed) m_shifts->push_back(seconds);
    return m_allowed;
  }
private:
  bool m_allowed;
  std::vector<double>* m_shifts;
};

struct ClockGuard {
  ~ClockGuard() { net::set_system_clock_for_test(nullptr); }
};

TEST(Sntp, LoopbackServerGivesTheOffset) {
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    ClockGuard guard;
    std::vector<double> shifts;
    net::set_system_clock_for_test(std::make_unique<FakeClock>(allowed, &shifts));
    support::SntpResponder server(100.0);
    net::SntpClient client;
    client.Host = "127.0.0.1";
    client.Port = server.port();
    client.ReceiveTimeout = 5000;   // a guard only: the loopback server answers at once
    const net::SyncResult r = client.SyncTime();
    EXPECT_EQ(r, allowed ? net::SyncResult::Synced : net::SyncResult::ClockNotSet);
    // The measured offset is kept even when the clock refuses the shift: both runs check it.
    EXPECT_NEAR(client.LastOffset, 100.0, 1.0);
    EXPECT_EQ(shifts.size(), allowed ? 1u : 0u);
  }
}

TEST(Sntp, NoServerNoAnswer) {
  ClockGuard guard;
  std::vector<double> shifts;
  net::set_system_clock_for_test(std::make_unique<FakeClock>(true, &shifts));
  int port = 0;
  { support::SntpResponder gone(0); port = gone.port(); }   // a port nobody listens on now
  net::SntpClient client;
  client.Host = "127.0.0.1";
  client.Port = port;
  client.ReceiveTimeout = 5000;
  EXPECT_EQ(client.SyncTime(), net::SyncResult::NoAnswer);
  client.Host = "";
  EXPECT_EQ(client.SyncTime(), net::SyncResult::NoAnswer);
  // This clock would have accepted a shift, so an empty list shows that neither failed query asked
  // for one.
  EXPECT_TRUE(shifts.empty());
}
}  // namespace
