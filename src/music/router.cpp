// The note router: every note-on, note-off, instrument and drum-kit change of the generator
// becomes a live short message, bytes of a MIDI file track or lines of a WBR program.
#include <charconv>
#include <cmath>

#include "music/engine.h"

namespace music {

const std::array<const char*, 128> kInstruments = {
    "AcousticGrandPiano", "BrightAcousticPiano", "ElectricGrandPiano", "HonkyTonkPiano", "ElectricPiano1",
    "ElectricPiano2", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel", "MusicBox", "Vibraphone", "Marimba",
    "Xylophone", "TubularBells", "Dulcimer", "DrawbarOrgan", "PercussiveOrgan", "RockOrgan", "ChurchOrgan",
    "ReedOrgan", "Accordion", "Harmonica", "TangoAccordion", "AcousticNylonGuitar", " AcousticSteelGuitar",
    "JazzElectricGuitar", "CleanElectricGuitar", "MutedElectricGuitar", "OverdrivenGuitar", "DistortionGuitar",
    "GuitarHarmonics", "AcousticBass", "FingeredElectricBass", "PickedElectricBass", "FretlessBass", "SlapBass1",
    "SlapBass2", "SynthBass1", "SynthBass2", "Violin", "Viola", "Cello", "Contrabass", "TremoloStrings",
    "PizzicatoStrings", "OrchestralHarp", "Timpani", "StringEnsemble1", "StringEnsemble2", "SynthStrings1",
    "SynthStrings2", "ChoirAahs", "VoiceOohs", "SynthVoice", "OrchestraHit", "Trumpet", "Trombone", "Tuba",
    "MutedTrumpet", "FrenchHorn", "BrassSection", "SynthBrass1", "SynthBrass2", "SopranoSax", "AltoSax",
    "TenorSax", "BaritoneSax", "Oboe", "EnglishHorn", "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder",
    "PanFlute", "BlownBottle", "Shakuhachi", "Whistle", "Ocarina", "SquareLead", "SawtoothLead", "CalliopeLead",
    "ChiffLead", "CharangLead", "VoiceLead", "FifthsLead", "BassandLead", "NewAgePad", "WarmPad", "PolySynthPad",
    "ChoirPad", "BowedPad", "MetallicPad", "HaloPad", "SweepPad", "SynthFXRain", "SynthFXSoundtrack",
    "SynthFXCrystal", "SynthFXAtmosphere", "SynthFXBrightness", "SynthFXGoblins", "SynthFXEchoes", "SynthFXSciFi",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "TinkleBell", "Agogo",
    "SteelDrums", "Woodblock", "TaikoDrum", "MelodicTom", "SynthDrum", "ReverseCymbal", "GuitarFretNoise",
    "BreathNoise", "Seashore", "BirdTweet", "TelephoneRing", "Helicopter", "Applause", "Gunshot"};

// n is not checked here, so it must be 0..127; InstrumentChange tests it first. 0 gives "0.
// AcousticGrandPiano".
std::string instrument_item(int n) { return std::to_string(n) + ". " + kInstruments[std::size_t(n)]; }

std::string Up3Ms(const std::string& s) { return s.size() >= 3 ? s : std::string(3 - s.size(), '0') + s; }

// Meant for the digits after a decimal point, where trailing zeros carry no value: "050" becomes
// "05".
std::string CutZeros(const std::string& s) {
  std::string r = s;
  while (!r.empty() && r.back() == '0') r.pop_back();
  return r.empty() ? "0" : r;
}

// Turns milliseconds into decimal seconds. 1050 splits into 1 and 50, the 50 is padded to "050"
// and cut to "05", giving "1.05". The sign is kept apart because -250 / 1000 is 0 and would lose
// it; the result is "-0.25".
std::string MsToS(int ms) {
  const std::string sign = ms < 0 ? "-" : "";
  // Widened before taking the magnitude, since the lowest int has no positive counterpart in int.
  const long long a = std::llabs(static_cast<long long>(ms));
  if (a % 1000 == 0) return sign + std::to_string(a / 1000);
  return sign + std::to_string(a / 1000) + "." + CutZeros(Up3Ms(std::to_string(a % 1000)));
}

std::string number_text(double v) {
  // to_chars ignores the process locale: "." whatever LC_NUMERIC says.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  if (s.find('e') != std::string::npos) {   // the general form never shows an exponent here
    // 0.00001 first comes out as "1e-05"; the fixed form gives "0.000010000000000", and the
    // trimming below leaves "0.00001".
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 15);
    s.assign(buf, r.ptr);
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
  }
  return s;
}

