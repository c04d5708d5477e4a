// Rotation and its twist laws, the sampler it uses, special paste and tile.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/form1.h"
#include "canvas/rotation.h"
#include "canvas/unit1_globals.h"
#include "imaging/pixel_sampler.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/lg_helpers.h"
#include "canvas/selection_fixture.h"

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

struct BoxRow {
  int w, h, tenths, twist, sel_x, sel_y, pic_w, pic_h, fw, fh;
};

TEST(RotationBox, SizesOfTheOutputBox) {
  const BoxRow rows[] = {
      {4, 2, 0, 0, 0, 0, 4, 2, 4, 2},        // no turn: the selection itself
      {4, 2, 900, 0, 0, 0, 4, 2, 2, 4},      // a quarter turn swaps the sides
      {4, 2, -900, 0, 0, 0, 4, 2, 2, 4},
      {5, 3, 1800, 0, 0, 0, 5, 3, 5, 3},     // a half turn keeps them
      {4, 4, 450, 0, 0, 0, 4, 4, 6, 6},      // 2 x 2.83 = 5.66: 6, even like the side
      {5, 5, 450, 0, 0, 0, 5, 5, 9, 9},      // 7.07 -> 8, one more to keep the odd parity
      {4, 2, 900, 1, 0, 0, 4, 2, 5, 5},      // twists 1, 3, 5, 7: a square of 2 x sqrt2 x 2
      {6, 6, 0, 7, 0, 0, 6, 6, 8, 8},
      {4, 2, 300, 2, 2, 1, 10, 6, 12, 8},    // looped twists reach the farther picture edge
      {3, 3, 300, 8, 0, 0, 9, 3, 15, 3},
  };
  for (const BoxRow& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " by " << r.tenths << " twist " << r.twist);
    const canvas::RotationBox b = canvas::rotation_box(r.w, r.h, r.tenths * kPi / 1800, r.twist, r.sel_x + r.w / 2.0L,
                                                       r.sel_y + r.h / 2.0L, r.pic_w, r.pic_h);
    EXPECT_EQ(b.fw, r.fw);
    EXPECT_EQ(b.fh, r.fh);
  }
}

// Each law at its characteristic distances: the selection 8 by 4, half diagonal rd = 10 (given
// apart from the sides so that the laws that use it show), the angle 1.
struct LawRow {
  int twist;
  long double p, ax, ay;
};

TEST(TwistLaws, AngleAtCharacteristicDistances) {
  const long double rd = 10;
  const LawRow rows[] = {
      {0, 3, 1, 1},                 // plain rotation: the same everywhere
      {1, 0, 0, 0},                 // linear: nothing at the centre,
      {1, 5, 0.5L, 0.5L},           //   half way half the angle,
      {1, 10, 1, 1},                //   the whole angle at the corners
      {2, 2, 0.25L, 0.5L},          // linear (loop): by width and by height
      {3, 5, 1, 1},                 // two-sided: the peak at half the half diagonal,
      {3, 2.5L, 0.5L, 0.5L},        //   rising to it
      {3, 7.5L, 0.5L, 0.5L},        //   and falling after it
      {3, 10, 0, 0},                //   to nothing at the corners
      {4, 3, 0.75L, 0.5L},          // two-sided (loop): peaks at w / 2 = 4 and h / 2 = 2
      {5, 10, 1, 1},                // Gaussian: full at the corners (z = 0)
      {5, 0, 1.0L / 512, 1.0L / 512},   //   1 / 2^9 at the centre (z = -3)
      {6, 8, 1, 1.0L / 512},        // Gaussian (loop): z = 0 by width, 3 by height
      {7, 5, 1, 1},                 // Gaussian two-sided: full at half the half diagonal
      {7, 10, 1.0L / 512, 1.0L / 512},
      {8, 2, 0.21022410381342863L, 1},   // Gaussian two-sided (loop): z = -1.5 (2^-2.25) by width, 0 by height
  };
  for (const LawRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "twist " << r.twist << " p " << double(r.p));
    const canvas::TwistAngles t = canvas::twist_angles(r.twist, 1, r.p, 8, 4, rd);
    EXPECT_NEAR(double(t.ax), double(r.ax), 1e-12);
    EXPECT_NEAR(double(t.ay), double(r.ay), 1e-12);
  }
}

// A w by h bitmap whose pixel (x, y) has the colour given.
template <class F>
TBitmap* bitmap_of(int w, int h, F colour) {
  TBitmap* b = Lg::TBC();
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->row32(y)[x] = platform::pixel_of(TColor(colour(x, y)));
  return b;
}

