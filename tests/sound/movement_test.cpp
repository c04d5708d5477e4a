// The sound-source movement: what each ear hears of a source, the moved impulse with its delay,
// notch and silent lead-in, gap filling on a changing delay, and the Effects item over the path
// editor with its refusals.
#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/editing/movement.h"
#include "sound_fixture.h"
#include "soundsrc/form40.h"

namespace {
using sound_test::SoundWindow;
using sound_test::both_ways;
using Bytes = std::vector<std::uint8_t>;

// A 16-bit stereo sound of n frames, both channels v at frame at (all frames when at < 0).
Bytes stereo16(int n, int at, int v) {
  Bytes b(std::size_t(n) * 4, 0);
  for (int i = 0; i < n; ++i)
    if (at < 0 || i == at)
      for (int c = 0; c < 2; ++c) {
        b[std::size_t(i) * 4 + c * 2] = std::uint8_t(v & 0xFF);
        b[std::size_t(i) * 4 + c * 2 + 1] = std::uint8_t((v >> 8) & 0xFF);
      }
  return b;
}
int sample(const Bytes& b, int frame, int ch) {
  const std::size_t p = std::size_t(frame) * 4 + std::size_t(ch - 1) * 2;
  return int(std::int16_t(std::uint16_t(b[p] | (b[p + 1] << 8))));
}
auto fixed(double x, double y) {
  return [x, y](std::int64_t, double& px, double& py) {
    px = x;
    py = y;
  };
}
sound::MovementRange range(std::int64_t ss, std::int64_t sf, int rate) {
  sound::MovementRange r;
  r.ss = ss;
  r.sf = sf;
  r.rate = rate;
  r.bits = 16;
  return r;
}
}  // namespace

TEST(Movement, WhatEachEarHears) {
  struct Row { double x, y; std::int64_t dl; double gl; std::int64_t dr; double gr; };
  const Row rows[] = {
      {0, 0, 12, 0.224, 12, 0.224},        {-1000, 0, 121, 0.970, 145, 0.222},
      {1000, 0, 145, 0.222, 121, 0.970},   {0, 1000, 134, 0.698, 134, 0.698},
      {0, -1000, 134, 0.427, 134, 0.427},  {-90, 0, 0, 1.0, 24, 0.224},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << ":" << r.y);
    const sound::EarResponse l = sound::ear_response(r.x, r.y, sound::kLeftEarX, sound::kLeftPreferred, 44100);
    const sound::EarResponse rr = sound::ear_response(r.x, r.y, sound::kRightEarX, sound::kRightPreferred, 44100);
    EXPECT_EQ(l.delay, r.dl);
    EXPECT_NEAR(l.gain, r.gl, 0.0015);
    EXPECT_EQ(rr.delay, r.dr);
    EXPECT_NEAR(rr.gain, r.gr, 0.0015);
  }
}

TEST(Movement, ImpulseAtTheHeadCentreIsDelayedNotchedAndLedInBySilence) {
  const Bytes out = both_ways(stereo16(2000, 100, 10000), 2, 2,
                              [](auto& s) { sound::move_source(s, range(0, 999, 44100), fixed(0, 0), {}); });
  for (int ch : {1, 2}) {
    SCOPED_TRACE(ch);
    EXPECT_NEAR(sample(out, 112, ch), 2239, 1);
    EXPECT_EQ(sample(out, 100, ch), 0);
    for (int f = 0; f < 2000; ++f)
      if (f != 112) { ASSERT_EQ(sample(out, f, ch), 0) << f; }
  }
  // A loud sound shows the notch around frame 999 + 12 and the silent frames 0..11.
  const Bytes loud = both_ways(stereo16(1100, -1, 10000), 2, 2,
                               [](auto& s) { sound::move_source(s, range(0, 999, 44100), fixed(0, 0), {}); });
  const int v = int(10000 * sound::ear_response(0, 0, sound::kLeftEarX, sound::kLeftPreferred, 44100).gain);
  for (int ch : {1, 2}) {
    for (int f = 0; f <= 11; ++f) EXPECT_EQ(sample(loud, f, ch), 0) << f;
    EXPECT_EQ(sample(loud, 12, ch), v);
    EXPECT_EQ(sample(loud, 1011, ch), 0);
    EXPECT_EQ(sample(loud, 1001, ch), v / 2);                // ten frames before: half
    EXPECT_EQ(sample(loud, 1021, ch), 10000 / 2);            // ten frames after, untouched sound: half
    EXPECT_EQ(sample(loud, 1031, ch), 10000);                // past the notch
    EXPECT_EQ(sample(loud, 990, ch), v);
  }
}

