// A wave output for tests: records the bytes of every playback and finishes after a chosen
// number of waits, running a chosen action inside the first wait (a key pressed during play).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/wave_out.h"

namespace support {
class FakeWaveOut : public platform::WaveOut {
public:
  bool device = true;                 // false: no device, open() fails
  platform::WaveFormat format;
  std::vector<std::string> played;    // the bytes of each write()
  int waits_before_end = 0;           // wait_done() answers false this often after a write
  std::function<void()> during;       // runs once, inside the next wait
  int closes = 0;

  bool open(const platform::WaveFormat& f) override {
    if (!device) return false;
    format = f;
    return true;
  }
  void write(const std::vector<platform::WaveSpan>& spans) override {
    std::string bytes;
    for (const platform::WaveSpan& s : spans)
      for (int r = 0; r < s.repeats; ++r) bytes.append(reinterpret_cast<const char*>(s.data), s.bytes);
    played.push_back(std::move(bytes));
    m_left = waits_before_end;
  }
  bool wait_done(int) override {
    if (during) {
      auto action = std::move(during);
      during = nullptr;
      action();
    }
    if (m_left > 0) {
      --m_left;
      return false;
    }
    return true;
  }
  void reset() override { m_left = 0; }
  void close() override { ++closes; }

private:
  int m_left = 0;
};

// Puts a new FakeWaveOut in place of the wave output and returns it (owned by the platform
// until set_wave_out_for_test(nullptr)).
inline FakeWaveOut* install_fake_wave_out() {
  auto w = std::make_unique<FakeWaveOut>();
  FakeWaveOut* raw = w.get();
  platform::set_wave_out_for_test(std::move(w));
  return raw;
}
}  // namespace support
