// MIDI output: device 0 is a built-in General MIDI synthesizer (FluidSynth with a soundfont
// from the system, playing through its own audio driver), then every writable ALSA sequencer
// port. The synthesizer, its library and its soundfont are loaded on the first message that can
// sound, so opening the device at start-up costs nothing; without the library it stays silent. No device is an ordinary answer: an empty
// list, a failed open, and every send a silent no-op.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MidiOut {
public:
  virtual ~MidiOut() = default;
  virtual std::vector<std::string> devices() const = 0;   // empty: no device
  virtual bool open(int index) = 0;                        // false when there is no such device
  // A packed short message: status | data1 << 8 | data2 << 16; nothing when no device is open.
  virtual void send(std::uint32_t short_message) = 0;
  virtual void close() = 0;                                // harmless when nothing is open
};

MidiOut& midi_out();                                  // the real one
void set_midi_out_for_test(std::unique_ptr<MidiOut>);   // nullptr gives the real one back

// The built-in synthesizer alone, without an audio driver: it renders into buffers.
class SoftSynth {
public:
  // nullptr when no General MIDI soundfont is installed or the synthesizer cannot start.
  static std::unique_ptr<SoftSynth> create();
  virtual ~SoftSynth() = default;
  virtual void send(std::uint32_t short_message) = 0;
  // The next `frames` stereo frames at 44100 Hz, interleaved left and right.
  virtual std::vector<float> render(int frames) = 0;
};

// Path of the General MIDI soundfont the synthesizer loads; empty when none is installed.
std::string soundfont_path();

// Tests: FluidSynth is looked for in the named module from now on ("fluidsynth" is the real one).
void use_fluidsynth_module_for_test(const std::string& module);

}  // namespace platform
