// Audio input over ALSA's capture PCMs.
#include "platform/audio_in.h"

#include <alsa/asoundlib.h>

#include <cstring>

namespace platform {
namespace {

// Records sound through ALSA's blocking capture calls behind the AudioIn interface, and picks the
// implementation a caller gets. devices() lists names that open() takes; after a successful
// open(), read() delivers frames until close(). One PCM handle carries the state between them and
// is null while nothing is open. make_audio_in() prefers a factory set by a test to the ALSA
// class.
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
      // ALSA allocates each hint string for the caller to free; free() also takes the null of an
      // absent IOID.
      std::free(name);
      std::free(io);
    }
    snd_device_name_free_hint(hints);
    return out;
  }

  bool open(const std::string& device, const AudioInFormat& f) override {
    close();
    if (f.channels < 1 || f.channels > 2 || (f.bits != 8 && f.bits != 16) || f.rate < 1000 || f.rate > 192000)
      return false;
    if (snd_pcm_open(&m_pcm, device.empty() ? "default" : device.c_str(), SND_PCM_STREAM_CAPTURE, 0) < 0) {
      m_pcm = nullptr;
      return false;
    }
    const snd_pcm_format_t format = f.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // The 1 lets ALSA resample when the hardware lacks the rate; 500000 is the latency in
    // microseconds, half a second.
    if (snd_pcm_set_params(m_pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(f.channels), unsigned(f.rate), 1,
                           500000) < 0) {
      close();
      return false;
    }
    return snd_pcm_prepare(m_pcm) >= 0 || (close(), false);
  }

  // Counts are in frames, not bytes: 100 frames of 16-bit stereo need 400 bytes at data.
  std::size_t read(std::uint8_t* data, std::size_t frames) override {
    if (!m_pcm || !data) return 0;
    for (int tries = 0; tries < 4; ++tries) {
      const snd_pcm_sframes_t n = snd_pcm_readi(m_pcm, data, snd_pcm_uframes_t(frames));
      if (n >= 0) return std::size_t(n);
      // An overrun or a suspend is recovered and the read repeated; an error that recovery hands
      // back ends the call with 0.
      if (snd_pcm_recover(m_pcm, int(n), 1) < 0) return 0;
    }
    return 0;
  }

  void close() override {
    if (!m_pcm) return;
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
    m_pcm = nullptr;
  }

private:
  snd_pcm_t* m_pcm = nullptr;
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
