// WBR instruments and notes without a window: the generators and loaders against their
// formulas, the worked example, echo, clipping and fades, the ear model, and memory and file
// mode giving the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/files/sound_formats.h"
#include "sound/wbr/instruments.h"
#include "sound/wbr/render.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "wbr_bounded_host.h"

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

class BoxHost : public wbr_test::BoundedLinesHost {
public:
  using BoundedLinesHost::BoundedLinesHost;
  void stop_box(int text, int) override { boxes.push_back(text); }
  std::vector<int> boxes;
};

struct Outcome {
  wbr::RunResult result;
  wbr::RunState state;
  Bytes sound;
  std::vector<Bytes> slots;
  std::vector<int> boxes, warnings;
};

Bytes stream_bytes(TStream* s) {
  Bytes out(std::size_t(s->GetSize()));
  s->Position = 0;
  if (!out.empty()) s->ReadBuffer(out.data(), int(out.size()));
  return out;
}

// Runs the program in memory (sound and instruments) or with both as files in folder.
Outcome run(const Lines& lines, bool files = false, const std::string& folder = {}, std::uint64_t seed = 1) {
  platform::seed_random_for_test(seed);
  BoxHost host(lines);
  Outcome o;
  wbr::MemoryInstrumentFiles mem_files;
  std::unique_ptr<wbr::FolderInstrumentFiles> dir_files;
  std::unique_ptr<wbr::SoundTarget> sound;
  if (files) {
    std::ofstream(folder + "wavedata.tmp", std::ios::binary).flush();
    sound = std::make_unique<wbr::FileSound>(AnsiString::FromUtf8(folder + "wavedata.tmp"),
                                             AnsiString::FromUtf8(folder + "wavedata.new"));
    dir_files = std::make_unique<wbr::FolderInstrumentFiles>(AnsiString::FromUtf8(folder));
    o.state.files = dir_files.get();
    o.state.usememinst = false;
  } else {
    sound = std::make_unique<wbr::MemorySound>();
    o.state.files = &mem_files;
  }
  o.state.program_folder = folder;
  o.result = wbr::run_program(host, *sound, o.state);
  o.sound = stream_bytes(sound->stream());
  for (std::size_t k = 0; k < o.state.insts.size(); ++k) {
    auto s = o.state.files->open(int(k), true);
    o.slots.push_back(s ? stream_bytes(s.get()) : Bytes());
  }
  o.boxes = host.boxes;
  o.warnings = host.warnings;
  return o;
}

int s16(const Bytes& b, std::size_t sample) { return int(std::int16_t(std::uint16_t(b[2 * sample] | (b[2 * sample + 1] << 8)))); }

// The lowest and the highest 16-bit sample of a sound.
std::pair<int, int> extremes16(const Bytes& b) {
  std::pair<int, int> r{0, 0};
  for (std::size_t f = 0; f < b.size() / 2; ++f) {
    r.first = std::min(r.first, s16(b, f));
    r.second = std::max(r.second, s16(b, f));
  }
  return r;
}