namespace {
bool data_byte(int v) { return v >= 0 && v <= 127; }
// The status goes in the lowest byte: message(0x90, 60, 100) is 0x643C90. The parts are not
// masked, so each must already fit its byte.
std::uint32_t message(int status, int d1, int d2) {
  return std::uint32_t(status) | (std::uint32_t(d1) << 8) | (std::uint32_t(d2) << 16);
}
// These are the channels for which SaveCurTime keeps a last step. An event on another channel
// would reach the track without its delta time.
bool track_channel(int chan) { return chan == 0 || chan == 1 || chan == 9; }

// WBR drum voice of a General MIDI drum note; 0 for notes the sequencer never plays.
int drum_voice(int note) {
  switch (note) {
    case 35: case 36: return 3;
    case 38: return 4;
    case 39: return 5;
    case 40: return 6;
    case 42: case 44: return 7;
    case 46: return 8;
    case 48: case 64: return 9;
    case 49: return 10;
    case 51: return 11;
    default: return 0;
  }
}
}  // namespace

// pushnA and pushnB hold, for each pitch, the step at which a sounding note began. Step 0 is a
// valid start, so -1 marks a silent pitch.
void Engine::reset_tables() {
  pushnA.fill(-1);
  pushnB.fill(-1);
  vol0int.fill(1.0);
  vol1int.fill(1.0);
  vol9int.fill(1.0);
}

void Engine::ShortMessage(std::uint32_t m) {
  midimsg = m;
  m_sinks->live(m);
}

// Each value is controller 0x7B, All Notes Off, for channels 0, 1 and 9. They go straight to the
// live sink, whatever saving says, and leave midimsg unchanged.
void Engine::MIDIshutup() {
  for (std::uint32_t m : {0x7BB0u, 0x7BB1u, 0x7BB9u}) m_sinks->live(m);
}

// Writes a MIDI variable-length number. The groups are collected lowest first and sent highest
// first, with the top bit set on all but the last: 200 gives 0x81 0x48.
void Engine::SaveVal7(std::uint32_t val, int chan) {
  // Five groups of 7 bits hold 35 bits, enough for any 32-bit value.
  std::uint8_t groups[5];
  int n = 0;
  // The body runs at least once, so zero still writes one byte.
  do {
    groups[n++] = std::uint8_t(val & 0x7F);
    val >>= 7;
  } while (val != 0);
  while (n > 0) {
    --n;
    m_sinks->track(chan, std::uint8_t(groups[n] | (n > 0 ? 0x80 : 0)));
  }
}

// Writes the delta time that must precede each track event, then moves that channel's last step to
// i. With i at 12, the last step at 8 and deltamul 24, it writes 96; a second event at the same
// step gets 0.
void Engine::SaveCurTime(int chan) {
  int* last = chan == 0 ? &lasti0 : chan == 1 ? &lasti1 : chan == 9 ? &lasti9 : nullptr;
  if (!last) return;
  // i must not be behind the last step, or the unsigned difference wraps to a huge delay.
  SaveVal7(std::uint32_t(i - *last) * std::uint32_t(deltamul), chan);
  *last = i;
}

// A PL line contains the length, so it can only be written when the note ends. With c.st 125,
// start 4, i 8, channel 0 and note 64 it is "PL 1,0,0.5S,0.5S,4": start and length in seconds,
// then the pitch counted from 60.
void Engine::close_wbr_note(int chan, int note, int start) {
  const int instrument = chan + 1;
  secoff = MsToS(c.st * start);
  seclen = MsToS(c.st * (i - start));
  m_sinks->wbr("PL " + std::to_string(instrument) + ",0," + secoff + "S," + seclen + "S," + std::to_string(note - 60));
}

