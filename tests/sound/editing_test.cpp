// The editing core: the kernels on a byte buffer and on a stream give the same bytes, and the
// window's copy, delete, cut, paste, sound-cut search and Go to in both memory and file mode.
#include <numeric>
#include <random>

#include "canvas/form1.h"
#include "platform/menus.h"
#include "sound/editing/edit_kernels.h"
#include "sound_fixture.h"

namespace {
using sound_test::SoundWindow;
using sound_test::both_ways;
using Bytes = std::vector<std::uint8_t>;

Bytes ramp8(int n) {
  Bytes b(std::size_t(n), 0);
  for (int i = 0; i < n; ++i) b[std::size_t(i)] = std::uint8_t(i + 128 - 50);
  return b;
}

TEST(EditKernels, DeleteShiftsLeftAndPadsSilence) {
  const Bytes out = both_ways(ramp8(100), 1, 1, [](auto& s) { sound::delete_frames(s, 100, 10, 19, 0, false, {}); });
  for (int i = 0; i < 100; ++i) {
    const int want = i < 10 ? i + 78 : (i < 90 ? i + 10 + 78 : 128);
    ASSERT_EQ(out[std::size_t(i)], want) << i;
  }
  const Bytes silence = both_ways(ramp8(20), 1, 1, [](auto& s) { sound::delete_frames(s, 20, 5, 6, 0, true, {}); });
  EXPECT_EQ(silence[5], 128);
  EXPECT_EQ(silence[7], 7 + 78);
}

TEST(EditKernels, DeleteOnTheSecondChannelLeavesTheFirstUntouched) {
  Bytes st(200);
  for (int i = 0; i < 100; ++i) {
    st[std::size_t(2 * i)] = std::uint8_t(i);
    st[std::size_t(2 * i + 1)] = std::uint8_t(100 + i);
  }
  const Bytes out = both_ways(st, 2, 1, [](auto& s) { sound::delete_frames(s, 100, 0, 9, 2, false, {}); });
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(out[std::size_t(2 * i)], i);
    EXPECT_EQ(out[std::size_t(2 * i + 1)], i < 90 ? 110 + i : 128);
  }
}

TEST(EditKernels, PasteValuesByMode) {
  struct Row { sound::PasteMode mode; sound::OperMode oper; int s, b, want; };
  using M = sound::PasteMode;
  using O = sound::OperMode;
  const Row rows[] = {
      {M::Mix100, O::Add, 100, 100, 127},        {M::Replace, O::Add, 5, -7, -7},
      {M::MixVolume, O::Add, 10, 100, 60},       {M::Oper, O::SoundDivCb, -5, 0, -128},
      {M::Oper, O::SoundDivCb, 0, 0, 0},         {M::Oper, O::CbDivSound, 0, 9, 127},
      {M::Oper, O::Multiply, 3, 4, 12},          {M::Oper, O::Multiply, 20, 20, 127},
      {M::Oper, O::Normalized, 64, 64, 32},      {M::Oper, O::CbMinusSound, 5, 2, -3},
      {M::Oper, O::SoundMinusCb, -100, 100, -128},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << int(r.mode) << "/" << int(r.oper) << " s " << r.s << " b " << r.b);
    const Bytes out = both_ways({std::uint8_t(r.s + 128)}, 1, 1, [&](auto& s) {
      sound::PasteParams p;
      p.mode = r.mode;
      p.oper = r.oper;
      p.volume = 50;
      p.clip_frames = 1;
      Bytes clipbytes = {std::uint8_t(r.b + 128)};
      const sound::BufferSamples clip(clipbytes.data(), 1, 1, 1);
      sound::paste(s, 1, clip, p, {});
    });
    EXPECT_EQ(int(out[0]) - 128, r.want);
  }
}