TEST(WbrInstruments, GeneratorsFollowTheirFormulas) {
  Outcome o = run({"LS 1,44100,16,1,1"});
  ASSERT_FALSE(o.result.failed) << o.result.reason;
  const musins& s = o.state.insts[0];
  EXPECT_EQ(s.mlength, 400);
  EXPECT_EQ(s.length, 800);
  EXPECT_EQ(s.loopstart, 0);
  EXPECT_EQ(s.loopend, 399);
  EXPECT_DOUBLE_EQ(s.autotransint, 15.0);
  EXPECT_DOUBLE_EQ(s.amplitude, 1.0);
  EXPECT_EQ(s.repeats, 1);
  ASSERT_EQ(o.slots[0].size(), 800u);
  for (int i = 0; i < 400; ++i) {
    const int want = int(std::trunc(std::sin(2 * std::numbers::pi * i / 400) * 32767));
    ASSERT_EQ(s16(o.slots[0], std::size_t(i)), want) << i;
  }
  EXPECT_EQ(s16(o.slots[0], 0), 0);

  o = run({"LR 2,22050,8,2,0.5,0.25"});
  ASSERT_EQ(o.slots.size(), 2u);
  EXPECT_EQ(o.state.insts[0].discrfreq, 0);   // slot 1 was made but never loaded
  Bytes want(100, 191);
  want.resize(400, 65);
  EXPECT_EQ(o.slots[1], want);

  o = run({"C 1,8000,8,1,80FF0"});
  EXPECT_EQ(o.slots[0], (Bytes{0x80, 0xFF}));
  EXPECT_EQ(o.state.insts[0].length, 2);
  EXPECT_EQ(o.state.insts[0].mlength, 2);
  EXPECT_EQ(o.state.insts[0].loopend, 1);

  o = run({"LN 1,8000,8,1,1,0.5S", "LN 2,8000,8,1,1,0.5S", "LN 3,8000,8,1,1,0"});
  EXPECT_EQ(o.state.insts[0].mlength, 4000);
  EXPECT_DOUBLE_EQ(o.state.insts[0].autofade1, 1.0 / 8000);
  EXPECT_DOUBLE_EQ(o.state.insts[0].autotransint, 0);
  EXPECT_NE(o.slots[0], o.slots[1]);
  EXPECT_EQ(o.state.insts[2].mlength, 1);

  o = run({"LS 1,100,8,1,1", "LR 2,44100,8,1,1,1.5", "LT 3,44100,16,1,1,0.5"});
  EXPECT_EQ(o.state.insts[0].mlength, 0);
  EXPECT_EQ(o.state.insts[0].loopend, -1);
  EXPECT_EQ(o.slots[1], Bytes(400, 255));   // a duty above 1 is 1
  // the triangle rises for a quarter, falls for half and rises back
  EXPECT_EQ(s16(o.slots[2], 0), 0);
  EXPECT_EQ(s16(o.slots[2], 100), 32767);
  EXPECT_EQ(s16(o.slots[2], 300), -32767);
}

TEST(WbrInstruments, LoaderRefusalsAndMessages) {
  struct Row {
    Lines lines;
    bool fails;
    std::vector<int> boxes;
  };
  const Row rows[] = {{{"LS 0,44100,8,1,1"}, true, {}},
                      {{"LS 1", "SS 2"}, false, {982}},
                      {{"LS 1,44100", "SS 2"}, false, {982}},
                      {{"LR 1,44100", "SS 2"}, false, {982}},
                      {{"LT 1", "SS 2"}, false, {982}},
                      {{"LN 2,8000", "SS 2"}, false, {982}},
                      {{"C 1,8000", "SS 2"}, false, {848}},
                      {{"LS 1,44100,12,1,1"}, true, {}},
                      {{"LS 1,0,8,1,1"}, true, {}},
                      {{"C 1", "SS 2"}, false, {848}},
                      {{"C 1,8000,8,1,80ZZ", "SS 2"}, false, {829}},
                      {{"C 1,8000,8"}, true, {}},
                      {{"C 1,8000,8,3,80"}, true, {}},
                      {{"P 1,0,0,0"}, true, {}},
                      {{"LS 5,44100,8,1,1", "P 2,0,0,0"}, true, {}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lines[0]);
    const Outcome o = run(r.lines);
    EXPECT_EQ(o.result.failed, r.fails) << o.result.reason;
    EXPECT_EQ(o.boxes, r.boxes);
  }
  const Outcome o = run({"L 0,\"a.ins\""});
  EXPECT_TRUE(o.result.failed);
  EXPECT_EQ(o.warnings, (std::vector<int>{846}));
  const Outcome bad = run({"C 1,8000,8,1,80ZZ"});
  EXPECT_EQ(bad.slots[0], Bytes{0x80});
}

// A slot's work file that the disk cannot take fails its line with the system's words, also when
// only its last blocks, written as the loader ends, find no room (100 KB, a limit of 64 KiB).
TEST(WbrInstruments, AWorkFileTheDiskCannotTakeFailsItsLineWithTheCause) {
  support::TempProgramFolder folder;
  const Bytes samples(100000, 0x90);
  {
    const auto header = sound::pcm_wav_header(1, 8000, 8, std::uint32_t(samples.size()));
    std::ofstream out(folder.file("long.wav"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size()));
  }
  std::string hex;
  for (std::size_t k = 0; k < samples.size(); ++k) hex += "90";
  const std::string rows[] = {"LN 1,8000,8,1,1,100000", "C 1,8000,8,1," + hex, "LW 1,\"long.wav\""};
  for (const std::string& line : rows) {
    SCOPED_TRACE(line.substr(0, 24));
    Outcome o;
    {
      const support::FileSizeLimit limit(65536);
      o = run({line, "N 8000,8,1,1"}, true, folder.path());
    }
    EXPECT_TRUE(o.result.failed);
    EXPECT_EQ(o.result.line, 0);
    EXPECT_EQ(o.result.reason, (wbr::Reason{wbr::Why::System, std::strerror(EFBIG)}));
    EXPECT_TRUE(o.boxes.empty());
  }
}