void Engine::PlayNote(int chan, int note, int vol) {
  // Drum notes are recorded before the range check, so a dropped one takes a place too. Once the
  // array is full, further notes still play but are not recorded.
  if (chan == 9 && drumscount < int(drumsplayed.size())) drumsplayed[std::size_t(drumscount++)] = note;
  // A data byte never carries a status bit: a note outside 0..127 is dropped, its note-off too.
  if (!data_byte(note)) return;
  // Clamped so the volume also stays a valid data byte: 140 becomes 127 and -5 becomes 0.
  vol = vol < 0 ? 0 : vol > 127 ? 127 : vol;
  switch (saving) {
    case 0:
      ShortMessage(message(0x90 | chan, note, vol));
      break;
    case 1: {
      if (!track_channel(chan)) break;
      SaveCurTime(chan);
      m_sinks->track(chan, std::uint8_t(0x90 | chan));
      m_sinks->track(chan, std::uint8_t(note));
      m_sinks->track(chan, std::uint8_t(vol));
      break;
    }
    case 2: {
      // Scales the volume to 0..1: 127 gives "1" and 64 gives "0.503937007874016".
      const std::string v = number_text(vol / 127.0);
      if (chan == 0 || chan == 1) {
        int& p = chan == 0 ? pushnA[std::size_t(note)] : pushnB[std::size_t(note)];
        // Only one start step is kept per pitch. If the pitch is struck again while sounding, the
        // earlier note is written out up to the current step before p is overwritten.
        if (p >= 0) {
          if (vv == 1) m_sinks->wbr("SA " + std::to_string(chan + 1) + "," + v);
          close_wbr_note(chan, note, p);
        }
        p = i;
      } else if (chan == 9) {
        insnum = drum_voice(note);
        secoff = MsToS(c.st * i);
        const std::string voice = std::to_string(insnum);
        if (vv == 1) m_sinks->wbr("SA " + voice + "," + v);
        // Notes 35 and 36 share voice 3, and the -12 tells 35 apart. A P line has no length, so
        // StopNote writes nothing for channel 9 in this mode.
        m_sinks->wbr("P " + voice + ",0," + secoff + (note == 35 ? "S,-12" : "S,0"));
      }
      break;
    }
    default: break;
  }
}

void Engine::StopNote(int chan, int note) {
  if (!data_byte(note)) return;
  switch (saving) {
    case 0:
      ShortMessage(message(0x80 | chan, note, 0));
      break;
    case 1:
      if (!track_channel(chan)) break;
      SaveCurTime(chan);
      m_sinks->track(chan, std::uint8_t(0x80 | chan));
      m_sinks->track(chan, std::uint8_t(note));
      m_sinks->track(chan, 0);
      break;
    case 2:
      if (chan == 0 || chan == 1) {
        int& p = chan == 0 ? pushnA[std::size_t(note)] : pushnB[std::size_t(note)];
        // Without a recorded start nothing is written, and clearing p afterwards keeps a repeated
        // stop from writing the note twice.
        if (p >= 0) close_wbr_note(chan, note, p);
        p = -1;
      }
      break;
    default: break;
  }
}

// lastbank suppresses repeats in every mode, so a caller that needs the same kit sent again must
// change lastbank first.
void Engine::ChangeBank(int banknum) {
  if (banknum == lastbank) return;
  if (!data_byte(banknum)) return;   // no such kit: nothing is sent
  lastbank = banknum;
  if (saving == 0) {
    // Bank select comes before the program change because it takes effect only with the next one.
    ShortMessage(message(0xB9, 0, 0));
    ShortMessage(message(0xC9, banknum, 0));
  } else if (saving == 1) {
    SaveCurTime(9);
    for (std::uint8_t b : {0xB9, 0x00, 0x00}) m_sinks->track(9, b);
    // The second event needs its own delta time, which is 0 because the first call has already
    // moved lasti9 to i.
    SaveCurTime(9);
    m_sinks->track(9, 0xC9);
    m_sinks->track(9, std::uint8_t(banknum));
  }
}

// The caller puts its choice in c.smn or c.san first. Channel 0 uses the melody pair; any other
// value uses the bass pair, so only 0 and 1 make sense here.
void Engine::InstrumentChange(int channel) {
  const int index = channel == 0 ? c.smn : c.san;
  int& last = channel == 0 ? last0 : last1;
  if (index == last) return;
  if (!data_byte(index)) return;   // no selection: nothing to send
  // Stored only after the range check, so an index of -1 does not replace the last instrument
  // sent.
  last = index;
  switch (saving) {
    case 0:
      // All Notes Off goes first, releasing held notes before the program changes.
      ShortMessage(message(0xB0 | channel, 0x7B, 0));
      ShortMessage(message(0xC0 | channel, index, 0));
      break;
    case 1:
      SaveCurTime(channel);
      for (int b : {0xB0 | channel, 0x7B, 0x00}) m_sinks->track(channel, std::uint8_t(b));
      SaveCurTime(channel);
      m_sinks->track(channel, std::uint8_t(0xC0 | channel));
      m_sinks->track(channel, std::uint8_t(index));
      break;
    case 2: {
      // WBR instruments count from 1, as in close_wbr_note: melody is 1 and bass is 2.
      const std::string n = std::to_string(channel + 1);
      m_sinks->wbr(channel == 0 ? texts.changing_melody : texts.changing_bass);
      m_sinks->wbr(texts.to + instrument_item(index));
      m_sinks->wbr("//LT " + n + ",44100," + bi + ",1,0.5,0.5");
      m_sinks->wbr("//SF " + n + ",0.01S,0.02S");
      break;
    }
    default: break;
  }
}

}  // namespace music
