// Wave output over ALSA. A worker thread feeds the PCM in period-sized pieces so that the
// interface thread only waits, with a time-out, for the end; reset() is answered within a
// period.
#include "platform/devices/wave_out.h"

#include "platform/devices/alsa_pcm.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaWaveOut : public WaveOut {
public:
  ~AlsaWaveOut() override { close(); }

  bool open(const WaveFormat& f) override {
    close();
    unsigned long period = 0;
    // 200 ms of latency: enough for a busy desktop, short enough for Stop.
    m_pcm = open_alsa_pcm("default", false, f, 200000, &period);
    if (!m_pcm) return false;
    m_period = period;
    m_frame = std::size_t(f.bits / 8 * f.channels);
    return true;
  }

  void write(const std::vector<WaveSpan>& spans) override {
    reset();
    if (!m_pcm) return;
    m_stop = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = false;
    }
    m_worker = std::thread([this, spans] { feed(spans); });
  }

  bool wait_done(int timeout_ms) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(std::max(0, timeout_ms)), [this] { return m_done; });
  }

  void reset() override {
    if (m_worker.joinable()) {
      m_stop = true;
      m_worker.join();
    }
    if (m_pcm) {
      snd_pcm_drop(m_pcm);
      snd_pcm_prepare(m_pcm);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
  }

  void close() override {
    reset();
    if (m_pcm) snd_pcm_close(m_pcm);
    m_pcm = nullptr;
  }

private:
  void feed(const std::vector<WaveSpan>& spans) {
    bool wrote = false;
    for (const WaveSpan& s : spans) {
      const std::size_t frames = s.bytes / m_frame;
      for (int r = 0; r < s.repeats && !m_stop; ++r) {
        std::size_t at = 0;
        while (at < frames && !m_stop) {
          const std::size_t n = std::min<std::size_t>(frames - at, m_period);
          snd_pcm_sframes_t w = snd_pcm_writei(m_pcm, s.data + at * m_frame, n);
          if (w < 0) w = snd_pcm_recover(m_pcm, int(w), 1);
          if (w < 0) {
            finish();
            return;
          }
          at += std::size_t(w);
          wrote = wrote || w > 0;
        }
      }
    }
    if (!m_stop && wrote) {
      // Shorter than the device buffer: it has not started by itself.
      if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PREPARED) snd_pcm_start(m_pcm);
      // Drain in small waits so that a reset still comes through.
      snd_pcm_sframes_t delay = 0;
      while (!m_stop && snd_pcm_state(m_pcm) == SND_PCM_STATE_RUNNING && snd_pcm_delay(m_pcm, &delay) == 0 &&
             delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!m_stop) snd_pcm_drain(m_pcm);
    }
    finish();
  }

  void finish() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
    m_cv.notify_all();
  }

  snd_pcm_t* m_pcm = nullptr;
  std::size_t m_period = 1024;
  std::size_t m_frame = 1;
  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_done = true;
};

std::unique_ptr<WaveOut>& test_wave_out() {
  static std::unique_ptr<WaveOut> w;
  return w;
}

}  // namespace

snd_pcm_t* open_alsa_pcm(const std::string& name, bool capture, const WaveFormat& f, unsigned latency_us,
                         unsigned long* period) {
  if ((f.bits != 8 && f.bits != 16) || f.channels < 1 || f.channels > 2 || f.rate < 1) return nullptr;
  snd_lib_error_set_handler(quiet_alsa);   // a missing card is no news for the console
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, name.c_str(), capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  const snd_pcm_format_t fmt = f.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  // Resampling allowed: rates such as 12345 Hz play and record on any card.
  if (snd_pcm_set_params(pcm, fmt, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(f.channels), unsigned(f.rate), 1,
                         latency_us) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  snd_pcm_uframes_t buffer = 0, frames = 0;
  if (snd_pcm_get_params(pcm, &buffer, &frames) < 0 || frames == 0) frames = 1024;
  *period = frames;
  return pcm;
}

WaveOut& wave_out() {
  if (test_wave_out()) return *test_wave_out();
  static AlsaWaveOut real;
  return real;
}

void set_wave_out_for_test(std::unique_ptr<WaveOut> w) { test_wave_out() = std::move(w); }

}  // namespace platform
