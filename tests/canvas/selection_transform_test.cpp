// Rotation and its twist laws, the sampler it uses, special paste and tile.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "canvas/form1.h"
#include "canvas/selection/rotation_kernel.h"
#include "canvas/unit1_globals.h"
#include "core/pixel_sampler_kernel.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "formats/form21.h"
#include "imaging/form8.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/sysutils.h"
#include "text/form11.h"
#include "ui/form20.h"
#include "ui/lg.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/unit9.h"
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
  const core::PixelAt at = [b](int x, int y) { return std::int32_t(b->pixel_color(x, y)); };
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
    EXPECT_EQ(core::sample_point(at, 2, 2, r.x, r.y, r.nearest).colour, r.colour);
  }
  Lg::fo(b);
}

// An 8 by 6 picture; the universal method needs the UNI palette in 8-bit mode.
class RotationTest : public SelectionFixture {
protected:
  void SetUp() override {
    start(8, 6, true);
    Unit1::istc = false;
  }
  void TearDown() override {
    Unit1::istc = false;
    SelectionFixture::TearDown();
  }
};

// The main window's sampler: the nearest corner's colour, and in 8-bit mode its index in gpvc.
TEST_P(RotationTest, NearestSampleLeavesTheCornerIndex) {
  const struct {
    double x, y;
    int cx, cy;   // the corner that wins
  } rows[] = {{0.75, 0, 1, 0}, {2.2, 3.9, 2, 4}, {7.5, 5.5, 7, 5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
    Unit1::gpvc = -1;
    EXPECT_EQ(f->GetPixVal(Unit1::bm, r.x, r.y, true), f->GetPixelz(Unit1::bm, r.cx, r.cy));
    if (GetParam()) { EXPECT_EQ(Unit1::gpvc, value(r.cx, r.cy)); }
  }
  EXPECT_EQ(f->GetPixVal(Unit1::bm, 3, 2, false), f->GetPixelz(Unit1::bm, 3, 2));
}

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

namespace {

// Special paste, tile and the rotate command on a 16 by 8 picture (UNI palette in 8-bit mode),
// their windows answered by script.
class ClipboardTransformTest : public SelectionFixture {
protected:
  bool uni_simple = false;
  void SetUp() override {
    start(16, 8, true);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit20::Form20) Application->CreateForm(Unit20::Form20);
    Unit1::istc = false;
    uni_simple = f->UNI11->Checked;
    f->UNI11->Checked = true;   // snapping to the UNI palette without random dithering
  }
  void TearDown() override {
    f->UNI11->Checked = uni_simple;
    Unit1::istc = false;
    Lg::fo(Unit1::alphacomp);
    SelectionFixture::TearDown();
  }

  // The colour picker: confirmed with the pixel (x, y) pointed at, confirmed without a pixel
  // (x < 0), or cancelled.
  static void pick(int x, int y, int result = mrOk) {
    platform::queue_modal_answer({result, [x, y, result] {
                                    if (x >= 0) {
                                      Unit8::Form8->ScrollBarH->Position = x;
                                      Unit8::Form8->ScrollBarV->Position = y;
                                      Unit8::Form8->Panel3Click(Unit8::Form8);   // the pick
                                    }
                                    Unit8::Form8->ModalResult = result;
                                  },
                                  "", 0});
  }
  // The one-slider dialog confirmed at v, or cancelled.
  static void slider(int v, int result = mrOk) {
    platform::queue_modal_answer({result, [v] { Unit7::cur = v; }, "", 0});
  }
  // A list menu confirmed on row.
  static void row(int r) {
    platform::queue_modal_answer({mrOk, [r] {
                                    Unit9::L.si = 0;
                                    Unit9::L.sp = r;
                                  },
                                  "", 0});
  }

  // Copies the selection (x, y, w, h) into the clipboard; the selection is then the whole picture.
  void copy(int x, int y, int w, int h) {
    select(x, y, w, h);
    f->CopyToCB();
    f->ResetSelBorders();
  }

  // The mode value of the colour (r, g, b) and the components of a mode value.
  int colour(int r, int g, int b) { return f->GetUniCol(r, g, b); }
  int mix(int c, int p, int t) {
    return colour((f->R(c) * (100 - t) + t * f->R(p)) / 100, (f->G(c) * (100 - t) + t * f->G(p)) / 100,
                  (f->B(c) * (100 - t) + t * f->B(p)) / 100);
  }
};

TEST_P(ClipboardTransformTest, SpecialPasteLeavesTheTransparentColourOutAndBlends) {
  copy(2, 1, 3, 2);   // clipboard: value(2..4, 1..2)
  pick(1, 0);         // transparent: the clipboard's pixel (1, 0) = value(3, 1)
  int mode = -1;
  TColor key = 0;
  platform::queue_modal_answer({mrOk, [&] {
                                  mode = Unit11::pastemode;
                                  key = Unit11::cltrans;
                                  Unit11::picx = 10, Unit11::picy = 4;
                                },
                                "", 0});
  choose(0);      // without loop
  slider(0);      // transparency 0
  f->N47Click(nullptr);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(key, f->GetPalCol(value(3, 1)));
  expect_pixel(10, 4, value(2, 1));
  expect_pixel(11, 4, value(11, 4));   // transparent: the picture stays
  expect_pixel(12, 5, value(4, 2));
  expect_pixel(11, 5, value(3, 2));
  EXPECT_FALSE(Unit1::lockd);
  EXPECT_EQ(answers.remaining(), 0);

  // Half transparent, with loop, placed at the bottom-right corner: the block wraps round to
  // the left edge and the top.
  f->DoUndo();
  pick(-1, 0);    // nothing picked: plain paste mode, no transparent colour
  platform::queue_modal_answer({mrOk, [&] {
                                  mode = Unit11::pastemode;
                                  Unit11::picx = 15, Unit11::picy = 7;
                                },
                                "", 0});
  choose(1);
  slider(50);
  f->N47Click(nullptr);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(answers.remaining(), 0);
  expect_pixel(15, 7, mix(value(2, 1), value(15, 7), 50));
  expect_pixel(0, 7, mix(value(3, 1), value(0, 7), 50));
  expect_pixel(1, 0, mix(value(4, 2), value(1, 0), 50));
  expect_pixel(2, 0, value(2, 0));
}

TEST_P(ClipboardTransformTest, SpecialPasteCancelsAtEveryQuestion) {
  copy(0, 0, 2, 2);
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    pick(0, 0, stage == 0 ? mrCancel : mrOk);
    if (stage > 0) platform::queue_modal_answer({stage == 1 ? mrCancel : mrOk, [] { Unit11::picx = 5, Unit11::picy = 5; }, "", 0});
    if (stage > 1) choose(stage == 2 ? -1 : 0);
    if (stage > 2) slider(0, mrCancel);
    f->N47Click(nullptr);
    EXPECT_EQ(answers.remaining(), 0);
    expect_pixel(5, 5, value(5, 5));
    expect_pixel(6, 6, value(6, 6));
  }
}

