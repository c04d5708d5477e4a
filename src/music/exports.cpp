// The two exports: a Standard MIDI File and a WBR program, both made by replaying the
// expanded song step by step into another sink.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/pascal.h"
#include "platform/base/file_replace.h"
#include "music/engine.h"

namespace music {
namespace {

// Forwards everything except the output that an export collects itself.
class ExportSinks : public Sinks {
public:
  explicit ExportSinks(Sinks& outer) : m_outer(outer) {}
  void live(std::uint32_t m) override { m_outer.live(m); }
  void status(const std::string& t) override { m_outer.status(t); }
  void pump() override { m_outer.pump(); }
  void wbr(const std::string& line) override { lines.push_back(line); }
  void track(int channel, std::uint8_t b) override {
    TrackFile* t = channel == 0 ? tracks[1] : channel == 1 ? tracks[2] : channel == 9 ? tracks[3] : nullptr;
    if (t) t->put(b);
  }

  // One track being written: a temporary file of our own, buffered by stdio.
  struct TrackFile {
    std::FILE* f = nullptr;
    std::string path;
    std::uint32_t size = 0;
    bool failed = false;
    void put(std::uint8_t b) {
      if (std::fputc(b, f) == EOF) failed = true;
      ++size;
    }
  };
  std::array<TrackFile*, 4> tracks{};
  std::vector<std::string> lines;

private:
  Sinks& m_outer;
};

// Puts the engine's sinks back and closes and removes the temporary tracks on every way out.
class Replay {
public:
  Replay(Engine& e, ExportSinks& s) : m_e(e), m_old(e.swap_sinks(&s)) {}
  ~Replay() {
    m_e.swap_sinks(m_old);
    m_e.saving = 0;
    for (ExportSinks::TrackFile& t : files) {
      if (t.f) std::fclose(t.f);
      if (!t.path.empty()) std::remove(t.path.c_str());
    }
  }
  std::array<ExportSinks::TrackFile, 4> files;

private:
  Engine& m_e;
  Sinks* m_old;
};

// Creates a file that did not exist, beside `target`; never touches a user's file.
bool create_unique(const std::string& target, const char* tag, ExportSinks::TrackFile& t) {
  for (int n = 0; n < 1000; ++n) {
    const std::string name = target + ".~" + tag + std::to_string(n) + ".trk";
    if (std::FILE* f = std::fopen(name.c_str(), "w+bx")) {
      std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
      t.f = f;
      t.path = name;
      return true;
    }
  }
  return false;
}

void put_be32(ExportSinks::TrackFile& t, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) t.put(std::uint8_t(v >> shift));
}

// A decimal field of a WBR line, "S" (either case) marking seconds.
double seconds_field(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
  if (!s.empty() && (s.back() == 'S' || s.back() == 's')) s.pop_back();
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

}  // namespace

std::uint32_t tempo_of(int st) {
  // Mended: a tempo beyond three bytes kept only its low bytes, and a step of 0 wrote a tempo of
  // 0, which players refuse. A step below 1 ms counts as 1 ms; a tempo beyond three bytes is held
  // at their maximum.
  const long long t = std::max(1LL, static_cast<long long>(st)) * 4 * 1000;
  return std::uint32_t(std::min(t, 16777215LL));
}

void Engine::PrepareExport() {
  last0 = last1 = last9 = lastbank = -1;
  for (int k = 0; k < 4; ++k) nacc[std::size_t(k)] = -1;
  n1mel = -1;
  RequestStop();
  m_sinks->pump();
}

void write_midi_file(Engine& e, const std::string& target) {
  ExportSinks sinks(e.sinks());
  Replay replay(e, sinks);
  // The file takes the place of an old one only when complete.
  platform::FileReplacement out(target);
  if (!out.ok()) throw std::runtime_error(target);
  static const char* const tags[4] = {"t", "0", "1", "9"};
  for (int k = 0; k < 4; ++k) {
    if (!create_unique(target, tags[k], replay.files[std::size_t(k)])) throw std::runtime_error(target);
    sinks.tracks[std::size_t(k)] = &replay.files[std::size_t(k)];
  }
  static const std::uint8_t header[14] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 4, 0, 48};
  out.write(header, sizeof header);
  e.deltamul = 12;
  for (ExportSinks::TrackFile& t : replay.files) {
    for (char ch : {'M', 'T', 'r', 'k'}) t.put(std::uint8_t(ch));
    put_be32(t, 0);
  }
  e.i = 0;
  e.saving = 1;
  e.lasti0 = e.lasti1 = e.lasti9 = 0;
  e.stop = false;
  ExportSinks::TrackFile& tempo = replay.files[0];
  const std::uint32_t t = tempo_of(e.c.st);
  const std::uint8_t events[] = {0x00, 0xFF, 0x58, 0x04, std::uint8_t(std::clamp(e.c.bar, 0, 127)), 0x04, 0x06, 0x08,
                                 0x00, 0xFF, 0x51, 0x03, std::uint8_t(t >> 16),  std::uint8_t(t >> 8), std::uint8_t(t)};
  for (std::uint8_t b : events) tempo.put(b);
  // Mended: the programs chosen for the song open both channel tracks, else players use a piano
  // until the first change; a song without steps has nothing to play, and its tracks hold only
  // their end.
  if (!e.c.melody.empty()) {
    e.InstrumentChange(0);
    e.InstrumentChange(1);
  }
  for (int n = 0; n < int(e.c.melody.size()); ++n) e.Step();
  for (ExportSinks::TrackFile& f : replay.files) {
    for (std::uint8_t b : {0x00, 0xFF, 0x2F, 0x00}) f.put(b);
    const std::uint32_t length = f.size - 8;
    const std::uint8_t be[4] = {std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                                std::uint8_t(length)};
    if (std::fseek(f.f, 4, SEEK_SET) != 0 || std::fwrite(be, 1, 4, f.f) != 4 || std::fflush(f.f) != 0 || f.failed)
      throw std::runtime_error(target);
  }
  char block[1000];
  for (ExportSinks::TrackFile& f : replay.files) {
    std::rewind(f.f);
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, f.f)) > 0)
      if (!out.write(block, got)) throw std::runtime_error(target);
  }
  if (!out.commit()) throw std::runtime_error(target);
}

