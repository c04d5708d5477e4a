// Wave input on ALSA capture (the only code that opens a capture PCM). A worker thread reads
// periods into memory until stop(); overruns are counted and the recording goes on.
#include "platform/wave_in.h"

#include "platform/alsa_pcm.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Low byte first, as WAV wants it whatever the machine's own order: 0x1234 is stored as 34 12.
void put16(std::vector<std::uint8_t>& s, unsigned v) {
  s.push_back(std::uint8_t(v & 0xFF));
  s.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// Calls run open, start, stop, save. The worker appends to m_data under m_mutex, while the
// counters and flags are atomic so that they can be read during recording.
class AlsaWaveIn : public WaveIn {
public:
  // Destroying a thread that is still joinable ends the program, so close() joins it first.
  ~AlsaWaveIn() override { close(); }

  bool open(const WaveFormat& f, const std::string& device) override {
    close();
    {
      std::lock_guard<std::mutex> lock(m_mutex);   // a failed open leaves nothing to save
      m_data.clear();
    }
    m_frames = 0;
    m_overruns = 0;
    m_failed = false;
    unsigned long period = 0;
    // Half a second of buffer: the worker may be late for a while without losing frames.
    m_pcm = open_alsa_pcm(device.empty() ? "default" : device, true, f, 500000, &period);
    if (!m_pcm) return false;
    m_period = period;
    m_format = f;
    // Bytes per frame, one sample for each channel: 16 bits in stereo give 2 * 2 = 4.
    m_frame = std::size_t(f.bits / 8 * f.channels);
    return true;
  }

  bool start() override {
    // A worker that has ended still counts as running until stop() joins it. A start after stop()
    // adds to the same recording, since only open() clears the data.
    if (!m_pcm || m_worker.joinable()) return false;
    if (snd_pcm_prepare(m_pcm) < 0 || snd_pcm_start(m_pcm) < 0) return false;
    // Must be cleared before the thread exists, or the worker would see the flag of the last stop
    // and end at once.
    m_stop = false;
    m_worker = std::thread([this] { record(); });
    return true;
  }

  bool stop() override {
    if (!m_worker.joinable()) return false;
    m_stop = true;
    // The worker notices the flag only after its current read. Joining before the drop keeps two
    // threads from using the PCM at once.
    m_worker.join();
    if (m_pcm) snd_pcm_drop(m_pcm);
    return !m_failed;
  }

  std::int64_t frames() const override { return m_frames.load(); }
  int overruns() const override { return m_overruns.load(); }

  bool save(const std::string& wav_path) override {
    if (m_worker.joinable()) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The sizes in the header are 32 bits wide, so data and the 44 header bytes together must fit.
    if (m_data.empty() || m_data.size() > 0xFFFFFFFFu - 44) return false;
    std::vector<std::uint8_t> h;
    const std::uint32_t bytes = std::uint32_t(m_data.size());
    const unsigned block = unsigned(m_frame);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 1000 bytes of data give 1036 here and a file
    // of 1044.
    put32(h, 36 + bytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(h, 16);
    put16(h, 1);
    put16(h, unsigned(m_format.channels));
    put32(h, std::uint32_t(m_format.rate));
    // Bytes per second: 44100 frames of 4 bytes make 176400.
    put32(h, std::uint32_t(m_format.rate) * block);
    put16(h, block);
    put16(h, unsigned(m_format.bits));
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put32(h, bytes);
    FILE* f = std::fopen(wav_path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size();
    ok = ok && std::fwrite(m_data.data(), 1, m_data.size(), f) == m_data.size();
    // fclose stands first so that it runs even after a failed write; it also reports errors from
    // flushing the buffer.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(wav_path.c_str());
    return ok;
  }

  void close() override {
    // The worker must be gone before the PCM it reads from is closed. The recorded data stays, so
    // save() still works after close().
    if (m_worker.joinable()) stop();
    if (m_pcm) snd_pcm_close(m_pcm);
    m_pcm = nullptr;
  }

private:
  void record() {
    std::vector<std::uint8_t> buf(m_period * m_frame);
    while (!m_stop.load()) {
      const snd_pcm_sframes_t n = snd_pcm_readi(m_pcm, buf.data(), m_period);
      if (n == -EPIPE) {   // read too late: the device dropped frames; go on recording
        ++m_overruns;
        if (snd_pcm_prepare(m_pcm) < 0 || snd_pcm_start(m_pcm) < 0) break;
        continue;
      }
      if (n == -EAGAIN || n == -EINTR) continue;
      if (n < 0) {
        if (snd_pcm_recover(m_pcm, int(n), 1) < 0) {
          m_failed = true;   // unplugged or broken: what was recorded stays
          return;
        }
        continue;
      }
      std::lock_guard<std::mutex> lock(m_mutex);
      // A read may return fewer frames than asked for, so only the n frames delivered are taken
      // from the buffer.
      m_data.insert(m_data.end(), buf.begin(), buf.begin() + std::ptrdiff_t(std::size_t(n) * m_frame));
      m_frames += n;
    }
  }

  snd_pcm_t* m_pcm = nullptr;
  WaveFormat m_format;
  std::size_t m_frame = 1;
  snd_pcm_uframes_t m_period = 1024;
  std::vector<std::uint8_t> m_data;
  std::mutex m_mutex;
  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_failed{false};
  std::atomic<std::int64_t> m_frames{0};
  std::atomic<int> m_overruns{0};
};

std::unique_ptr<WaveIn>& test_wave_in() {
  static std::unique_ptr<WaveIn> w;
  return w;
}

// The USB device a sysfs device belongs to: the nearest ancestor with an idVendor file.
std::filesystem::path usb_device_of(const std::filesystem::path& sys_device) {
  std::error_code ec;
  // The entries under /sys/class are links; only the resolved path has the device's real ancestors
  // as its parents.
  std::filesystem::path p = std::filesystem::canonical(sys_device, ec);
  if (ec) return {};
  for (; !p.empty() && p != p.root_path(); p = p.parent_path())
    if (std::filesystem::exists(p / "idVendor", ec)) return p;
  return {};
}
}  // namespace

WaveIn& wave_in() {
  if (test_wave_in()) return *test_wave_in();
  static AlsaWaveIn real;
  return real;
}

void set_wave_in_for_test(std::unique_ptr<WaveIn> w) { test_wave_in() = std::move(w); }

std::string camera_capture_device(const std::string& video_device) {
  namespace fs = std::filesystem;
  // Only the last part of the name is used: "/dev/video0" leads to
  // "/sys/class/video4linux/video0/device".
  const fs::path video = fs::path("/sys/class/video4linux") / fs::path(video_device).filename() / "device";
  const fs::path usb = usb_device_of(video);
  // Without this return an empty path would equal the empty result of a sound card that is not on
  // USB, and that card would be chosen.
  if (usb.empty()) return {};
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator("/sys/class/sound", ec)) {
    const std::string name = e.path().filename().string();
    // The folder also lists entries such as controlC0 and pcmC0D0c; only the cards themselves are
    // wanted.
    if (name.rfind("card", 0) != 0) continue;
    if (usb_device_of(e.path() / "device") != usb) continue;
    FILE* f = std::fopen((e.path() / "id").c_str(), "r");
    char id[64] = {};
    const bool got = f && std::fgets(id, sizeof id, f);
    if (f) std::fclose(f);
    // If the id cannot be read, the card's number serves instead: "card1" gives "1". An id that
    // was read still ends in a newline, which is cut off next.
    std::string card = got ? std::string(id) : name.substr(4);
    while (!card.empty() && (card.back() == '\n' || card.back() == ' ')) card.pop_back();
    return "plughw:CARD=" + card;
  }
  return {};
}

}  // namespace platform