TEST_P(ClipboardTransformTest, AlphaBufferOfTheClipboardSizeGivesTheOpacity) {
  copy(0, 0, 2, 1);
  Unit1::alphacomp = Lg::TBC();
  Unit1::alphacomp->SetSize(2, 1);
  Unit1::alphacomp->row32(0)[0] = platform::pixel_of(RGB(255, 255, 255));   // opaque
  Unit1::alphacomp->row32(0)[1] = platform::pixel_of(RGB(0, 0, 0));         // see-through
  int mode = -1;
  platform::queue_modal_answer({mrOk, [&] {   // no colour question: straight to the place
                                  mode = Unit11::pastemode;
                                  Unit11::picx = 8, Unit11::picy = 3;
                                },
                                "", 0});
  choose(0);
  slider(0);
  f->N47Click(nullptr);
  EXPECT_EQ(mode, 1);
  expect_pixel(8, 3, value(0, 0));
  expect_pixel(9, 3, value(9, 3));
}

TEST_P(ClipboardTransformTest, TileByGridRepeatsTheClipboardKeepingItsTransparentColour) {
  copy(0, 0, 2, 2);   // tile: value(0..1, 0..1)
  select(4, 2, 5, 3);
  pick(1, 1);         // transparent: value(1, 1)
  choose(0);          // anywhere
  choose(0);          // by grid
  f->Mosaic();
  for (int y = 2; y < 5; ++y)
    for (int x = 4; x < 9; ++x) {
      const int i = (x - 4) % 2, j = (y - 2) % 2;
      expect_pixel(x, y, i == 1 && j == 1 ? value(x, y) : value(i, j));
    }
  expect_pixel(9, 2, value(9, 2));
  expect_pixel(4, 5, value(4, 5));

  // A tile of the selection's size copies the clipboard once.
  f->DoUndo();
  copy(3, 3, 4, 2);
  select(10, 5, 4, 2);
  pick(-1, 0);
  choose(0);
  choose(0);
  f->Mosaic();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) expect_pixel(10 + x, 5 + y, value(3 + x, 3 + y));
}