// The worked example: one sine period placed at frame 10 sounds as 168 frames.
TEST(WbrNotes, WorkedExampleMatchesTheFormulas) {
  const Outcome o = run({"N 44100,8,1,1000", "LS 1,44100,8,1,0.5", "P 1,0,10,0"});
  ASSERT_FALSE(o.result.failed) << o.result.reason;
  const double k = 1 / std::pow(2.0, 15.0 / 12);
  const int nlength = int(std::trunc(k * 400));
  ASSERT_EQ(nlength, 168);
  auto inst = [](std::int64_t x) { return x < 0 || x >= 400 ? 0 : int(std::trunc(std::sin(2 * std::numbers::pi * x / 400) * 63.5)); };
  for (int f = 0; f < 1000; ++f) {
    int want = 0;
    if (f >= 10 && f < 10 + nlength) {
      const double pos = (f - 10) * (400.0 / nlength);
      const double x1 = std::floor(pos), x2 = std::ceil(pos);
      const int y1 = inst(std::int64_t(x1));
      want = x1 == x2 ? y1 : int(std::floor((inst(std::int64_t(x2)) - y1) / (x2 - x1) * (pos - x1) + y1));
    }
    ASSERT_NEAR(int(o.sound[std::size_t(f)]) - 128, want, 1) << f;
  }
  EXPECT_GT(int(o.sound[50]), 128);    // the positive half first
  EXPECT_LT(int(o.sound[140]), 128);

  const wbr::Ear l = wbr::ear(true, 500, 1000, 44100), r = wbr::ear(false, 500, 1000, 44100);
  EXPECT_EQ(l.shift, 155);
  EXPECT_EQ(r.shift, 144);
  EXPECT_NEAR(l.amp, 0.5226, 0.0005);
  EXPECT_NEAR(r.amp, 0.8627, 0.0005);
  const wbr::Ear at_ear = wbr::ear(true, -90, 0, 44100);
  EXPECT_EQ(at_ear.shift, 0);
  EXPECT_DOUBLE_EQ(at_ear.amp, 1);
  const wbr::Ear far = wbr::ear(true, 2000000000, 2000000000, 44100);   // no overflow
  EXPECT_GT(far.shift, 0);

  const Outcome placed = run({"N 44100,16,2,1000", "LS 1,44100,16,1,0.5", "IP 1,500,1000", "P 1,0,10,0"});
  auto first_nonzero = [&](int ch) {
    for (std::size_t f = 0; f < 1000; ++f)
      if (s16(placed.sound, 2 * f + std::size_t(ch)) != 0) return int(f);
    return -1;
  };
  EXPECT_EQ(first_nonzero(0), 10 + 155 + 1);   // frame 0 of the note is the sine's zero
  EXPECT_EQ(first_nonzero(1), 10 + 144 + 1);
  int peak_l = 0, peak_r = 0;
  for (std::size_t f = 0; f < 1000; ++f) {
    peak_l = std::max(peak_l, s16(placed.sound, 2 * f));
    peak_r = std::max(peak_r, s16(placed.sound, 2 * f + 1));
  }
  EXPECT_NEAR(double(peak_l) / peak_r, l.amp / r.amp, 0.001);
}

// A loop of two frames (1 and 2) in a five-frame instrument at the sound's rate: the frame
// before the loop, three whole passes, then the two frames after it, each sample as it stands.
TEST(WbrNotes, LoopPassesPlayTheLoopsFramesInOrder) {
  const Bytes want = {0x90, 0xA0, 0xB0, 0xA0, 0xB0, 0xA0, 0xB0, 0xC0, 0xD0, 0x80, 0x80, 0x80};
  for (const char* note : {"PR 1,0,0,3,0", "PL 1,0,0,9,0"}) {
    const Outcome o = run({"N 8000,8,1,12", "C 1,8000,8,1,90A0B0C0D0", "SL 1,1,2", note});
    ASSERT_FALSE(o.result.failed) << o.result.reason;
    EXPECT_EQ(o.sound, want) << note;
  }
}

