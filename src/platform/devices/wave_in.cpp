// Wave input over the sound input service: a worker thread reads 50 ms pieces into memory until
// stop(); lost stretches are counted by the input and the recording goes on.
#include "platform/devices/wave_in.h"

#include "platform/devices/audio_in.h"
#include "platform/base/file_replace.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

void put16(std::vector<std::uint8_t>& s, unsigned v) {
  s.push_back(std::uint8_t(v & 0xFF));
  s.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

class RecordingWaveIn : public WaveIn {
public:
  ~RecordingWaveIn() override { close(); }

  bool open(const WaveFormat& f, const std::string& device) override {
    close();
    {
      std::lock_guard<std::mutex> lock(m_mutex);   // a failed open leaves nothing to save
      m_data.clear();
    }
    m_frames = 0;
    m_lost = 0;
    m_stopped = false;
    m_failed = false;
    AudioInFormat format;
    format.channels = f.channels;
    format.rate = f.rate;
    format.bits = f.bits;
    std::unique_ptr<AudioIn> input = make_audio_in();
    if (!input->open(device, format)) return false;
    m_input = std::move(input);
    m_format = f;
    m_frame = std::size_t(format.frame_bytes());
    // Reads of 50 ms: stop() is answered within that.
    m_chunk = std::size_t(std::max(1, f.rate / 20));
    return true;
  }

  bool start() override {
    if (!m_input || m_stopped || m_worker.joinable()) return false;
    m_stop = false;
    m_worker = std::thread([this] { record(); });
    return true;
  }

  bool stop() override {
    if (!m_worker.joinable()) return false;
    m_stop = true;
    m_worker.join();
    // The device stops capturing now, so nothing is lost while the recording is saved.
    m_lost = m_input->overruns();
    m_input->close();
    m_stopped = true;
    return !m_failed;
  }

  std::int64_t frames() const override { return m_frames.load(); }
  int overruns() const override {
    std::lock_guard<std::mutex> lock(m_input_mutex);
    return m_input && !m_stopped ? m_input->overruns() : m_lost.load();
  }
  bool save(const std::string& wav_path) override {
    if (m_worker.joinable()) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_data.empty() || m_data.size() > 0xFFFFFFFFu - 44) return false;
    std::vector<std::uint8_t> h;
    const std::uint32_t bytes = std::uint32_t(m_data.size());
    const unsigned block = unsigned(m_frame);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    put32(h, 36 + bytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(h, 16);
    put16(h, 1);
    put16(h, unsigned(m_format.channels));
    put32(h, std::uint32_t(m_format.rate));
    put32(h, std::uint32_t(m_format.rate) * block);
    put16(h, block);
    put16(h, unsigned(m_format.bits));
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put32(h, bytes);
    // Beside the target first: a failed save leaves an older file of that name whole.
    FileReplacement out(wav_path);
    return out.write(h.data(), h.size()) && out.write(m_data.data(), m_data.size()) && out.commit();
  }

  void close() override {
    if (m_worker.joinable()) stop();
    std::lock_guard<std::mutex> lock(m_input_mutex);
    if (m_input) m_input->close();
    m_input.reset();
  }

private:
  void record() {
    std::vector<std::uint8_t> buf(m_chunk * m_frame);
    while (!m_stop.load()) {
      const std::size_t n = m_input->read(buf.data(), m_chunk);
      if (n == 0) {
        m_failed = true;   // unplugged or broken: what was recorded stays
        return;
      }
      std::lock_guard<std::mutex> lock(m_mutex);
      m_data.insert(m_data.end(), buf.begin(), buf.begin() + std::ptrdiff_t(n * m_frame));
      m_frames += std::int64_t(n);
    }
  }

  std::unique_ptr<AudioIn> m_input;
  mutable std::mutex m_input_mutex;   // overruns() may ask while close() lets the input go
  WaveFormat m_format;
  std::size_t m_frame = 1;
  std::size_t m_chunk = 1024;
  std::vector<std::uint8_t> m_data;
  std::mutex m_mutex;
  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_failed{false};
  std::atomic<std::int64_t> m_frames{0};
  std::atomic<int> m_lost{0};          // the input's count when the recording stopped
  std::atomic<bool> m_stopped{false};  // stopped: the input is closed until the next open
};

std::unique_ptr<WaveIn>& test_wave_in() {
  static std::unique_ptr<WaveIn> w;
  return w;
}

}  // namespace

WaveIn& wave_in() {
  if (test_wave_in()) return *test_wave_in();
  static RecordingWaveIn real;
  return real;
}

void set_wave_in_for_test(std::unique_ptr<WaveIn> w) { test_wave_in() = std::move(w); }

}  // namespace platform