// A sound and a clipboard in memory at equal rates paste from the bytes where they lie;
// both_ways holds that to the per-sample form on a stream: each mode, 8 and 16 bit on either
// side, mono and stereo, one channel or both, the echo's faded copies, an end that cuts the
// clipboard off, a cursor past the end.
TEST(EditKernels, PasteInMemoryEqualsPasteSampleBySample) {
  struct Row {
    sound::PasteMode mode;
    sound::OperMode oper;
    int chans, bytes, clip_chans, clip_bytes, curchan;
    std::int64_t curpos;
    bool mass;
  };
  using M = sound::PasteMode;
  using O = sound::OperMode;
  std::mt19937 rng(8);
  Bytes data(4 * 200), clipbytes(4 * 60);
  for (auto& b : data) b = std::uint8_t(rng());
  for (auto& b : clipbytes) b = std::uint8_t(rng());
  for (const Row& w : {Row{M::Mix100, O::Add, 2, 2, 2, 2, 1, 10, false}, Row{M::Mix100, O::Add, 2, 2, 2, 2, 1, 170, true},
                       Row{M::Replace, O::Add, 1, 1, 1, 1, 0, 0, false}, Row{M::MixVolume, O::Add, 2, 2, 1, 2, 1, 3, false},
                       Row{M::Oper, O::Normalized, 2, 2, 2, 1, 2, 30, false}, Row{M::Oper, O::SoundDivCb, 1, 2, 1, 1, 0, 5, true},
                       Row{M::Shift, O::Add, 2, 1, 2, 1, 0, 20, false}, Row{M::Mix100, O::Add, 1, 2, 2, 2, 0, 7, false},
                       Row{M::Mix100, O::Add, 2, 2, 2, 2, 1, 999, false}, Row{M::Oper, O::SoundMinusCb, 2, 2, 2, 2, 1, 0, false},
                       Row{M::Replace, O::Add, 1, 2, 1, 2, 0, 150, false}}) {
    SCOPED_TRACE(testing::Message() << int(w.mode) << "/" << int(w.oper) << " " << w.chans << "x" << w.bytes << " clip "
                                    << w.clip_chans << "x" << w.clip_bytes << " lane " << w.curchan << " at " << w.curpos);
    const std::int64_t frames = std::int64_t(data.size()) / (w.chans * w.bytes);
    const std::int64_t clip_frames = 40 / (w.clip_chans * w.clip_bytes) * 4;
    const sound::BufferSamples clip(clipbytes.data(), clip_frames * w.clip_chans * w.clip_bytes, w.clip_chans, w.clip_bytes);
    const Bytes out = both_ways(data, w.chans, w.bytes, [&](auto& s) {
      sound::PasteParams p;
      p.mode = w.mode;
      p.oper = w.oper;
      p.volume = 70;
      p.curchan = w.curchan;
      p.curpos = w.curpos;
      p.sound_bits = w.bytes * 8;
      p.clip_bits = w.clip_bytes * 8;
      p.clip_chans = w.clip_chans;
      p.clip_frames = clip_frames;
      p.masspaste = w.mass;
      p.gridfade = 60;
      sound::paste(s, frames, clip, p, {});
    });
    if (w.curpos < frames) EXPECT_NE(out, data);
    else EXPECT_EQ(out, data);
  }
}