TEST(WbrNotes, EchoClippingAndFades) {
  Outcome o = run({"N 44100,16,1,30000", "LS 1,44100,16,1,1", "SE 1,2,0,0.5S,40", "P 1,0,0,0"});
  ASSERT_FALSE(o.result.failed) << o.result.reason;
  for (std::size_t j = 0; j < 168; ++j) {
    const int first = s16(o.sound, j), second = s16(o.sound, 22050 + j);
    // pass 2 is 60 % of the instrument value behind pass 1 (at 100 %)
    ASSERT_EQ(second, first * 60 / 100) << j;
  }
  EXPECT_EQ(s16(o.sound, 22050 + 168), 0);

  o = run({"N 44100,16,1,1000", "LS 1,44100,16,1,1", "P 1,0,0,0", "P 1,0,0,0"});
  EXPECT_EQ(extremes16(o.sound), std::make_pair(-32767, 32767));
  o = run({"N 44100,8,1,1000", "LS 1,44100,8,1,1", "P 1,0,0,0", "P 1,0,0,0"});
  EXPECT_EQ(*std::min_element(o.sound.begin(), o.sound.end()), 1);
  EXPECT_EQ(*std::max_element(o.sound.begin(), o.sound.end()), 255);

  // PL with a fade-out: silent from the requested length on, fading before it.
  o = run({"N 44100,16,1,3000", "LS 1,44100,16,1,1", "SF 1,0S,0.01S", "PL 1,0,0,1000,0"});
  ASSERT_FALSE(o.result.failed) << o.result.reason;
  for (std::size_t f = 1000; f < 3000; ++f) ASSERT_EQ(s16(o.sound, f), 0) << f;
  int late = 0;
  for (std::size_t f = 990; f < 1000; ++f) late = std::max(late, std::abs(s16(o.sound, f)));
  EXPECT_LT(late, 32767 / 20);
  EXPECT_GT(late, 0);
}

TEST(WbrNotes, MemoryAndFileGiveTheSameBytes) {
  support::TempProgramFolder folder;
  const Lines program = {"N 22050,16,2,2S",       "LS 1,44100,16,1,0.8",   "LR 2,22050,8,2,0.5,0.3",
                         "LN 3,11025,16,1,0.3,0.2S", "C 4,8000,8,1,80A0C0E0FF", "SE 1,3,1,0.1S,30",
                         "SH 1,0.01S,0.5,0.2",     "IP 2,-400,700",         "SF 2,0.01S,0.02S",
                         "SO 0.1S,0",              "SS 1.25",               "P 1,0,0,0",
                         "PL 2,0,0.2S,0.5S,-3",    "PR 1,1,1000,3,7",       "P 3,2,0.4S,0",
                         "PL 4,0,0.5S,0.3S,12",    "SL 2,10,20",            "PR 2,0,1S,4,0"};
  const Outcome mem = run(program, false, folder.path(), 7);
  const Outcome file = run(program, true, folder.path(), 7);
  ASSERT_FALSE(mem.result.failed) << mem.result.reason;
  ASSERT_FALSE(file.result.failed) << file.result.reason;
  EXPECT_EQ(mem.sound.size(), 22050u * 2 * 2 * 2);
  EXPECT_EQ(mem.sound, file.sound);
  EXPECT_EQ(mem.slots, file.slots);
  EXPECT_NE(mem.sound, Bytes(mem.sound.size(), 0));
}

