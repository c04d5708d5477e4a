// The effects: kernel tables on buffers and streams alike, the in-place filter against a slow
// reference that sums its window anew at every frame, reverse against sox, and the Effects menu
// on the window with its undo point and the repeating pastes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "canvas/form1.h"
#include "ui/form7.h"
#include "sound/editing/effects.h"
#include "sound/files/sound_formats.h"
#include "sound_fixture.h"

namespace {
using sound_test::SoundWindow;
using sound_test::both_ways;
using Bytes = std::vector<std::uint8_t>;

// ss and sf are the first and last frame, both inside the range: range(0, 4) takes five frames. In
// stereo selchan 1 covers both channels, while 0 and 2 take a single one.
sound::EffectRange range(std::int64_t ss, std::int64_t sf, int selchan = 0, int bits = 8) {
  sound::EffectRange r;
  r.ss = ss;
  r.sf = sf;
  r.selchan = selchan;
  r.bits = bits;
  return r;
}

// 8-bit samples are unsigned with silence at 128, so byte 228 reads as 100 and byte 98 as -30.
std::vector<int> values8(const Bytes& b) {
  std::vector<int> v;
  for (std::uint8_t x : b) v.push_back(int(x) - 128);
  return v;
}

TEST(Effects, AmplifyFadesLinearlyAndClamps) {
  // A gain going from 100 to 0 over five frames gives 100, 75, 50, 25 and 0 percent of the value
  // 100, hence 228, 203, 178, 153, 128. The sixth byte lies past sf and keeps 228.
  const Bytes out = both_ways(Bytes(6, 228), 1, 1, [](auto& s) { sound::amplify(s, range(0, 4), 100, 0, {}); });
  EXPECT_EQ(out, (Bytes{228, 203, 178, 153, 128, 228}));
  // A range of one frame takes the starting gain and never gets to the ending one: 100 at 200
  // percent is 200, held at 127, which is byte 255.
  const Bytes loud = both_ways(Bytes(2, 228), 1, 1, [](auto& s) { sound::amplify(s, range(1, 1), 200, 0, {}); });
  EXPECT_EQ(loud, (Bytes{228, 255}));
}

// In memory, amplify reads and writes the samples where they lie and looks a steady gain up in
// a table; both_ways holds it to the per-sample form on a stream: mono and stereo, 8 and 16 bit,
// one channel or both, steady gains that clamp or turn the sign, fades, a range past the end.
TEST(Effects, AmplifyInMemoryEqualsAmplifySampleBySample) {
  // a and b are the gains in percent at the first and last frame; equal values make a steady gain,
  // the case that goes through the table in memory.
  struct Row {
    int chans, bytes, selchan;
    std::int64_t ss, sf;
    int a, b;
  };
  std::mt19937 rng(6);
  // 1200 bytes divide evenly in each layout: 1200 frames of mono 8 bit, 600 of mono 16 bit or
  // stereo 8 bit, 300 of stereo 16 bit. The last row's range 250..400 therefore runs past frame
  // 299.
  Bytes data(4 * 300);
  for (auto& b : data) b = std::uint8_t(rng());
  for (const Row& w : {Row{1, 1, 0, 0, 1199, 50, 50}, Row{1, 2, 0, 3, 590, 250, 250}, Row{2, 2, 1, 0, 299, 50, 50},
                       Row{2, 2, 2, 10, 200, -70, -70}, Row{2, 2, 0, 7, 7, 130, 10}, Row{2, 1, 1, 1, 598, 0, 300},
                       Row{2, 2, 1, 0, 299, 100, 33}, Row{1, 2, 0, 0, 599, 999, 1}, Row{2, 2, 1, 250, 400, 40, 40}}) {
    SCOPED_TRACE(testing::Message() << w.chans << " " << w.bytes << " " << w.selchan << " " << w.ss << ".." << w.sf << " "
                                    << w.a << ">" << w.b);
    const Bytes out = both_ways(data, w.chans, w.bytes, [&](auto& s) { sound::amplify(s, range(w.ss, w.sf, w.selchan, w.bytes * 8), w.a, w.b, {}); });
    // Two forms that both did nothing would agree with each other, so each row must also change
    // the data.
    EXPECT_NE(out, data);
  }
}

TEST(Effects, LowFrequencyFilterWorksInPlace) {
  Bytes imp(20, 128);
  imp[10] = 228;
  // Window 3 at full strength. Frame 9 sees the impulse ahead of it: 100 / 3 = 33. Frame 10
  // already reads that 33: (33 + 100) / 3 = 44. Then 44 / 3 = 14, 14 / 3 = 4, 4 / 3 = 1 and 0. A
  // filter reading only the old samples would give 33, 33, 33 and then 0.
  const Bytes out = both_ways(imp, 1, 1, [](auto& s) { sound::emphasis(s, range(0, 19), 3, 100, true, {}); });
  const std::vector<int> v = values8(out);
  EXPECT_EQ(std::vector<int>(v.begin() + 9, v.begin() + 15), (std::vector<int>{33, 44, 14, 4, 1, 0}));
}

// The filter as written: the window summed anew at every frame, in place.
std::vector<int> slow_filter(std::vector<int> v, std::int64_t ss, std::int64_t sf, int n, int f, bool low, int lo, int hi) {
  // Frames before the start or past the end count as 0, yet the divisor stays n, so averages near
  // the sound's edges are pulled towards silence.
  auto at = [&](std::int64_t i) { return i < 0 || i >= std::int64_t(v.size()) ? 0 : v[std::size_t(i)]; };
  // The window runs from i - rest + 1 to i + half and always holds n frames. For n = 3 it is i - 1
  // to i + 1; for n = 4 it is i - 1 to i + 2, the extra frame lying ahead.
  const std::int64_t half = n / 2, rest = n - half;
  for (std::int64_t i = ss; i <= sf; ++i) {
    std::int64_t sum = 0;
    for (std::int64_t j = i - rest + 1; j <= i + half; ++j) sum += at(j);
    const std::int64_t a = sum / n, x = v[std::size_t(i)];
    // f is the percentage of the filtered value against the old sample. With x = 100 and a = 40,
    // low at 70 gives (40 * 70 + 30 * 100) / 100 = 58. The high form doubles the sample's distance
    // from the average: at f = 100 it is 60 * 2 + 40 = 160.
    const std::int64_t m = low ? a * f + (100 - f) * x : ((x - a) * 2 + a) * f + (100 - f) * x;
    const std::int64_t nv = std::int64_t(double(m) / 100.0);
    // The result goes back into v before the next frame is summed, so later windows contain
    // filtered values behind i and old ones ahead. Writing to a second vector would be another
    // filter.
    v[std::size_t(i)] = int(std::clamp<std::int64_t>(nv, lo, hi));
  }
  return v;
}

TEST(Effects, RunningSumFilterEqualsTheWindowSummedAnew) {
  std::mt19937 rng(5);
  for (int n : {2, 3, 4, 7, 50}) {
    for (bool low : {true, false}) {
      std::vector<int> v(300);
      // Values from -30000 to 29999 leave the high form room to overshoot: x = 29000 with an
      // average of 0 gives 49300 at 70 percent, which must be held at 32767.
      for (int& x : v) x = int(rng() % 60000) - 30000;
      Bytes bytes;
      for (int x : v) {
        bytes.push_back(std::uint8_t(x & 0xFF));
        bytes.push_back(std::uint8_t((x >> 8) & 0xFF));
      }
      // With n = 50 the window of frame 20 starts at frame -4, so this range also covers the
      // sound's front edge. The other windows near 20 and 260 read samples outside the range.
      const Bytes out = both_ways(bytes, 1, 2, [&](auto& s) { sound::emphasis(s, range(20, 260, 0, 16), n, 70, low, {}); });
      const std::vector<int> want = slow_filter(v, 20, 260, n, 70, low, -32768, 32767);
      // All 300 frames are compared, so frames before 20 and after 260 must have kept their values
      // too.
      for (std::size_t i = 0; i < v.size(); ++i)
        ASSERT_EQ(int(std::int16_t(out[2 * i] | (out[2 * i + 1] << 8))), want[i]) << "n " << n << " low " << low << " frame " << i;
    }
  }
}

TEST(Effects, CutDcRemovesEachChannelsOwnMean) {
  Bytes st;
  for (int i = 0; i < 10; ++i) {
    st.push_back(std::uint8_t(128 + 10 + (i % 2)));   // mean 10 (10.5 truncated)
    st.push_back(std::uint8_t(128 - 20));
  }
  // The first channel alternates between 10 and 11, and taking off its truncated mean 10 leaves 0
  // and 1. The second is a steady -20 and ends at 0. One mean shared by both channels would leave
  // both off centre.
  const Bytes out = both_ways(st, 2, 1, [](auto& s) { sound::cut_dc(s, range(0, 9, 1), {}); });
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(int(out[std::size_t(2 * i)]) - 128, i % 2);
    EXPECT_EQ(int(out[std::size_t(2 * i + 1)]) - 128, 0);
  }
}