TEST_P(ClipboardTransformTest, TileOnlyOverTheDefinedColourAndAtRandom) {
  f->SetPica(5, 5, 1);   // two pixels of the foreground colour
  f->SetPica(7, 6, 1);
  copy(0, 0, 1, 1);
  pick(-1, 0);
  choose(1);             // define colour:
  Unit1::cx = 5.5L, Unit1::cy = 5.5L;
  pick(5, 5);            //   the one at (5, 5)
  choose(0);
  f->Mosaic();
  expect_pixel(5, 5, value(0, 0));
  expect_pixel(7, 6, value(0, 0));
  expect_pixel(6, 5, value(6, 5));

  // At random with the highest density a 1 by 1 tile lands on every pixel (the odds are 4 to
  // 1); "No, change it" undoes and asks the density again, whose cancel ends the command.
  f->DoUndo();
  copy(0, 0, 1, 1);
  select(2, 2, 3, 2);
  pick(-1, 0);
  choose(0);
  choose(1);
  slider(100000);
  choose(1);         // no, change it
  slider(0, mrCancel);
  f->Mosaic();
  EXPECT_EQ(answers.remaining(), 0);
  expect_pixel(3, 3, value(3, 3));
  pick(-1, 0);
  choose(0);
  choose(1);
  slider(100000);
  choose(0);         // yes, it's ok
  f->Mosaic();
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 5; ++x) expect_pixel(x, y, value(0, 0));
  expect_pixel(5, 3, value(5, 3));
}

TEST_P(ClipboardTransformTest, RotateCommandAsksAngleColourMethodAndTwist) {
  select(2, 2, 4, 2);
  Unit1::lastsel = 0;
  pick_command(14);
  platform::queue_modal_answer({mrOk, [] { Unit20::curfang = 900; }, "", 0});
  pick(-1, 0);   // no transparent colour
  row(0);        // simple
  row(0);        // no twist
  f->Image3Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit1::lastsel, 14);
  expect_pixel(3, 1, value(2, 3));
  expect_pixel(2, 2, 0);
  f->DoUndo();
  expect_pixel(2, 2, value(2, 2));

  // Abandoned after the angle: not remembered. Cancelled at the angle: remembered.
  Unit1::lastsel = 3;
  pick_command(14);
  platform::queue_modal_answer({mrOk, [] { Unit20::curfang = 900; }, "", 0});
  pick(0, 0, mrCancel);
  f->Image3Click(nullptr);
  EXPECT_EQ(Unit1::lastsel, 3);
  pick_command(14);
  platform::queue_modal_result(mrCancel);
  f->Image3Click(nullptr);
  EXPECT_EQ(Unit1::lastsel, 14);
  expect_pixel(2, 2, value(2, 2));
}

TEST_P(ClipboardTransformTest, SpecialPasteFromTheSystemClipboard) {
  TBitmap other;   // a picture another program put there
  other.SetSize(2, 1);
  other.row32(0)[0] = platform::pixel_of(RGB(1, 2, 3));
  other.row32(0)[1] = platform::pixel_of(RGB(4, 5, 6));
  Clipboard()->Assign(&other);
  if (GetParam()) row(0);   // 8-bit mode: the open routine's colour-matching method
  pick(-1, 0);
  int start_x = -1;
  platform::queue_modal_answer({mrOk, [&] {
                                  start_x = Form11->ScrollBarH->Position;
                                  Unit11::picx = 3, Unit11::picy = 2;
                                },
                                "", 0});
  choose(0);
  slider(0);
  f->N46Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(start_x, 0);
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(Unit1::cbm->Width, 2);
  if (!GetParam()) { EXPECT_EQ(f->GetCB(1, 0), RGB(4, 5, 6)); }
  expect_pixel(3, 2, f->GetCB(0, 0));
  expect_pixel(4, 2, f->GetCB(1, 0));
}

TEST_P(ClipboardTransformTest, MultibufferKeyHandsTheClipboardOverAndTakesThePictureBack) {
  if (!Unit21::Form21) Application->CreateForm(Unit21::Form21);
  copy(0, 0, 2, 2);
  AnsiString text;
  if (GetParam()) {   // 8-bit mode is refused
    capture_message(text);
    f->Panel42Click(nullptr);
    EXPECT_EQ(text, ui::gr_text(242));
    return;
  }
  f->N74->Checked = true;
  capture_message(text);
  f->multibuffer1Click(nullptr);
  EXPECT_EQ(text, ui::gr_text(391));
  f->N74->Checked = false;

  bool handed = false;
  platform::queue_modal_answer({mrOk, [&] {
                                  handed = Unit21::wascb && Unit21::cbmh == Unit1::cbm;
                                  TBitmap* b = Unit21::Form21->Image1->Picture->Bitmap;
                                  b->SetSize(3, 1);
                                  b->row32(0)[2] = platform::pixel_of(RGB(9, 8, 7));
                                },
                                "", 0});
  f->Panel42Click(nullptr);
  EXPECT_TRUE(handed);
  ASSERT_EQ(Unit1::cbm->Width, 3);
  EXPECT_EQ(f->GetCB(2, 0), RGB(9, 8, 7));
  Unit21::Form21->Image1->Picture->Bitmap->SetSize(0, 0);
}