TEST(PixelSampler, BlendClampsAndNearestCorner) {
  TBitmap* b = bitmap_of(2, 2, [](int x, int) { return x == 0 ? 0x000000 : 0x6464FF; });
  const imaging::PixelAt at = [b](int x, int y) { return std::int32_t(b->pixel_color(x, y)); };
  struct Row {
    double x, y;
    bool nearest;
    std::int32_t colour;
  };
  const Row rows[] = {
      {1, 0, false, 0x6464FF},        // an integer point is that pixel exactly
      {0.5, 0, false, 0x32327F},      // half way: the mean, truncated (127.5 -> 127)
      {1.5, 1, false, 0x6464FF},      // past the last column the right corner clamps
      {-0.5, 0, false, 0x000000},     // left of 0 the blend runs outside and is clamped
      {0.25, 0, true, 0x000000},      // nearest corner: the blend lies nearer to the left one
      {0.5, 0, true, 0x000000},       //   a tie goes to the first corner
      {0.75, 0, true, 0x6464FF},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y << (r.nearest ? " nearest" : ""));
    EXPECT_EQ(imaging::sample_point(at, 2, 2, r.x, r.y, r.nearest).colour, r.colour);
  }
  Lg::fo(b);
}

// An 8 by 6 picture; the universal method needs the UNI palette in 8-bit mode.
class RotationTest : public SelectionFixture {
protected:
  void SetUp() override {
    make_picture(8, 6, true);
    Unit1::istc = false;
  }
  void TearDown() override {
    Unit1::istc = false;
    SelectionFixture::TearDown();
  }
};

TEST_P(RotationTest, NoAngleLeavesThePictureWhateverTheTwistAndMethod) {
  select(1, 1, 5, 4);
  for (int twist = 0; twist <= 8; ++twist)
    for (int method = 0; method <= 2; ++method) {
      // The square box of twists 1, 3, 5 and 7 need not share the selection's parity: its
      // sample points then fall between pixel centres, where only the simple method is exact.
      if (method > 0 && twist % 2 == 1) continue;
      SCOPED_TRACE(testing::Message() << "twist " << twist << " method " << method);
      f->RotateSelection(0, method, twist);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) expect_pixel(x, y, value(x, y));
    }
}

TEST_P(RotationTest, QuarterTurnOfAFourByTwoSelection) {
  // Selection (2,2) 4 by 2, centre (4,3): the box is 2 by 4 at (3,1); the corners of the
  // selection outside the box show the background.
  select(2, 2, 4, 2);
  for (int method = 0; method <= 1; ++method) {
    SCOPED_TRACE(testing::Message() << "method " << method);
    make_picture(8, 6, true);
    select(2, 2, 4, 2);
    f->RotateSelection(900, method, 0);
    for (int j = 0; j < 4; ++j) {
      expect_pixel(3, 1 + j, value(2 + j, 3));
      expect_pixel(4, 1 + j, value(2 + j, 2));
    }
    for (int y : {2, 3})
      for (int x : {2, 5}) expect_pixel(x, y, 0);
    expect_pixel(2, 1, value(2, 1));   // outside the box and the selection
    expect_pixel(6, 3, value(6, 3));
  }
}

TEST_P(RotationTest, TransparentColourOfTheSourceIsLeftOut) {
  select(2, 2, 4, 2);
  Unit1::istc = true;
  Unit1::TCV = value(2, 3);   // lands at (3,1) after the quarter turn
  f->RotateSelection(900, 0, 0);
  expect_pixel(3, 1, value(3, 1));
  expect_pixel(3, 2, value(3, 3));
}

TEST_P(RotationTest, HalfTurnWithATwistKeepsTheCentreAndTurnsTheEdge) {
  // Linear twist by 180 degrees on a 6 by 6 selection: the angle grows from 0 at the centre to
  // 180 at the half diagonal (4.24), so a pixel near the centre stays put while one half a
  // half diagonal out turns by a quarter.
  make_picture(6, 6);
  f->RotateSelection(1800, 0, 1);
  expect_pixel(2, 2, value(2, 2));   // p = 0.71: turned by 30 degrees, still the same pixel
  expect_pixel(1, 1, value(1, 4));   // p = 2.12: turned by 90 degrees
  expect_pixel(4, 4, value(4, 1));
}

INSTANTIATE_TEST_SUITE_P(BothModes, RotationTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "TrueColour"; });

}  // namespace
