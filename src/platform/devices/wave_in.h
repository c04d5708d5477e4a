// Wave input: recording PCM from a capture device (ALSA's "default", which reaches PipeWire or
// PulseAudio, or a named ALSA device such as a camera's microphone). One recording at a time:
// open with the format, start (it records in the background while the interface thread goes
// on), stop, save as a PCM WAV file, close. No device is an ordinary answer: open() is false.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/devices/wave_out.h"

namespace platform {

class WaveIn {
public:
  virtual ~WaveIn() = default;
  // false: no such device or the format is refused. device "" is "default".
  virtual bool open(const WaveFormat& format, const std::string& device = {}) = 0;
  virtual bool start() = 0;   // false when not open or the device will not start
  // Ends the recording; false when the device failed while recording.
  virtual bool stop() = 0;
  virtual std::int64_t frames() const = 0;   // recorded so far (any thread may ask)
  virtual int overruns() const = 0;          // times the device dropped frames we read too late
  // Writes what was recorded as a PCM WAV file; false when nothing is recorded or writing fails.
  virtual bool save(const std::string& wav_path) = 0;
  virtual void close() = 0;   // harmless when nothing is open; closes only this recording
};

WaveIn& wave_in();                                   // the real one
void set_wave_in_for_test(std::unique_ptr<WaveIn>);   // nullptr gives the real one back

}  // namespace platform
