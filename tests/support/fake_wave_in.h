// A wave input for tests: "records" the bytes it is given, in the format it was opened with,
// and counts what the program asked of it.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/devices/wave_in.h"
#include "sound/files/sound_formats.h"

namespace support {
class FakeWaveIn : public platform::WaveIn {
public:
  bool device = true;                 // false: no device, open() fails
  std::vector<std::uint8_t> sound;    // what a recording gives
  platform::WaveFormat format;
  std::string opened_device;
  int opens = 0, closes = 0;

  bool open(const platform::WaveFormat& f, const std::string& dev) override {
    ++opens;
    if (!device) return false;
    format = f;
    opened_device = dev;
    return true;
  }
  bool start() override { return device; }
  bool stop() override { return true; }
  std::int64_t frames() const override { return std::int64_t(sound.size()) / (format.bits / 8 * format.channels); }
  int overruns() const override { return 0; }
  bool save(const std::string& path) override {
    if (sound.empty()) return false;
    const auto h = sound::pcm_wav_header(format.channels, format.rate, format.bits, std::uint32_t(sound.size()));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(h.data()), std::streamsize(h.size()));
    out.write(reinterpret_cast<const char*>(sound.data()), std::streamsize(sound.size()));
    return bool(out);
  }
  void close() override { ++closes; }
};
}  // namespace support
