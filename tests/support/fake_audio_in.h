// Audio input for tests: a tone of a fixed length delivered as fast as it is read, so a
// recording of seconds runs in an instant. Ended is set once it is used up.
#pragma once
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/devices/audio_in.h"

namespace support {

struct FakeAudioRig {
  double seconds = 3.0;               // how much sound the input gives before it ends
  std::atomic<bool> ended{false};
  std::atomic<bool> is_open{false};
  bool refuse_open = false;
  platform::AudioInFormat opened_format;

  FakeAudioRig() {
    platform::set_audio_in_factory_for_test([this] { return std::unique_ptr<platform::AudioIn>(new Input(*this)); });
  }
  ~FakeAudioRig() { platform::set_audio_in_factory_for_test({}); }
  FakeAudioRig(const FakeAudioRig&) = delete;
  FakeAudioRig& operator=(const FakeAudioRig&) = delete;

  class Input : public platform::AudioIn {
  public:
    explicit Input(FakeAudioRig& rig) : m_rig(rig) {}
    std::vector<std::string> devices() const override { return {"default"}; }
    bool open(const std::string&, const platform::AudioInFormat& f) override {
      if (m_rig.refuse_open) return false;
      m_format = f;
      m_rig.opened_format = f;
      m_left = std::size_t(m_rig.seconds * f.rate);
      m_rig.is_open = true;
      return true;
    }
    std::size_t read(std::uint8_t* data, std::size_t frames) override {
      const std::size_t n = std::min(frames, m_left);
      if (n == 0) {
        m_rig.ended = true;
        return 0;
      }
      const int bytes = m_format.bits / 8;
      for (std::size_t i = 0; i < n; ++i, ++m_pos) {
        const int v = int(8000 * std::sin(double(m_pos) * 0.05));
        for (int c = 0; c < m_format.channels; ++c) {
          std::uint8_t* p = data + (i * std::size_t(m_format.channels) + std::size_t(c)) * std::size_t(bytes);
          if (bytes == 2) {
            p[0] = std::uint8_t(v & 0xFF);
            p[1] = std::uint8_t((v >> 8) & 0xFF);
          } else {
            p[0] = std::uint8_t(128 + v / 256);
          }
        }
      }
      m_left -= n;
      return n;
    }
    int overruns() const override { return 0; }
    void close() override { m_rig.is_open = false; }

  private:
    FakeAudioRig& m_rig;
    platform::AudioInFormat m_format;
    std::size_t m_left = 0;
    std::size_t m_pos = 0;
  };
};

}  // namespace support
