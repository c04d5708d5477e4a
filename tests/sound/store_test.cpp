// The sound store's pure parts: single-sample access at and past the edges, interpolation,
// the time and position texts.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/streams.h"
#include "sound/store/samples.h"
#include "sound/store/texts.h"

namespace {
// A memory stream holding bytes.
struct Bytes : TMemoryStream {
  explicit Bytes(const std::vector<std::uint8_t>& bytes) {
    // An empty list is skipped, as its data() may be null; the stream then stays at size 0.
    if (!bytes.empty()) WriteBuffer(bytes.data(), int(bytes.size()));
  }
};

// Each row goes through both the stream and the buffer form of get_sample, so the two must agree
// at the edges.
TEST(Samples, ReadsInsideAndZeroOutside) {
  // 16-bit stereo, two frames: (1, -2), (300, -32768), then one stray byte
  Bytes m(std::vector<std::uint8_t>{1, 0, 0xFE, 0xFF, 0x2C, 0x01, 0x00, 0x80, 0x7F});
  struct Row { int chans, ch, bytes; std::int64_t n; int want; };
  // A sample starts at byte (n * chans + ch - 1) * bytes, low byte first. Frame 1 of channel 2 is
  // at (2 + 1) * 2 = 6, where 00 80 gives -32768. With 1LL << 40, an offset cut to 32 bits would
  // come back to 0 and read 1 instead of 0. One-byte samples are stored with 128 added, and a
  // width of 3 bytes reads 0.
  const Row rows[] = {
      {2, 1, 2, 0, 1},   {2, 2, 2, 0, -2},   {2, 1, 2, 1, 300}, {2, 2, 2, 1, -32768},
      {2, 1, 2, 2, 0},   // the stray byte: a sample straddling the end reads 0
      {2, 1, 2, -1, 0},  {2, 1, 2, 1LL << 40, 0}, {2, 1, 3, 0, 0},
      {1, 1, 1, 0, 1 - 128}, {1, 1, 1, 8, 0x7F - 128}, {1, 1, 1, 9, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "chans " << r.chans << " ch " << r.ch << " n " << r.n);
    EXPECT_EQ(sound::get_sample(m, r.chans, r.ch, r.bytes, 0, r.n), r.want);
    EXPECT_EQ(sound::get_sample(m.Memory(), m.Size, r.chans, r.ch, r.bytes, r.n), r.want);
  }
}

TEST(Samples, WritesWrapWithoutClampingAndNeverGrowTheStream) {
  Bytes m(std::vector<std::uint8_t>{128, 128, 128, 128});
  // 200 + 128 = 328, which keeps only its low byte: 328 - 256 = 72. A clamp would store 255.
  sound::set_sample(m, 1, 1, 1, 0, 1, 200);
  sound::set_sample(m, 1, 1, 1, 0, 4, 5);    // past the end: nothing
  sound::set_sample(m, 1, 1, 1, 0, -1, 5);
  EXPECT_EQ(std::int64_t(m.Size), 4);
  EXPECT_EQ(m.Memory()[1], 72);
  std::vector<std::uint8_t> buf = {0, 0, 0, 0};
  sound::set_sample(buf.data(), 4, 1, 1, 2, 1, -2);
  EXPECT_EQ(buf, (std::vector<std::uint8_t>{0, 0, 0xFE, 0xFF}));
  TMemoryStream out;
  sound::write_sample(out, 8, -128);
  // Only the low 16 bits are kept, 0x2345, written as 45 23. The 12-bit call below adds nothing,
  // hence a size of 1 + 2 = 3.
  sound::write_sample(out, 16, 0x12345);
  sound::write_sample(out, 12, 1);
  ASSERT_EQ(std::int64_t(out.Size), 3);
  EXPECT_EQ(out.Memory()[0], 0);
  EXPECT_EQ(out.Memory()[1], 0x45);
  EXPECT_EQ(out.Memory()[2], 0x23);
}

TEST(Samples, InterpolationFloorsBetweenFramesAndReadsOneAtWholeFrames) {
  Bytes up(std::vector<std::uint8_t>{0, 0, 10 + 128, 13 + 128});
  // Tells rounding down from rounding toward zero: halfway from 10 to 7 the step is -1.5, which
  // must become -2 and give 8, not 9.
  Bytes down(std::vector<std::uint8_t>{0, 0, 10 + 128, 7 + 128});
  EXPECT_EQ(sound::get_sample_at(up, 1, 1, 1, 0, 2.5), 11);
  EXPECT_EQ(sound::get_sample_at(down, 1, 1, 1, 0, 2.5), 8);
  EXPECT_EQ(sound::get_sample_at(up, 1, 1, 1, 0, 3.0), 13);
  EXPECT_EQ(sound::get_sample_at(up, 1, 1, 1, 0, 3.5), 6);   // halfway to 0 past the end
  EXPECT_EQ(sound::get_sample_at(up.Memory(), 4, 1, 1, 1, 2.5), 11);
}

TEST(Samples, LengthFactorAndLimit) {
  // The rates differ by a factor of 2 here, yet a first argument of 12 leaves the factor at 1;
  // with 0 it is 44100 / 11025 = 4.
  EXPECT_DOUBLE_EQ(sound::length_factor(12, 22050, 44100), 1.0);
  EXPECT_DOUBLE_EQ(sound::length_factor(0, 11025, 44100), 4.0);
  // With the limits crossed, the lower one wins.
  EXPECT_EQ(sound::limit_int(5, 10, 0), 10);
  EXPECT_EQ(sound::limit_int(-200, -128, 127), -128);
  EXPECT_EQ(sound::limit_int(300, -128, 127), 127);
}

TEST(Texts, AddZeroAndTimes) {
  EXPECT_EQ(sound::add_zero("7", 3), "007");
  EXPECT_EQ(sound::add_zero("1234", 2), "1234");
  EXPECT_EQ(sound::mks_time(44100, 44100), "0:00:01:000:000");
  // 1 / 44100 s is 22.68 microseconds; the fraction is dropped, not rounded.
  EXPECT_EQ(sound::mks_time(1, 44100), "0:00:00:000:022");
  EXPECT_EQ(sound::mks_time(3LL * 3600 * 8000 + 8000 * 61, 8000), "3:01:01:000:000");
  EXPECT_EQ(sound::mks_time(500, 0), "0:00:00:000:000");   // no rate: no division by zero
}

TEST(Texts, PositionTextsInEachInfoAndChannelCase) {
  // channel 1: frame f holds f; channel 2: frame f holds 10 f; 0 past frame 9
  const sound::SampleAt sample = [](int ch, std::int64_t f) {
    if (f < 0 || f > 9) return 0;
    return int(ch == 1 ? f : 10 * f);
  };
  struct Row { bool info; int chans, choice; std::int64_t a, b; int smode; const char* want; };
  // K is the next frame's value minus this one's, so at frame 9 it is 0 - 9 = -9. For a span, b is
  // included: dU = U(b + 1) - U(a) and dK = K(b) - K(a). For 2 to 9 that is 0 - 2 = -2 and -9 - 1
  // = -10. In stereo, choice 0 shows channel 1, 1 both and 2 channel 2. A span of one frame shows
  // no differences even with info on.
  const Row rows[] = {
      {false, 1, 0, 3, 0, 1, "3 smp"},
      {true, 1, 0, 3, 0, 1, "3 smp; U=3; K=1"},
      {true, 1, 0, 9, 0, 1, "9 smp; U=9; K=-9"},
      {true, 2, 0, 3, 0, 1, "3 smp; U1=3; K1=1"},
      {true, 2, 1, 3, 0, 1, "3 smp; U1=3; K1=1; U2=30; K2=10"},
      {true, 2, 2, 3, 0, 1, "3 smp; U2=30; K2=10"},
      {true, 2, 1, 4, 4, 2, "4 (1 smp)"},
      {false, 2, 1, 2, 5, 2, "2 - 5 (4 smp)"},
      {true, 1, 0, 2, 5, 2, "2 - 5 (4 smp; dU=4; dK=0)"},
      {true, 2, 0, 2, 9, 2, "2 - 9 (8 smp; dU1=-2; dK1=-10)"},
      {true, 2, 1, 2, 5, 2, "2 - 5 (4 smp; dU1=4; dK1=0; dU2=40; dK2=0)"},
      {true, 2, 2, 2, 5, 2, "2 - 5 (4 smp; dU2=40; dK2=0)"},
      {true, 2, 2, 2, 5, 3, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    sound::PositionTextInput in;
    in.info = r.info;
    in.numchan = r.chans;
    in.chan_choice = r.choice;
    // The unit brings its own leading space, as the text joins it straight to the number.
    in.smp = " smp";
    EXPECT_EQ(sound::position_text(r.a, r.b, r.smode, in, sample), r.want);
  }
}
}  // namespace
