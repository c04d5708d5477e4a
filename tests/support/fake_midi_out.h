// A MIDI output for tests: a list of device names and a record of every message sent while a
// device is open.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi_out.h"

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
}  // namespace support
