// The wave-in service on ALSA capture: ALSA's default points at its file plugin reading a raw
// file, so the recording must hold exactly those bytes first; soxi reads the WAV it writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/wave_in.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"

namespace {
// Points ALSA at a configuration written by the test and drives the wave-in service through open,
// start, stop, save and close. One test feeds it known bytes and looks for them behind the WAV
// header; the other gives it no usable device. The configuration object must outlive the service's
// use in a test, since its destructor puts ALSA_CONFIG_PATH back.
class AlsaConfig {
public:
  explicit AlsaConfig(const std::string& text, const std::string& folder) {
    const std::string conf = folder + "/asound_in.conf";
    std::ofstream(conf) << text;
    // Copied before setenv replaces the value; the comma puts both assignments under the if.
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) m_old = old, m_had = true;
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  }
  ~AlsaConfig() {
    if (m_had) setenv("ALSA_CONFIG_PATH", m_old.c_str(), 1);
    else unsetenv("ALSA_CONFIG_PATH");
  }

private:
  std::string m_old;
  bool m_had = false;
};

TEST(WaveIn, RecordsTheDeviceBytesInEachFormat) {
  support::TempDir dir;
  std::string raw;
  // The added i / 256 shifts the pattern in each block: byte 0 is 0, byte 256 is 1. A lost or
  // repeated block of 256 bytes therefore shows.
  for (int i = 0; i < 40000; ++i) raw += char(i * 7 + i / 256);
  std::ofstream(dir.file("in.raw"), std::ios::binary) << raw;
  AlsaConfig alsa("pcm.!default {\n type file\n slave { pcm { type null } }\n file \"/dev/null\"\n infile \"" +
                      dir.file("in.raw") + "\"\n format \"raw\"\n}\n",
                  dir.path().string());
  struct Row { int channels, bits, rate; };
  for (const Row r : {Row{1, 8, 8000}, Row{2, 16, 44100}, Row{1, 16, 12345}}) {
    SCOPED_TRACE(testing::Message() << r.channels << "x" << r.bits << " " << r.rate);
    platform::WaveIn& in = platform::wave_in();
    ASSERT_TRUE(in.open(platform::WaveFormat{r.channels, r.rate, r.bits}));
    ASSERT_TRUE(in.start());
    // Bytes per frame: 2 channels of 16 bits make 4, so the 40000 raw bytes are 10000 frames.
    const int frame = r.channels * r.bits / 8;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline keeps a stalled device from hanging the test; the size check below then fails.
    while (in.frames() * frame < std::int64_t(raw.size()) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(in.stop());
    EXPECT_EQ(in.overruns(), 0);
    const std::string wav = dir.file("out.wav");
    std::ofstream(wav) << "older";
    {   // on a full disk the save says so and the older file stays whole
      // The WAV needs at least 40044 bytes, far over this limit. The limit ends with the block, so
      // the next save can succeed.
      const support::FileSizeLimit limit(1024);
      EXPECT_FALSE(in.save(wav));
    }
    EXPECT_EQ(support::read_file(wav), "older");
    ASSERT_TRUE(in.save(wav));
    in.close();
    const std::string got = support::read_file(wav);
    // The samples start after a 44-byte header. Capture may run on past the raw file before stop,
    // so more is allowed, but not less.
    ASSERT_GE(got.size(), 44 + raw.size());
    // Compared inside EXPECT_TRUE so that a failure doesn't print all 40000 bytes.
    EXPECT_TRUE(got.compare(44, raw.size(), raw) == 0);
    EXPECT_EQ(support::command_output("soxi -r '" + wav + "'"), std::to_string(r.rate) + "\n");
    EXPECT_EQ(support::command_output("soxi -c '" + wav + "'"), std::to_string(r.channels) + "\n");
    EXPECT_EQ(support::command_output("soxi -b '" + wav + "'"), std::to_string(r.bits) + "\n");
  }
}

TEST(WaveIn, NoDeviceIsAnOrdinaryAnswer) {
  support::TempDir dir;
  AlsaConfig alsa("pcm.!default {\n type hw\n card 97\n}\n", dir.path().string());
  platform::WaveIn& in = platform::wave_in();
  EXPECT_FALSE(in.open(platform::WaveFormat{1, 22050, 16}));
  // After a failed open, start and save must answer false, and close must still be allowed.
  EXPECT_FALSE(in.start());
  EXPECT_FALSE(in.save(dir.file("none.wav")));
  in.close();
  EXPECT_FALSE(in.open(platform::WaveFormat{3, 22050, 16}));   // a format no device takes
}
}  // namespace