TEST(Effects, MathMappings) {
  struct Row { int item, in, out; };
  // Item 0 gives 32 * 32 / 128 = 8 and 64 * 64 / 128 = 32, the sign is kept and 1 falls to 0. In
  // items 2 and 3 the input -128 has no positive counterpart in 8 bits, so 127 is expected.
  const Row rows[] = {{0, 32, 8},  {0, 64, 32},  {0, -128, -128}, {0, 1, 0},    {1, 1, 11},    {1, 64, 90},
                      {1, -128, -127}, {2, -128, 127}, {3, -128, 127}, {3, 5, -5}, {2, 7, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.item << " " << r.in);
    const Bytes out = both_ways({std::uint8_t(r.in + 128)}, 1, 1, [&](auto& s) { sound::math_map(s, range(0, 0), r.item, {}); });
    EXPECT_EQ(int(out[0]) - 128, r.out);
  }
}

TEST(Effects, NoiseCutAveragesOnlyQuietSamples) {
  // frames: 10, 0, 11, 0(level 10 applies) ...
  const Bytes in = {128 + 10, 128 + 0, 128 + 11, 128 + 3, 128 + 30};
  // The weight of the average grows from 0 at the level to 100 at silence. Samples beyond the
  // level keep their value but still count in a quiet neighbour's average, as the 11 does for
  // v[1].
  const Bytes out = both_ways(in, 1, 1, [](auto& s) { sound::noise_cut(s, range(0, 4), 10, {}); });
  const std::vector<int> v = values8(out);
  EXPECT_EQ(v[0], 10);   // at the level: weight 0
  EXPECT_EQ(v[1], 7);    // (0 + 10 + 11) div 3 at weight 100
  EXPECT_EQ(v[2], 11);   // louder: untouched
  EXPECT_EQ(v[4], 30);
  const Bytes zero = both_ways({128, 128 + 9, 128}, 1, 1, [](auto& s) { sound::noise_cut(s, range(0, 2), 0, {}); });
  EXPECT_EQ(zero, (Bytes{128, 128 + 9, 128}));   // level 0: no 0 / 0, nothing changes
  const Bytes below = both_ways(in, 1, 1, [](auto& s) { sound::noise_cut(s, range(0, 4), -10, {}); });
  EXPECT_EQ(below, in);   // a negative level: no sample is that quiet
}