TEST(WbrInstruments, InsAndWavFilesByTheirNamesInAnyCase) {
  support::TempProgramFolder folder;
  // a small 8-bit mono PCM WAV
  {
    const std::uint8_t wav[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                1,   0,   1,   0,   0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                                'd', 'a', 't', 'a', 4, 0, 0, 0, 10, 20, 30, 40};
    std::ofstream(folder.file("drum.wav"), std::ios::binary).write(reinterpret_cast<const char*>(wav), sizeof wav);
  }
  std::ofstream(folder.file("Kit.ins"), std::ios::binary) << "drum.wav\r\n-1\r\n100\r\n";
  std::ofstream(folder.file("loop.ins"), std::ios::binary) << "drum.wav\r\n10\r\n20\r\n";
  const Outcome o = run({"L 1,\"KIT.INS\"", "L 2,\"loop.ins\"", "LW 3,\"Drum.wav\""}, false, folder.path());
  ASSERT_FALSE(o.result.failed) << o.result.reason;
  EXPECT_EQ(o.state.insts[0].loopstart, 3);
  EXPECT_EQ(o.state.insts[0].loopend, 3);
  EXPECT_EQ(o.state.insts[1].loopstart, 10);
  EXPECT_EQ(o.state.insts[1].loopend, 20);
  EXPECT_EQ(o.state.insts[2].discrfreq, 8000);
  EXPECT_EQ(o.state.insts[2].mlength, 4);
  EXPECT_EQ(o.state.insts[2].loopend, 3);
  EXPECT_EQ(o.slots[2], (Bytes{10, 20, 30, 40}));

  const std::string adpcm = folder.file("packed.wav");
  const std::string cmd = "sox -n -r 8000 -c 1 -e ima-adpcm '" + adpcm + "' synth 0.05 sine 440 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox is installed by scripts/deps";
  const Outcome packed = run({"LW 1,\"packed.wav\""}, false, folder.path());
  EXPECT_TRUE(packed.result.failed);
  EXPECT_EQ(packed.boxes, (std::vector<int>{847}));
}

// Hostile programs: every one ends promptly, either refused with the error of the named line or
// rendered with every extreme value held before it becomes an integer.
TEST(WbrHostile, ExtremeCountsAreRefusedAndExtremeValuesHeld) {
  const std::string n = "N 8000,16,1,8000", ls = "LS 1,8000,16,1,0.5";
  struct Row {
    Lines lines;
    int failing_line;      // -1: the run completes
    bool silent = false;   // and the sound stays silence
  };
  const Row rows[] = {
      {{n, ls, "P 1,0,0,-600"}, 2},
      {{"LS 2147483647,8000,16,1,0.5"}, 0},
      {{"LS 50000000,8000,16,1,0.5"}, 0},
      {{"C 65537,8000,8,1,80"}, 0},
      {{"LS 65536,8000,8,1,0.5"}, -1},
      {{n, ls, "SE 1,2147483647,0,0,0", "P 1,0,0,0"}, 3},
      {{n, ls, "PR 1,0,0,2147483647,0"}, 2},
      {{n, ls, "PL 1,0,0,1E300S,-600"}, 2},
      {{"LN 1,8000,16,2,1,2147483647"}, 0},
      {{n, ls, "SA 1,1E300", "SP 1,1E300,1E300", "SH 1,0,0,1E300", "P 1,0,0,0"}, -1},
      {{n, "LS 1,8000,16,2,1E300", "LT 2,8000,8,1,-1E300,0.5", "LN 3,8000,16,1,1E308,100", "P 1,0,0,0"}, -1},
      {{n, ls, "SF 1,1E300S,1E300S", "PL 1,0,0,4000,0"}, -1},
      {{n, ls, "SS 1E-300", "SO 2147483647,0", "P 1,0,5,0"}, -1},
      {{n, ls, "SE 1,1000,1,2147483647,-2147483647", "P 1,0,0,0"}, -1},
      {{n, ls, "SE 1,2,0,-2147483648,-2147483647", "PR 1,0,0,3,0"}, -1},
      {{n, ls, "IP 1,2147483647,-2147483648", "ST 1,1E308", "P 1,0,0,1E308"}, -1},
      // farther than any path a sound spans, in a stereo sound
      {{"N 8000,16,2,8000", ls, "IP 1,2147483647,2147483647", "P 1,0,0,0"}, -1, true},
      {{n, ls, "SL 1,-5,2147483647", "PR 1,0,0,1,0", "PL 1,0,0,8000,0"}, -1},
      {{n, "LS 1,8000,16,2,0.5", "SH 1,1000000,0,1E300", "PL 1,0,0,1000,0"}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lines.back());
    const Outcome o = run(r.lines);
    EXPECT_EQ(o.result.failed, r.failing_line >= 0) << o.result.reason;
    if (r.failing_line >= 0) {
      EXPECT_EQ(o.result.line, r.failing_line) << o.result.reason;
    }
    if (r.silent) {
      EXPECT_EQ(o.sound, Bytes(32000, 0));
    }
  }
  // A volume of 1E300 drives every sounding frame to the clip limits, never past them.
  const Outcome loud = run({n, ls, "SA 1,1E300", "P 1,0,0,0"});
  ASSERT_FALSE(loud.result.failed) << loud.result.reason;
  EXPECT_EQ(extremes16(loud.sound), std::make_pair(-32767, 32767));
  // A fade longer than any sound scales every frame of the note to 0.
  const Outcome faded = run({n, ls, "SF 1,1E300S,0S", "P 1,0,0,0"});
  ASSERT_FALSE(faded.result.failed) << faded.result.reason;
  EXPECT_EQ(faded.sound, Bytes(16000, 0));
}

