// Points ALSA's "default" PCM at its file plugin over a null device, so that a playback writes
// exactly the bytes it plays into a file and needs no sound card. The configuration lives in
// the given folder; the environment is restored on destruction.
#pragma once
#include <cstdlib>
#include <fstream>
#include <string>

namespace support {
class AlsaFilePcm {
public:
  explicit AlsaFilePcm(const std::string& folder) : out(folder + "/pcm_out.raw") {
    const std::string conf = folder + "/asound_test.conf";
    std::ofstream(conf) << "pcm.!default {\n  type file\n  slave { pcm { type null } }\n  file \"" << out
                        << "\"\n  format \"raw\"\n}\n";
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) m_old = old, m_had = true;
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  }
  ~AlsaFilePcm() {
    if (m_had) setenv("ALSA_CONFIG_PATH", m_old.c_str(), 1);
    else unsetenv("ALSA_CONFIG_PATH");
  }
  std::string out;   // the bytes of the last playback

private:
  std::string m_old;
  bool m_had = false;
};
}  // namespace support