TEST_P(ClipboardTransformTest, TileFromTheMultibuffer) {
  TBitmap red, blue;
  red.SetSize(1, 1);
  blue.SetSize(1, 1);
  red.row32(0)[0] = platform::pixel_of(RGB(255, 0, 0));
  blue.row32(0)[0] = platform::pixel_of(RGB(0, 0, 255));
  Unit21::bufr[0] = &red;
  Unit21::bufr[1] = &blue;
  Unit21::bufc = 2;
  copy(0, 0, 2, 2);
  select(1, 1, 6, 3);
  if (GetParam()) {   // the multibuffer serves 24-bit mode only: 8-bit mode tiles the clipboard
    pick(-1, 0);
    choose(0);
    choose(0);
    f->Mosaic();
    EXPECT_EQ(answers.remaining(), 0);
    expect_pixel(2, 2, value(1, 1));
    Unit21::bufc = 0;
    Unit21::bufr[0] = Unit21::bufr[1] = nullptr;
    return;
  }
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    pick(-1, 0);
    choose(0);       // anywhere
    choose(order);   // by grid, at random
    choose(1);       // from the multibuffer
    if (order == 1) slider(100000);
    choose(0);       // yes, it's ok
    f->Mosaic();
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(Unit1::cbm->Width, 1);   // the clipboard holds a multibuffer picture now
    int reds = 0, blues = 0;
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 7; ++x) {
        reds += f->GetPica(x, y) == RGB(255, 0, 0);
        blues += f->GetPica(x, y) == RGB(0, 0, 255);
      }
    EXPECT_EQ(reds + blues, 18);
    expect_pixel(0, 0, value(0, 0));
    f->DoUndo();
  }

  // Slots of two sizes at random: each stamp takes its own picture's size, never the size of
  // the picture before it (read outside a smaller one, a larger one cut down). At the highest
  // density every pixel stamps (odds 4 and 3 to 1), so the last stamp, centred on the
  // selection's bottom-right pixel, shows the picture the clipboard holds at its own size.
  struct TwoSizes {   // given back also when the tile raises
    TBitmap* square = bitmap_of(2, 2, [](int x, int y) { return RGB(200 + x, 10 * y, 50); });
    TBitmap* column = bitmap_of(1, 3, [](int, int y) { return RGB(20, 100 + y, 150); });
    ~TwoSizes() {
      Unit21::bufc = 0;
      Unit21::bufr[0] = Unit21::bufr[1] = nullptr;
      Lg::fo(square);
      Lg::fo(column);
    }
  } slots;
  TBitmap* const square = slots.square;
  TBitmap* const column = slots.column;
  Unit21::bufr[0] = square;
  Unit21::bufr[1] = column;
  std::set<int> tile_colours;
  for (TBitmap* b : {square, column})
    for (int y = 0; y < b->Height; ++y)
      for (int x = 0; x < b->Width; ++x) tile_colours.insert(int(b->pixel_color(x, y)));
  select(2, 1, 6, 5);
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    platform::seed_random_for_test(seed);
    pick(-1, 0);
    choose(0);
    choose(1);   // at random
    choose(1);   // from the multibuffer
    slider(100000);
    choose(0);
    f->Mosaic();
    EXPECT_EQ(answers.remaining(), 0);
    const int tw = Unit1::cbm->Width, th = Unit1::cbm->Height;
    for (int j = 0; j < th; ++j)
      for (int i = 0; i < tw; ++i) {
        const int x = 7 + i - tw / 2, y = 5 + j - th / 2;
        if (x <= 7 && y <= 5) expect_pixel(x, y, f->GetCB(i, j));
      }
    for (int y = 1; y < 6; ++y)
      for (int x = 2; x < 8; ++x) EXPECT_EQ(tile_colours.count(f->GetPica(x, y)), 1u) << x << "," << y;
    for (const auto& [x, y] : {std::pair{1, 1}, {8, 5}, {2, 0}, {7, 6}}) expect_pixel(x, y, value(x, y));
    f->DoUndo();
  }
}

TEST_P(ClipboardTransformTest, SelectionButtonOpensTheCommandPicker) {
  select(1, 1, 2, 2);
  pick_command(1);   // deselect
  f->Image30Click(f->Image30);
  EXPECT_EQ(Unit1::SelW, 16);
  EXPECT_EQ(Unit1::lastsel, 1);
}

INSTANTIATE_TEST_SUITE_P(BothModes, ClipboardTransformTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "TrueColour"; });

}  // namespace