TEST(Movement, SourcesLeftAndRightSwapTheEars) {
  for (double x : {-1000.0, 1000.0}) {
    const Bytes out = both_ways(stereo16(2000, 100, 10000), 2, 2,
                                [x](auto& s) { sound::move_source(s, range(0, 999, 44100), fixed(x, 0), {}); });
    const int near_ch = x < 0 ? 1 : 2, far_ch = x < 0 ? 2 : 1;
    EXPECT_NEAR(sample(out, 100 + 121, near_ch), 9700, 15);
    EXPECT_NEAR(sample(out, 100 + 145, far_ch), 2220, 15);
  }
}

TEST(Movement, AGrowingDelayLeavesAGapFilledOnALine) {
  // At 330000 Hz a frame is a millimetre. Offsets 50.. sit 40 mm left of the left ear (delay
  // 40), earlier ones on it (delay 0): frames 50..89 lie between two writes.
  auto pos = [](std::int64_t k, double& x, double& y) {
    x = k >= 50 ? -130 : -90;
    y = 0;
  };
  Bytes in = stereo16(200, -1, 1000);
  for (std::size_t i = 0; i < 200; ++i) in[i * 4 + 2] = in[i * 4 + 3] = 0;   // right channel silent
  const Bytes out = both_ways(in, 2, 2, [&](auto& s) { sound::move_source(s, range(0, 99, 330000), pos, {}); });
  const int far = int(1000 * sound::ear_response(-130, 0, sound::kLeftEarX, sound::kLeftPreferred, 330000).gain);
  ASSERT_EQ(far, 975);
  for (int f = 0; f <= 49; ++f) ASSERT_EQ(sample(out, f, 1), 1000) << f;
  // Between 1000 at frame 49 and 975 at frame 90, over 42 steps.
  const int fill[] = {50, 999, 69, 988, 89, 976};
  for (int k = 0; k < 6; k += 2) EXPECT_EQ(sample(out, fill[k], 1), fill[k + 1]) << fill[k];
  EXPECT_EQ(sample(out, 90, 1), 975);
  EXPECT_EQ(sample(out, 139, 1), 0);     // the notch at the last written frame
  EXPECT_EQ(sample(out, 129, 1), 487);
  EXPECT_EQ(sample(out, 140, 1), 50);
  for (int f = 0; f < 200; ++f) ASSERT_EQ(sample(out, f, 2), 0) << f;
}

class SoundMovement : public SoundWindow {
protected:
  void TearDown() override {
    Unit40::path.clear();
    Unit40::times.clear();
    Unit40::times_rising.clear();
    Unit40::selected = 0;
    SoundWindow::TearDown();
  }
};

TEST_F(SoundMovement, TheEffectMovesTheSelectionAlongTheConfirmedPath) {
  make_sound(stereo16(2000, 100, 10000), 2, 16, 44100);
  Unit31::selstart = 999;
  Unit31::selfinish = 0;
  Unit31::selchan = 1;
  answer_row(7);
  platform::queue_modal_answer({0, [] {
                                  Unit40::path = {{0, 0, 0}};
                                  Unit40::Form40->confirm_path();
                                }, {}, 0});
  Form31->effects1Click(Form31);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit40::sellen, 1000);
  EXPECT_EQ(Unit40::discrfreq, 44100);
  const Bytes now = current_bytes();
  EXPECT_NEAR(sample(now, 112, 1), 2239, 1);
  EXPECT_NEAR(sample(now, 112, 2), 2239, 1);
  EXPECT_EQ(sample(now, 100, 1), 0);
  Form31->DoUndo();
  EXPECT_EQ(sample(current_bytes(), 100, 1), 10000);

  // An empty path confirmed with Enter is a Cancel: nothing changes.
  answer_row(7);
  platform::queue_modal_answer({0, [] {
                                  Unit40::path.clear();
                                  Unit40::Form40->confirm_path();
                                }, {}, 0});
  Form31->effects1Click(Form31);
  EXPECT_EQ(sample(current_bytes(), 100, 1), 10000);
}

TEST_F(SoundMovement, OnlyAStereoSelectionOfBothChannelsIsMoved) {
  struct Row { int chans, selchan, ss, sf; };
  const Row rows[] = {{1, 0, 0, 99}, {2, 0, 0, 99}, {2, 2, 0, 99}, {2, 1, 5, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.chans << " " << r.selchan << " " << r.ss << ".." << r.sf);
    make_sound(Bytes(std::size_t(200) * 2 * r.chans, 7), r.chans, 16, 44100);
    Unit31::selstart = r.ss;
    Unit31::selfinish = r.sf;
    Unit31::selchan = r.selchan;
    AnsiString seen;
    answer_row(7);
    answer_message(&seen);
    Form31->effects1Click(Form31);
    EXPECT_EQ(seen, ui::gr_text(1001));
    EXPECT_EQ(answers.remaining(), 0);   // the path editor never showed
    EXPECT_EQ(current_bytes(), Bytes(std::size_t(200) * 2 * r.chans, 7));
  }
}
