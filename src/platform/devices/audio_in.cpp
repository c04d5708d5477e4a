// Audio input over ALSA's capture PCMs: the only code that reads from a capture device (the
// wave-in recorder reads through it). The PCM is opened as wave output opens its own.
#include "platform/devices/audio_in.h"

#include "platform/devices/alsa_pcm.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

class AlsaAudioIn : public AudioIn {
public:
  ~AlsaAudioIn() override { close(); }

  std::vector<std::string> devices() const override {
    std::vector<std::string> out;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints) return out;
    for (void** h = hints; *h; ++h) {
      char* name = snd_device_name_get_hint(*h, "NAME");
      char* io = snd_device_name_get_hint(*h, "IOID");
      // A hint without IOID serves both directions.
      if (name && (!io || std::strcmp(io, "Input") == 0)) {
        if (std::strcmp(name, "default") == 0) out.insert(out.begin(), name);
        else out.emplace_back(name);
      }
      std::free(name);
      std::free(io);
    }
    snd_device_name_free_hint(hints);
    return out;
  }

  bool open(const std::string& device, const AudioInFormat& f) override {
    close();
    m_overruns = 0;
    unsigned long period = 0;
    // Half a second of buffer: a reader may be late for a while without losing frames.
    m_pcm = open_alsa_pcm(device.empty() ? "default" : device, true, WaveFormat{f.channels, f.rate, f.bits}, 500000,
                          &period);
    if (!m_pcm) return false;
    return snd_pcm_prepare(m_pcm) >= 0 || (close(), false);
  }

  std::size_t read(std::uint8_t* data, std::size_t frames) override {
    if (!m_pcm || !data) return 0;
    for (int tries = 0; tries < 4; ++tries) {
      const snd_pcm_sframes_t n = snd_pcm_readi(m_pcm, data, snd_pcm_uframes_t(frames));
      if (n >= 0) return std::size_t(n);
      if (n == -EPIPE) ++m_overruns;   // read too late: the device dropped frames
      if (snd_pcm_recover(m_pcm, int(n), 1) < 0) return 0;
    }
    return 0;
  }

  int overruns() const override { return m_overruns.load(); }

  void close() override {
    if (!m_pcm) return;
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
    m_pcm = nullptr;
  }

private:
  snd_pcm_t* m_pcm = nullptr;
  std::atomic<int> m_overruns{0};
};

std::function<std::unique_ptr<AudioIn>()>& test_factory() {
  static std::function<std::unique_ptr<AudioIn>()> factory;
  return factory;
}

}  // namespace

std::unique_ptr<AudioIn> make_audio_in() {
  if (test_factory()) return test_factory()();
  return std::make_unique<AlsaAudioIn>();
}

void set_audio_in_factory_for_test(std::function<std::unique_ptr<AudioIn>()> factory) {
  test_factory() = std::move(factory);
}

}  // namespace platform