TEST(Effects, ReverseOfTheWholeSoundMatchesSox) {
  std::mt19937 rng(9);
  // 501 frames are an odd count, so the middle frame has no partner and must stay in its place.
  Bytes data(4 * 501);
  for (auto& b : data) b = std::uint8_t(rng());
  support::TempProgramFolder folder;
  const auto h = sound::pcm_wav_header(2, 22050, 16, std::uint32_t(data.size()));
  {
    std::ofstream f(folder.file("in.wav"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(h.data()), 44);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  }
  // The raw output has no header and keeps the input's 16-bit stereo layout, so it can be compared
  // byte for byte with the effect's result.
  const std::string cmd = "sox '" + folder.file("in.wav") + "' -t raw '" + folder.file("rev.raw") + "' reverse 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox is installed by scripts/deps";
  const std::string want = support::read_file(folder.file("rev.raw"));
  const Bytes out = both_ways(data, 2, 2, [](auto& s) { sound::reverse(s, range(0, 500, 1, 16), {}); });
  EXPECT_EQ(std::string(out.begin(), out.end()), want);
  // Only frames 1 to 4 turn round; the first and last byte stay outside the range.
  const Bytes part = both_ways({1, 2, 3, 4, 5, 6}, 1, 1, [](auto& s) { sound::reverse(s, range(1, 4), {}); });
  EXPECT_EQ(part, (Bytes{1, 5, 4, 3, 2, 6}));
}

// In memory, reverse exchanges whole frames when it may; both_ways holds it to the per-sample
// form on a stream: mono and stereo, 8 and 16 bit, one channel or both, ranges past the end.
TEST(Effects, ReverseInMemoryEqualsReverseSampleBySample) {
  struct Row {
    int chans, bytes, selchan;
    std::int64_t ss, sf;
  };
  std::mt19937 rng(4);
  // 36 bytes make 36, 18 or 9 frames depending on the layout, so 5..12 in stereo 16 bit and 30..40
  // in mono 8 bit pass the end. Stereo rows with selchan 0 or 2 move one channel only and rule out
  // exchanging whole frames.
  Bytes data(4 * 9);
  for (auto& b : data) b = std::uint8_t(rng());
  for (const Row& w : {Row{1, 1, 0, 0, 35}, Row{1, 2, 0, 2, 14}, Row{2, 2, 1, 0, 8}, Row{2, 2, 0, 1, 7}, Row{2, 2, 2, 0, 8},
                       Row{2, 1, 1, 3, 17}, Row{2, 2, 1, 5, 12}, Row{1, 1, 0, 30, 40}}) {
    SCOPED_TRACE(testing::Message() << w.chans << " " << w.bytes << " " << w.selchan << " " << w.ss << ".." << w.sf);
    const Bytes out = both_ways(data, w.chans, w.bytes, [&](auto& s) { sound::reverse(s, range(w.ss, w.sf, w.selchan, w.bytes * 8), {}); });
    EXPECT_NE(out, data);
  }
}

class SoundEffects : public SoundWindow {};

TEST_F(SoundEffects, EachEffectMakesOneUndoPoint) {
  make_sound(Bytes{128, 138, 148, 158}, 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 3;
  // Answers are taken in the order the dialogs ask for them, so each is queued before the click
  // that opens the menu.
  answer_row(6);   // Reverse selection
  Form31->effects1Click(Form31);
  EXPECT_EQ(current_bytes(), (Bytes{158, 148, 138, 128}));
  answer_row(5);
  answer_row(3);   // Math: inverse
  Form31->effects1Click(Form31);
  EXPECT_EQ(current_bytes(), (Bytes{98, 108, 118, 128}));
  // One undo goes back over the inversion alone: the sound returns to its reversed state, not to
  // the one made at the start.
  Form31->DoUndo();
  EXPECT_EQ(current_bytes(), (Bytes{158, 148, 138, 128}));
  answer_row(1);
  answer_row(0);   // Filter: amplify low frequencies
  // Each number dialog is answered by setting Unit7::cur while it is open; the first value, 3, is
  // the one found in blrcore afterwards.
  platform::queue_modal_answer({mrOk, [] { Unit7::cur = 3; }, {}, 0});
  platform::queue_modal_answer({mrOk, [] { Unit7::cur = 100; }, {}, 0});
  platform::queue_modal_answer({mrOk, [] { Unit7::cur = 1; }, {}, 0});
  Form31->effects1Click(Form31);
  EXPECT_EQ(Unit31::blrcore, 3);
  EXPECT_EQ(AnsiString(Form31->Caption), "Wubra sound editor");
  answer_row(0);
  answer_row(0, mrCancel);   // a cancelled question changes nothing
  Form31->effects1Click(Form31);
  // Nothing left in the queue shows that the menu and the cancelled question were both really
  // asked.
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(SoundEffects, EchoPasteOfThreeCopiesFadesByHalf) {
  Bytes b(40, 128);
  b[0] = b[1] = 128 + 100;
  make_sound(b, 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 1;
  Form31->copysnd1Click(Form31);
  Unit31::curpos = 10;
  answer_row(4);                                                              // echo paste
  platform::queue_modal_answer({mrOk, [] { Unit7::cur = 3; }, {}, 0});        // 3 copies
  answer_row(1);                                                              // samples from CB end
  answer_number(0);                                                           // right after each other
  platform::queue_modal_answer({mrOk, [] { Unit7::cur = 50; }, {}, 0});       // fading 50 %
  answer_row(1);                                                              // the paste: replace
  Form31->effects1Click(Form31);
  const std::vector<int> v = values8(current_bytes());
  // The fading takes 50 percentage points off per copy, so the three copies have 100, 50 and 0
  // percent. Halving each time would leave 25 in the third. That silent copy still replaces frames
  // 14 and 15.
  EXPECT_EQ(std::vector<int>(v.begin() + 10, v.begin() + 17), (std::vector<int>{100, 100, 50, 50, 0, 0, 0}));
  // The cursor and the shared paste variables are back at their resting values, so the repeated
  // paste leaves no trace in them.
  EXPECT_EQ(Unit31::curpos, 10);
  EXPECT_FALSE(Unit31::masspaste);
  EXPECT_EQ(Unit31::gridfade, 100);
  // All three copies go back with a single undo.
  Form31->DoUndo();
  EXPECT_EQ(current_bytes(), b);
}

TEST_F(SoundEffects, CancellingTheFirstPasteOfRandomPasteChangesNothing) {
  make_sound(Bytes(20, 128 + 1), 1, 8, 8000);
  Unit31::selstart = Unit31::selfinish = 0;
  Form31->copysnd1Click(Form31);
  Form31->WriteUndo();
  // The undo file is deleted after being written, so if it exists again at the end, the cancelled
  // paste has made an undo point.
  std::filesystem::remove(folder.file("undodata.tmp"));
  answer_row(3);
  platform::queue_modal_answer({mrOk, [] { Unit7::cur = 4; }, {}, 0});
  answer_row(0, mrCancel);
  Form31->effects1Click(Form31);
  EXPECT_FALSE(std::filesystem::exists(folder.file("undodata.tmp")));
  EXPECT_FALSE(Unit31::masspaste);
  EXPECT_FALSE(Unit31::randpast);
}

TEST_F(SoundEffects, RandomPasteOfAClipboardLongerThanTheSelectionPastesAtItsStart) {
  Bytes b(30, 128);
  for (int i = 0; i < 5; ++i) b[std::size_t(i)] = 128 + 50;
  make_sound(b, 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 4;
  Form31->copysnd1Click(Form31);
  Unit31::selstart = 10;
  Unit31::selfinish = 12;
  Unit31::wassel = true;
  answer_row(3);
  platform::queue_modal_answer({mrOk, [] { Unit7::cur = 2; }, {}, 0});
  // Both copies of five frames must land at frame 10, as the selection of three leaves no room to
  // choose from. Replacing overwrites frames 10 to 14, past the selection's end; inserting would
  // show more than five samples of 50.
  answer_row(1);   // replace
  Form31->effects1Click(Form31);
  const std::vector<int> v = values8(current_bytes());
  EXPECT_EQ(std::vector<int>(v.begin() + 9, v.begin() + 16), (std::vector<int>{0, 50, 50, 50, 50, 50, 0}));
}
}  // namespace
