// Audio input: PCM recorded from a capture device (ALSA on Linux; "default" reaches PipeWire or
// PulseAudio). One object per recording: open with a format, read whole frames until done,
// close. No device is an ordinary answer: open() is false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioInFormat {
  int channels = 2;     // 1 or 2, interleaved
  int rate = 44100;     // frames per second
  int bits = 16;        // 8 unsigned or 16 signed little-endian
  int frame_bytes() const { return channels * (bits / 8); }
};

class AudioIn {
public:
  virtual ~AudioIn() = default;
  // Names of the capture devices ("default" first when there is one); empty: none.
  virtual std::vector<std::string> devices() const = 0;
  // Opens the named capture device ("" is "default") in this format, resampled to any rate;
  // false when it cannot.
  virtual bool open(const std::string& device, const AudioInFormat& format) = 0;
  // Waits for up to `frames` whole frames into data (frames * frame_bytes() bytes of room) and
  // returns how many came; 0 when the device ended or failed. A lost stretch (overrun) is
  // recovered from by itself.
  virtual std::size_t read(std::uint8_t* data, std::size_t frames) = 0;
  // Lost stretches recovered from since open (any thread may ask).
  virtual int overruns() const = 0;
  virtual void close() = 0;   // harmless when nothing is open
};

// A new, unopened audio input: the real one, or the test's.
std::unique_ptr<AudioIn> make_audio_in();
// Tests put their doubles in; an empty function gives the real one back.
void set_audio_in_factory_for_test(std::function<std::unique_ptr<AudioIn>()> factory);

}  // namespace platform