int program_time_len(const std::vector<std::string>& lines) {
  long long longest = 0;
  for (const std::string& line : lines) {
    const bool pl = line.rfind("PL ", 0) == 0, p = line.rfind("P ", 0) == 0;
    if (!pl && !p) continue;
    std::vector<std::string> fields;
    std::size_t start = pl ? 3 : 2;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    if (fields.size() < 3 || (pl && fields.size() < 4)) continue;
    const double begin = seconds_field(fields[2]), length = pl ? seconds_field(fields[3]) : 0.5;
    longest = std::max(longest, static_cast<long long>(core::Trunc((begin + length) * 1000)));
  }
  return longest > 0 ? int(std::min(longest, 2147483647LL)) : 1;
}

std::vector<std::string> wbr_program(Engine& e, const WbrTexts& texts) {
  ExportSinks sinks(e.sinks());
  Replay replay(e, sinks);
  std::vector<std::string>& out = sinks.lines;
  e.i = 0;
  e.saving = 2;
  e.lasti0 = e.lasti1 = e.lasti9 = 0;
  e.stop = false;
  e.pushnA.fill(-1);
  e.pushnB.fill(-1);
  e.bi = "16";
  const Controls& c = e.c;
  const std::string common = ",44100," + e.bi + ",1,";
  out.push_back(texts.melody);
  out.push_back("LT 1" + common + number_text(c.smv / 254.0) + ",0.5");
  out.push_back("SF 1,0.01S,0.02S");
  out.push_back(texts.bass);
  out.push_back("LT 2" + common + number_text(c.sav / 254.0) + ",0.5");
  out.push_back("SF 2,0.01S,0.02S");
  out.push_back(texts.drums);
  struct Voice {
    double level;
    const char *length, *transposition, *fade;
  };
  const double D = c.sdv;
  const Voice voices[9] = {{D / 254, ",0.001S", ",-66", ",0.001S,0.032S"},  {D / 254, ",0.008S", ",-48", ",0.001S,0.128S"},
                           {D / 254, ",0.004S", ",-36", ",0.001S,0.032S"},  {D / 254, ",0.008S", ",-40", ",0.001S,0.064S"},
                           {D / 508, ",0.012S", nullptr, ",0.001S,0.011S"}, {D / 254 / 4 * 3, ",0.24S", nullptr, ",0.01S,0.23S"},
                           {D / 254, ",0.0015S", ",-60", ",0.001S,0.048S"}, {D / 254, ",0.24S", ",-6", ",0.01S,0.33S"},
                           {D / 254 / 4 * 3, ",0.30S", ",-2", ",0.03S,0.27S"}};
  for (int v = 3; v <= 11; ++v) {
    const Voice& voice = voices[v - 3];
    const std::string n = std::to_string(v);
    out.push_back("LN " + n + common + number_text(voice.level) + voice.length);
    if (voice.transposition) out.push_back("ST " + n + voice.transposition);
    out.push_back("SF " + n + voice.fade);
  }
  out.push_back("");
  out.push_back(texts.size + std::to_string(c.bar) + "/16");
  out.push_back(texts.structure);
  for (std::size_t k = 0; k < e.coms.size() && k < e.comi.size(); ++k)
    out.push_back("//" + std::to_string(c.bar * e.comi[k] + 1) + ": " + e.coms[k].substr(std::min<std::size_t>(2, e.coms[k].size())));
  out.push_back("");
  out.push_back(texts.start);
  for (int k = 0; k < int(e.c.melody.size()); ++k) {
    for (std::size_t s = 0; s < e.coms.size() && s < e.comi.size(); ++s) {
      if (c.bar * e.comi[s] != k) continue;
      out.push_back("");
      out.push_back(e.coms[s]);
    }
    out.push_back("//" + std::to_string(k + 1));
    e.Step();
  }
  for (int chan : {0, 1}) {
    for (int note = 0; note < 128; ++note) {
      int& p = chan == 0 ? e.pushnA[std::size_t(note)] : e.pushnB[std::size_t(note)];
      if (p < 0) continue;
      out.push_back("PL " + std::to_string(chan + 1) + ",0," + MsToS(c.st * p) + "S," + MsToS(c.st * (e.i - p)) + "S," +
                    std::to_string(note - 60));
      p = -1;
    }
  }
  out.push_back("X");
  out.insert(out.begin(), "N 44100,16,1," + MsToS(program_time_len(out)) + "S");
  return out;
}

}  // namespace music
