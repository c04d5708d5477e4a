// The generator's MIDI output: the device list, the one handle, and the router entries of the
// window that other windows use.
#include "music/engine.h"
#include "music/form23.h"
#include "platform/devices/midi_out.h"
#include "platform/std_controls.h"
#include "ui/lg_menu.h"

// The position in midimenu is the device number, so entry 2 reads "2: " plus the name of device 2.
// The list is rebuilt in full on each call, and no devices leave it empty.
void TForm23::PrepareMidiOuts() {
  const std::vector<std::string> names = platform::midi_out().devices();
  Lg2::midimenu.assign(names.size(), AnsiString());
  for (std::size_t k = 0; k < names.size(); ++k) {
    // The name ends at its first NUL, if there is one, and is then limited to 32 bytes.
    std::string name = names[k].substr(0, names[k].find('\0')).substr(0, 32);
    Lg2::midimenu[k] = AnsiString(std::to_string(k) + ": " + name);
  }
}

// The old device is closed before the new one is opened. If opening fails, hmidi becomes -1 and
// midiOutShortMsg drops what it is given.
void TForm23::ReconnectMIDI() {
  platform::midi_out().close();
  Unit23::hmidi = platform::midi_out().open(Unit23::midiout) ? Unit23::midiout : -1;
}

// h only decides whether to send; it does not pick the device.
void Unit23::midiOutShortMsg(int h, std::uint32_t m) {
  if (h >= 0) platform::midi_out().send(m);
}

void TForm23::MIDIshutup() {
  try {
    Unit23::engine().MIDIshutup();
  } catch (...) {
    // silencing never fails for its caller
  }
}

void TForm23::PlayNote(int chan, int note, int vol) { Unit23::engine().PlayNote(chan, note, vol); }
void TForm23::StopNote(int chan, int note) { Unit23::engine().StopNote(chan, note); }
void TForm23::ChangeBank(int banknum) { Unit23::engine().ChangeBank(banknum); }

void TForm23::ComboBox1Change(TObject*) {
  // The engine field must be set first, because InstrumentChange reads the choice from there.
  Unit23::engine().c.smn = ComboBox1->ItemIndex;
  Unit23::engine().InstrumentChange(0);
}

void TForm23::ComboBox2Change(TObject*) {
  Unit23::engine().c.san = ComboBox2->ItemIndex;
  Unit23::engine().InstrumentChange(1);
}
