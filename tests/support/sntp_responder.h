// A time server on 127.0.0.1 for tests: answers requests on a port of its own with a clock
// that runs ahead of ours by a given offset, until it is destroyed.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

namespace support {
class SntpResponder {
public:
  explicit SntpResponder(double offset_seconds);
  ~SntpResponder();
  SntpResponder(const SntpResponder&) = delete;
  SntpResponder& operator=(const SntpResponder&) = delete;
  int port() const { return m_port; }
  int answered() const { return m_answered; }
private:
  void serve();
  double m_offset;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_answered{0};
  std::thread m_thread;
};
}  // namespace support
