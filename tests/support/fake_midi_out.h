// A MIDI output for tests: a list of device names and a record of every message sent while a
// device is open.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/midi_out.h"

namespace support {
class FakeMidiOut : public platform::MidiOut {
public:
  std::vector<std::string> names{"0 synth", "1 port"};   // empty: no device
  std::vector<std::uint32_t> sent;
  int opened = -1;

  std::vector<std::string> devices() const override { return names; }
  bool open(int index) override {
    if (index < 0 || index >= int(names.size())) return false;
    opened = index;
    return true;
  }
  void send(std::uint32_t m) override {
    if (opened >= 0) sent.push_back(m);
  }
  void close() override { opened = -1; }
};

// Makes a recording output the program's and opens its first device; the output lives until the
// next one replaces it.
inline FakeMidiOut* use_fake_midi_out() {
  auto m = std::make_unique<FakeMidiOut>();
  FakeMidiOut* p = m.get();
  platform::set_midi_out_for_test(std::move(m));
  p->open(0);
  return p;
}

// The keys of the note-ons on the drum channel (status 0x99), in order.
inline std::vector<int> drum_note_ons(const std::vector<std::uint32_t>& sent) {
  std::vector<int> d;
  for (std::uint32_t m : sent)
    if ((m & 0xFF) == 0x99) d.push_back(int(m >> 8 & 0x7F));
  return d;
}
}  // namespace support
