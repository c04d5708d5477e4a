// The palette window's grid page: picking FC and BC by button and FCsel, the colour dialog on a
// cell, the arrow keys, and what the grid image and the distance label show.
#include <gtest/gtest.h>

#include "canvas/unit1_globals.h"
#include "imaging/form3.h"
#include "imaging/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"
#include "ui/lg_helpers.h"

namespace {

TColor entry(int n) { return RGB(n, 255 - n, n / 2); }

// The window on an 8-bit palette where entry n is entry(n), FC 0, BC 1, grid page, no range.
TForm3* window() {
  if (!Unit3::Form3) Application->CreateForm(Unit3::Form3);
  for (int n = 0; n < 256; ++n) {
    Unit3::Palette[std::size_t(3 * n)] = std::uint8_t(GetRValue(entry(n)));
    Unit3::Palette[std::size_t(3 * n + 1)] = std::uint8_t(GetGValue(entry(n)));
    Unit3::Palette[std::size_t(3 * n + 2)] = std::uint8_t(GetBValue(entry(n)));
  }
  Unit3::OldMode = true;
  Unit3::FC = 0, Unit3::BC = 1;
  Unit3::FCsel = true;
  Unit3::SelStep = -1;
  Unit3::wasus.fill(false);
  Unit3::wasusc = 0;
  Form3->Panel17->Color = clWhite;
  Form3->PageControl1->ActivePageIndex = 0;
  Form3->RepaintPalette();
  return Unit3::Form3;
}

TColor grid_pixel(int x, int y) { return Form3->Image1->Picture->Bitmap->pixel_color(x, y); }

}  // namespace

TEST(PaletteGrid, ClickPicksForegroundOrBackgroundByButtonAndFCsel) {
  struct Row {
    bool fcsel;
    TMouseButton button;
    int x, y;
    int fc, bc;   // expected afterwards
  };
  const Row rows[] = {
      {true, mbLeft, 5 * 20 + 3, 2 * 20 + 19, 37, 1},      // left with FCsel: FC
      {true, mbRight, 15 * 20 + 19, 15 * 20, 0, 255},      // right with FCsel: BC
      {false, mbLeft, 0, 0, 0, 0},                         // left without FCsel: BC
      {false, mbRight, 3 * 20, 0, 3, 1},                   // right without FCsel: FC
      {true, mbLeft, 320, 10, 0, 1},                       // beyond column 15: nothing
      {true, mbLeft, 10, 320, 0, 1},                       // below row 15: nothing
      {true, mbLeft, -1, 10, 0, 1},                        // left of the grid: nothing
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "fcsel=" << r.fcsel << " button=" << r.button << " x=" << r.x << " y=" << r.y);
    TForm3* f = window();
    Unit3::FCsel = r.fcsel;
    f->Image1MouseDown(f->Image1, r.button, TShiftState(), r.x, r.y);
    EXPECT_EQ(Unit3::FC, r.fc);
    EXPECT_EQ(Unit3::BC, r.bc);
    EXPECT_EQ(Unit3::RFC, entry(r.fc));
    EXPECT_EQ(Unit3::RBC, entry(r.bc));
    EXPECT_EQ(Unit3::FCsel, r.fcsel);
  }
}