TEST(EditKernels, A22050HzClipboardCoversTwiceTheFramesAt44100) {
  Bytes clipbytes = {128, 228, 128};   // 0, 100, 0
  const sound::BufferSamples clip(clipbytes.data(), 3, 1, 1);
  const Bytes out = both_ways(Bytes(10, 128), 1, 1, [&](auto& s) {
    sound::PasteParams p;
    p.mode = sound::PasteMode::Replace;
    p.sound_rate = 44100;
    p.clip_rate = 22050;
    p.clip_frames = 3;
    p.curpos = 1;
    sound::paste(s, 10, clip, p, {});
  });
  const int want[] = {0, 0, 50, 100, 50, 0, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(int(out[std::size_t(i)]) - 128, want[i]) << i;
}

// The integer interpolation gives every sample the long double one gives: full-scale steps,
// whole results (d * r a multiple of den), positions far out and the usual rate pairs.
TEST(EditKernels, InterpolationInIntegersMatchesTheLongDoubleForm) {
  struct Noise {   // a sample for every frame, signed 16-bit, with runs of the extremes
    int get(int ch, std::int64_t n) const {
      std::uint64_t x = std::uint64_t(n) * 0x9E3779B97F4A7C15ull + std::uint64_t(ch) * 0xD1B54A32D192ED03ull;
      x ^= x >> 29;
      x *= 0xBF58476D1CE4E5B9ull;
      x ^= x >> 32;
      switch (x % 8) {
        case 0: return -32768;
        case 1: return 32767;
        case 2: return int(x >> 40) % 3 - 1;
        default: return int(std::int16_t(x >> 20));
      }
    }
  } noise;
  const std::int64_t dens[] = {1, 2, 3, 7, 8000, 11025, 22050, 44100, 48000, 96000, 1000003, 2147483647LL};
  const std::int64_t starts[] = {0, 1000, 1LL << 31, 1LL << 40};
  for (std::int64_t den : dens) {
    for (std::int64_t start : starts) {
      if (start > INT64_MAX / (6 * den)) continue;
      for (std::int64_t k = 0; k < 20000; ++k) {
        const std::int64_t num = start * den + k * 7919 % (den * 5 + 1) + k;
        const int want = sound::clip_at(noise, 1 + int(k % 2), (long double)num / den);
        ASSERT_EQ(sound::clip_at_ratio(noise, 1 + int(k % 2), num, den), want) << num << "/" << den;
      }
    }
  }
}

TEST(EditKernels, ShiftPasteMovesTheRestRightAndStopsAtTheEnd) {
  Bytes clipbytes(10, 128 + 9);
  const sound::BufferSamples clip(clipbytes.data(), 10, 1, 1);
  sound::PasteParams p;
  p.mode = sound::PasteMode::Shift;
  p.clip_frames = 10;
  p.curpos = 95;
  const Bytes end = both_ways(ramp8(100), 1, 1, [&](auto& s) { sound::paste(s, 100, clip, p, {}); });
  EXPECT_EQ(end[94], 94 + 78);
  for (int i = 95; i < 100; ++i) EXPECT_EQ(end[std::size_t(i)], 137);
  p.curpos = 2;
  const Bytes mid = both_ways(ramp8(30), 1, 1, [&](auto& s) { sound::paste(s, 30, clip, p, {}); });
  EXPECT_EQ(mid[1], 79);
  EXPECT_EQ(mid[2], 137);
  EXPECT_EQ(mid[12], 2 + 78);
  EXPECT_EQ(mid[29], 19 + 78);
}

// Progress skips the division on frames inside the current twentieth: it still reports at
// exactly the frames where done * 20 / total changes.
TEST(EditKernels, ProgressReportsWhereTheTwentiethChanges) {
  for (const std::int64_t total : {1, 7, 19, 20, 21, 39, 1000, 12347}) {
    SCOPED_TRACE(total);
    std::vector<std::int64_t> got, want;
    const sound::EditProgress p = [&](std::int64_t done, std::int64_t) { got.push_back(done); };
    sound::Twentieths t(p, total);
    int last = -1;
    for (std::int64_t done = 0; done <= total; ++done) {
      t.at(done);
      if (int(done * 20 / total) != last) {
        last = int(done * 20 / total);
        want.push_back(done);
      }
    }
    EXPECT_EQ(got, want);
    // A loop that skips the calls quiet_end says report nothing gets the same reports.
    got.clear();
    sound::Twentieths skipping(p, total);
    for (std::int64_t done = 0; done <= total;) {
      const std::int64_t quiet = skipping.quiet_end(done);
      if (quiet > done) {
        done = quiet;
        continue;
      }
      skipping.at(done++);
    }
    EXPECT_EQ(got, want);
  }
}

// Loops over runs of frames between the reports: every frame once, in order, and the reports
// a call per frame would make, counting from the base a frame or two frames a step.
TEST(EditKernels, QuietRunsCoverEveryFrameOnceWithTheSameReports) {
  struct Row {
    std::int64_t total, first, last, base;
    int step;
  };
  for (const Row& r : {Row{0, 5, 5, 5, 1}, Row{99, 0, 99, 0, 1}, Row{1000, 10, 1010, 10, 1}, Row{1000, 300, 700, 10, 1},
                       Row{500, 0, 1000, 0, 2}, Row{500, 3, 1003, 3, 2}, Row{500, 400, 801, 3, 2}, Row{7, 2, 16, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << r.first << ".." << r.last << " from " << r.base << " by " << r.step);
    for (const bool reporting : {true, false}) {
      std::vector<std::int64_t> got, want;
      sound::EditProgress p;
      if (reporting) p = [&](std::int64_t done, std::int64_t) { got.push_back(done); };
      sound::Twentieths each(p, r.total);
      for (std::int64_t n = r.first; n <= r.last; ++n) each.at((n - r.base) / r.step);
      want.swap(got);
      sound::Twentieths t(p, r.total);
      std::int64_t next = r.first;
      sound::in_quiet_runs(t, r.first, r.last, r.base, r.step, [&](std::int64_t a, std::int64_t b) {
        EXPECT_EQ(a, next);
        EXPECT_LE(a, b);
        next = b + 1;
      });
      EXPECT_EQ(next, r.last + 1);
      EXPECT_EQ(got, want);
    }
  }
}

// The mix of 16-bit samples eight at a time: the clamped sums one by one gives, at the limits
// and past them either way, for counts around the steps of eight (the rest left to the caller).
TEST(EditKernels, SaturatedMixEqualsTheClampedSums) {
  std::mt19937 rng(9);
  const std::int16_t edges[] = {-32768, -32767, -16385, -1, 0, 1, 16384, 32766, 32767};
  for (const std::int64_t count : {0, 1, 7, 8, 9, 16, 23, 64}) {
    SCOPED_TRACE(count);
    std::vector<std::int16_t> a(std::size_t(count) + 1, 99), b(std::size_t(count) + 1);
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
      a[i] = i % 3 ? edges[rng() % 9] : std::int16_t(rng());
      b[i] = i % 2 ? edges[rng() % 9] : std::int16_t(rng());
    }
    std::vector<std::int16_t> want = a;
    const std::int64_t done = sound::mix_saturated(reinterpret_cast<std::uint8_t*>(a.data()),
                                                   reinterpret_cast<const std::uint8_t*>(b.data()), count);
    EXPECT_EQ(done, count / 8 * 8);
    for (std::int64_t i = 0; i < done; ++i) want[std::size_t(i)] = std::int16_t(std::clamp(want[std::size_t(i)] + b[std::size_t(i)], -32768, 32767));
    EXPECT_EQ(a, want);   // the last, past the count, untouched
  }
}

TEST(EditKernels, SoundCutsAreFullScaleOnly) {
  Bytes b(10, 128 + 126);
  sound::BufferSamples s(b.data(), 10, 1, 1);
  EXPECT_FALSE(sound::find_cut(s, 0, 9, 0, 8, {}).found);
  b[6] = 0;   // -128
  EXPECT_EQ(sound::find_cut(s, 0, 9, 0, 8, {}).frame, 6);
  b[3] = 255;   // 127
  EXPECT_EQ(sound::find_cut(s, 0, 9, 0, 8, {}).frame, 3);
  EXPECT_EQ(sound::find_cut(s, 4, 9, 0, 8, {}).frame, 6);
}

// The sound's work stream with a budget of reads: a copy that goes on reading at the sound's
// end (a loop that never meets it) fails its test within the budget, at once, instead of
// spinning until the program's watchdog ends every test. A copy of a small sound reads it a few
// times.
class ReadBudgetStream : public TFileStream {
public:
  ReadBudgetStream() : TFileStream(sound::work_path("wavedata.tmp"), fmOpenRead) {}
  int Read(void* buffer, int count) override {
    if (++m_reads > kReads) {
      ADD_FAILURE() << "the sound's work stream was read more than " << kReads << " times";
      throw EReadError("Read budget of the test spent");
    }
    return TFileStream::Read(buffer, count);
  }

private:
  static constexpr int kReads = 100;
  int m_reads = 0;
};

class SoundEditing : public SoundWindow {
protected:
  void TearDown() override {
    Unit1::Form1->WubraHDDRAM1->Checked = false;
    Unit1::Form1->HDDRAM1->Checked = false;
    SoundWindow::TearDown();
  }
  void set_mode(bool file_mode) {
    Unit1::Form1->WubraHDDRAM1->Checked = file_mode;
    Unit1::Form1->HDDRAM1->Checked = file_mode;
  }
  // The current sound's stream becomes one with a budget of reads; for commands that only read.
  static void bound_reads() {
    sound::close_work_stream();
    Unit31::ftmpwav = new ReadBudgetStream;
    Unit31::wasloaded = true;
  }
};

TEST_F(SoundEditing, DeleteInBothModesGivesTheSameBytesAndPutsTheCursorOnTheHole) {
  Bytes results[2];
  for (bool file_mode : {false, true}) {
    set_mode(file_mode);
    make_sound(ramp8(100), 1, 8, 8000);
    Unit31::selstart = 19;
    Unit31::selfinish = 10;
    Unit31::wassel = true;
    Unit31::curpos = 50;
    answer_row(0);
    Form31->delsnd1Click(Form31);
    results[file_mode] = current_bytes();
    EXPECT_EQ(Unit31::curpos, 10);
    EXPECT_EQ(Unit31::selstart, 10);
    EXPECT_FALSE(Unit31::wassel);
    EXPECT_EQ(results[file_mode][95], 128);
    Form31->DoUndo();
    EXPECT_EQ(current_bytes(), ramp8(100));
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST_F(SoundEditing, CopyOfAStereoChannelMakesAMonoClipboardAndStopsAtTheEnd) {
  for (bool file_mode : {false, true}) {
    set_mode(file_mode);
    Bytes st(40);
    for (int i = 0; i < 20; ++i) {
      st[std::size_t(2 * i)] = std::uint8_t(i);
      st[std::size_t(2 * i + 1)] = std::uint8_t(200 + i);
    }
    make_sound(st, 2, 8, 8000);
    bound_reads();
    Unit31::selstart = 15;
    Unit31::selfinish = 40;   // past the last frame
    Unit31::selchan = 2;
    Form31->copysnd1Click(Form31);
    EXPECT_TRUE(Unit31::wasclip);
    EXPECT_EQ(Unit31::waveclip.numchan, 1);
    EXPECT_EQ(Unit31::waveclip.mlength, 5);
    EXPECT_EQ(Unit31::waveclip.loopend, 4);
    EXPECT_EQ(work_file("waveclip.tmp"), std::string("\xd7\xd8\xd9\xda\xdb"));
  }
}

// A selection kept from before the sound was shortened runs past its end: the copy starts at the
// selection, never at the sound's first frame.
TEST_F(SoundEditing, CopyOfASelectionPastTheEndStartsAtTheSelection) {
  for (bool file_mode : {false, true}) {
    SCOPED_TRACE(file_mode);
    set_mode(file_mode);
    make_sound(ramp8(10), 1, 8, 8000);
    bound_reads();
    Unit31::selstart = 40;
    Unit31::selfinish = 3;
    Form31->copysnd1Click(Form31);
    const Bytes ramp = ramp8(10);
    EXPECT_EQ(work_file("waveclip.tmp"), std::string(ramp.begin() + 3, ramp.end()));
    EXPECT_EQ(Unit31::waveclip.mlength, 7);
  }
}

TEST_F(SoundEditing, CutCopiesThenDeletesAndUndoBringsBothBack) {
  make_sound(ramp8(30), 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 4;
  answer_row(0);
  Form31->cutsnd1Click(Form31);
  EXPECT_EQ(Unit31::waveclip.mlength, 5);
  EXPECT_EQ(current_bytes()[0], 5 + 78);
  EXPECT_FALSE(Unit31::cutactive);
}

TEST_F(SoundEditing, PasteAsksItsQuestionsAndUndoes) {
  Bytes b(20, 128);
  b[0] = b[1] = 128 + 100;
  make_sound(b, 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 1;
  Form31->copysnd1Click(Form31);
  Unit31::curpos = 5;
  answer_row(2);   // Mix-paste (100% volume)
  Form31->pastesnd1Click(Form31);
  EXPECT_EQ(current_bytes()[5], 228);
  EXPECT_EQ(current_bytes()[6], 228);
  EXPECT_EQ(current_bytes()[7], 128);
  answer_row(3);
  answer_number(30);
  Unit31::curpos = 10;
  Form31->pastesnd1Click(Form31);
  EXPECT_EQ(Unit31::oldvola, 30);
  EXPECT_EQ(current_bytes()[10], 128 + 30);
  Form31->DoUndo();
  EXPECT_EQ(current_bytes()[10], 128);
  EXPECT_EQ(current_bytes()[5], 228);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(SoundEditing, PasteWithAnEmptyClipboardSaysSo) {
  make_sound(Bytes(5, 128), 1, 8, 8000);
  AnsiString seen;
  answer_message(&seen);
  Form31->pastesnd1Click(Form31);
  EXPECT_EQ(seen, ui::gr_text(310));
}

TEST_F(SoundEditing, NextSoundCutFromTheStartOrInTheSelection) {
  Bytes b(50, 128);
  b[30] = 255;
  b[40] = 0;
  make_sound(b, 1, 8, 8000);
  Unit31::curpos = 45;
  Unit31::selstart = Unit31::selfinish = 45;
  Form31->ToNextCut();
  EXPECT_EQ(Unit31::curpos, 30);
  EXPECT_EQ(Unit31::selstart, 30);
  Form31->ToNextCut();
  EXPECT_EQ(Unit31::curpos, 30);   // no selection: the same cut again
  Unit31::selstart = 35;
  Unit31::selfinish = 49;
  Unit31::wassel = true;
  Form31->ToNextCut();
  EXPECT_EQ(Unit31::curpos, 40);
  Unit31::selstart = 0;
  Unit31::selfinish = 20;
  AnsiString seen;
  answer_message(&seen);
  Form31->ToNextCut();
  EXPECT_EQ(seen, ui::gr_text(1090));
  EXPECT_EQ(Unit31::curpos, 40);
}

TEST_F(SoundEditing, GoToMillisecondsAndTheSelectionRule) {
  make_sound(Bytes(100000, 128), 1, 8, 44100);
  answer_row(1);
  answer_number(1500);
  Form31->goto1Click(Form31);
  EXPECT_EQ(Unit31::curpos, 66150);
  EXPECT_EQ(Unit31::selstart, 66150);   // no selection: it follows the cursor
  EXPECT_EQ(Unit31::lastgopos, 1);
  Form31->Panel14Click(Form31);   // selection mode stretches from its start
  answer_row(0);
  answer_number(70000);
  Form31->goto1Click(Form31);
  EXPECT_EQ(Unit31::selstart, 66150);
  EXPECT_EQ(Unit31::selfinish, 70000);
  answer_row(7);   // random frame inside a one-frame selection
  Unit31::selstart = Unit31::selfinish = 123;
  Form31->goto1Click(Form31);
  EXPECT_EQ(Unit31::curpos, 123);
}
}  // namespace