// Asks to stop at the first pump inside the given line and counts the pumps there.
class StopHost : public wbr_test::BoundedLinesHost {
public:
  StopHost(Lines lines, int stop_line, int stop_after = 1)
      : BoundedLinesHost(std::move(lines)), m_stop_line(stop_line), m_stop_after(stop_after) {
    poll_ms = 0;
  }
  void on_line(int index) override { m_line = index; }
  void pump() override {
    if (m_line == m_stop_line) ++pumps;
  }
  bool wants_stop() override { return pumps >= m_stop_after; }
  int pumps = 0;
private:
  int m_stop_line, m_stop_after, m_line = -1;
};

TEST(WbrHostile, EscapeStopsInsideNotesAndLoaders) {
  const std::string n = "N 8000,16,2,400000";
  struct Row {
    Lines lines;
    int line;
  };
  const Row rows[] = {
      {{n, "LS 1,8000,16,1,0.5", "PR 1,0,0,10000,0"}, 2},     // one channel: the twentieth pumps
      {{n, "LS 1,8000,16,2,0.5", "PR 1,0,0,10000,0"}, 2},     // two channels pump too
      {{n, "LS 1,8000,16,2,0.5", "SE 1,50,0,0,0", "P 1,0,0,0"}, 3},
      {{"LN 1,8000,16,1,1,1000000"}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lines.back());
    StopHost host(r.lines, r.line);
    wbr::MemorySound sound;
    wbr::RunState state;
    const wbr::RunResult result = wbr::run_program(host, sound, state);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.line, r.line);
    EXPECT_EQ(result.reason, (wbr::Reason{wbr::Why::Stopped, {}}));
    EXPECT_EQ(host.pumps, 1);   // the line ended at the first chance
  }
}

// Escape during a long N (a 3000-second sound, half a gigabyte) ends the line after the block
// under way, in memory and in the work file alike: two blocks written, not the rest, and the
// old sound stays as it was.
TEST(WbrHostile, EscapeStopsALongNewSoundAfterTheBlockUnderWay) {
  support::TempDir dir;
  const std::string work = dir.file("wavedata.tmp");
  for (bool files : {false, true}) {
    SCOPED_TRACE(files ? "work file" : "memory");
    support::write_file(work, std::vector<std::uint8_t>(100, 7));
    std::unique_ptr<wbr::SoundTarget> sound;
    if (files) sound = std::make_unique<wbr::FileSound>(AnsiString::FromUtf8(work), AnsiString::FromUtf8(dir.file("wavedata.new")));
    else sound = std::make_unique<wbr::MemorySound>();
    StopHost host({"N 44100,16,2,3000S"}, 0, 3);   // the pump before N, then one after each block
    wbr::RunState state;
    const wbr::RunResult result = wbr::run_program(host, *sound, state);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.reason, (wbr::Reason{wbr::Why::Stopped, {}}));
    EXPECT_EQ(host.pumps, 3);
    if (files) {
      sound.reset();
      EXPECT_EQ(support::read_file(std::filesystem::path(work)), std::vector<std::uint8_t>(100, 7));
      EXPECT_FALSE(std::filesystem::exists(dir.file("wavedata.new")));
    } else {
      const auto& memory = static_cast<wbr::MemorySound&>(*sound);
      EXPECT_EQ(const_cast<wbr::MemorySound&>(memory).memory().GetSize(), 0);
      EXPECT_FALSE(memory.changed());   // nothing to write back
    }
  }
}

}  // namespace
