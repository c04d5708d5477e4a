// The music generator's settings file "vrib.ini": 13 decimal lines, CRLF.
#include <array>
#include <string>

#include "music/form23.h"
#include "music/vrib_settings.h"
#include "platform/base/file_in_stream.h"
#include "platform/base/file_replace.h"
#include "platform/base/program_folder.h"
#include "platform/sysutils.h"
#include "ui/lg_menu.h"

namespace {
std::string vrib_path() { return platform::program_folder() + "vrib.ini"; }

struct Setting {
  int* value;
  int low, high;
};

// The lines in file order with the range each is held to on reading.
std::array<Setting, 13> settings() {
  return {{{&Unit23::Astyle, 0, 3},
           {&Unit23::Asize, 0, 15},
           {&Unit23::Atools, 0, 14},
           {&Unit23::Adrums, 0, 2},
           {&Unit23::Avstup, 0, 2},
           {&Unit23::Akuplet, 0, 20},
           {&Unit23::Bkuplet, 0, 20},
           {&Unit23::Apripev, 0, 2},
           {&Unit23::Azakl, 0, 2},
           {&Unit23::Agenre, 0, 4},
           {&Unit23::midiout, 0, 0},
           {&Unit23::varvol, 0, 2},
           {&Unit23::randacc, 0, 2}}};
}
}  // namespace

void music::check_vrib_ini() {
  if (!FileExists(AnsiString::FromUtf8(vrib_path()))) music::save_vrib_ini();
}

void music::save_vrib_ini() {
  std::string out;
  for (const Setting& s : settings()) out += std::to_string(*s.value) + "\r\n";
  std::string why;
  if (!platform::replace_file(vrib_path(), out, &why))
    throw EFCreateError("Cannot write file \"" + AnsiString::FromUtf8(vrib_path()) + "\"", why);
}

void music::load_vrib_ini() {
  platform::FileInStream in(vrib_path());   // a pipe under the name is refused, never waited on
  if (!in) throw EFOpenError("Cannot open file \"" + AnsiString::FromUtf8(vrib_path()) + "\"", in.error());
  const int devices = int(Lg2::midimenu.size());
  // However the reading ends, the couplet range stays a range (a reading stopped between the two
  // lines would leave the upper end below the lower), and the output is reconnected to the
  // stored device.
  struct Finish {
    ~Finish() {
      if (Unit23::Bkuplet < Unit23::Akuplet) Unit23::Bkuplet = Unit23::Akuplet;
      TForm23::ReconnectMIDI();
    }
  } finish;
  for (const Setting& s : settings()) {
    std::string line;
    if (!std::getline(in, line)) return;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int v = 0;
    try {
      v = StrToInt(AnsiString(line));
    } catch (const EConvertError&) {
      return;   // the values read so far stay, the rest keep theirs
    }
    if (s.value == &Unit23::midiout) {
      if (v < 0 || v >= devices) v = 0;
    } else {
      v = v < s.low ? s.low : v > s.high ? s.high : v;
    }
    if (s.value == &Unit23::Bkuplet && v < Unit23::Akuplet) v = Unit23::Akuplet;
    *s.value = v;
  }
}