TEST(PaletteGrid, MiddleClickEditsTheEntryThroughTheColourDialog) {
  support::ModalAnswersGuard answers;
  TForm3* f = window();
  platform::ModalAnswer cancel;
  cancel.result = 0;
  platform::queue_modal_answer(cancel);
  f->Image1MouseDown(f->Image1, mbMiddle, TShiftState(), 2 * 20 + 5, 20 + 5);   // entry 18
  EXPECT_EQ(Unit3::Palette[3 * 18], GetRValue(entry(18)));

  platform::ModalAnswer ok;
  ok.result = 1;
  ok.color = RGB(11, 22, 33);
  platform::queue_modal_answer(ok);
  f->Image1MouseDown(f->Image1, mbMiddle, TShiftState(), 2 * 20 + 5, 20 + 5);
  EXPECT_EQ(Unit3::Palette[3 * 18], 11);
  EXPECT_EQ(Unit3::Palette[3 * 18 + 1], 22);
  EXPECT_EQ(Unit3::Palette[3 * 18 + 2], 33);
  EXPECT_EQ(Unit3::FC, 0);   // the colours stay
  EXPECT_EQ(Unit3::BC, 1);
  EXPECT_EQ(grid_pixel(2 * 20 + 10, 20 + 10), RGB(11, 22, 33));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST(PaletteGrid, GridShowsEntriesFramesUsedMarksAndRange) {
  TForm3* f = window();
  Unit3::FC = 17, Unit3::BC = 200;
  Unit3::wasus[5] = true;
  Unit3::wasusc = 1;
  f->Panel17->Color = Lg::flagon;
  f->RepaintPalette();
  EXPECT_EQ(grid_pixel(9 * 20 + 10, 3 * 20 + 3), entry(57));            // a plain cell from +2 to +18
  EXPECT_EQ(grid_pixel(9 * 20 + 1, 3 * 20 + 10), Lg::formback);          // its margin
  EXPECT_EQ(grid_pixel(5 * 20 + 6, 10), clBlack);                        // used: black square ...
  EXPECT_EQ(grid_pixel(5 * 20 + 10, 10), entry(5));                      // ... with the colour inside
  EXPECT_EQ(grid_pixel(20 + 1, 20 + 10), clRed);                         // FC's frame
  EXPECT_EQ(grid_pixel(8 * 20 + 10, 12 * 20 + 1), clBlue);               // BC's frame
  EXPECT_NE(AnsiString(f->Panel17->Caption).Pos("1 (X)"), 0);

  // A range from FC's cell to (3, 2) is marked, then moving FC stretches it.
  Unit3::SelStep = 1;
  Unit3::sx1 = 3, Unit3::sy1 = 2;
  f->RepaintPalette();
  EXPECT_EQ(grid_pixel(2 * 20, 1 * 20), RGB(90, 90, 90));
  EXPECT_EQ(grid_pixel(3 * 20 + 19, 2 * 20 + 19), RGB(90, 90, 90));
  EXPECT_EQ(grid_pixel(4 * 20, 2 * 20), Lg::formback);
  Unit3::SelStep = -1;
}

TEST(PaletteGrid, ArrowsWrapWithinRowAndColumn) {
  TForm3* f = window();
  struct Row {
    int from;
    WORD key;
    int to;
  };
  const Row rows[] = {{15, 39, 0}, {16, 37, 31}, {3, 38, 243}, {243, 40, 3}, {100, 39, 101}};
  for (const Row& r : rows) {
    Unit3::FC = r.from;
    WORD key = r.key;
    f->FormKeyDown(f, key, TShiftState());
    EXPECT_EQ(Unit3::FC, r.to) << r.from << " key " << r.key;
    EXPECT_EQ(Unit3::RFC, entry(r.to));
  }
}

TEST(PaletteGrid, DistanceAndTheIndicatorLabel) {
  TForm3* f = window();
  Unit3::FC = Unit3::BC = 40;
  f->RepaintPalette();
  EXPECT_EQ(AnsiString(f->Label9->Caption), AnsiString("D = 0.0"));
  Unit3::Palette.fill(0);
  Unit3::Palette[3] = Unit3::Palette[4] = Unit3::Palette[5] = 255;
  Unit3::FC = 0, Unit3::BC = 1;
  f->RepaintPalette();
  EXPECT_EQ(AnsiString(f->Label9->Caption), AnsiString("D = 441.6"));

  Unit3::ChangeFC();
  EXPECT_FALSE(Unit3::FCsel);
  EXPECT_EQ(TColor(f->Label1->Font->Color), clBlue);
  WORD space = 32;
  f->FormKeyDown(f, space, TShiftState());
  EXPECT_TRUE(Unit3::FCsel);
  EXPECT_EQ(TColor(f->Label1->Font->Color), clRed);
}
