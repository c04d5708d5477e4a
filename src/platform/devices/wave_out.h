// Wave output: the program's one way to sound PCM through the desktop (ALSA's "default" PCM,
// which reaches PipeWire or PulseAudio). One playback at a time: open with the format, hand
// over the bytes once, wait for the end or reset, close. No device is an ordinary answer:
// open() is false and nothing plays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct WaveFormat {
  int channels = 1;        // 1 or 2, interleaved
  int rate = 44100;        // frames per second
  int bits = 8;            // 8 unsigned or 16 signed little-endian
};

// A run of bytes played `repeats` times in a row; a playback is a list of them, so a long
// loop need not be copied out in full.
struct WaveSpan {
  const std::uint8_t* data = nullptr;
  std::size_t bytes = 0;
  int repeats = 1;
};

class WaveOut {
public:
  virtual ~WaveOut() = default;
  virtual bool open(const WaveFormat& format) = 0;   // false: no device or format refused
  // Starts playing and returns at once; the spans' bytes stay valid until reset() or close().
  virtual void write(const std::vector<WaveSpan>& spans) = 0;
  // Up to timeout_ms for the device to finish what write() gave it; true once it has (and
  // when nothing is being played).
  virtual bool wait_done(int timeout_ms) = 0;
  virtual void reset() = 0;   // stops at once and drops what is not played yet
  virtual void close() = 0;   // harmless when nothing is open
};

WaveOut& wave_out();                                   // the real one
void set_wave_out_for_test(std::unique_ptr<WaveOut>);   // nullptr gives the real one back

}  // namespace platform
