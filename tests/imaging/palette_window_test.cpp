// The palette window driven by synthetic mouse and keys: the grid page (picks, the colour dialog,
// arrows, range marking, the palette clipboard), the spectrum and RGB pages, the page marker and
// the arrow repeat.
#include <gtest/gtest.h>

#include "canvas/unit1_globals.h"
#include "core/uni_palette.h"
#include "imaging/form3.h"
#include "imaging/rainbow_tables.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/lg_helpers.h"

namespace {

TColor entry(int n) { return RGB(n, 255 - n, n / 2); }
TColor palette_entry(int n) { return Unit3::GetPalCol(true, n); }

// The window on an 8-bit palette where entry n is entry(n), FC 0, BC 1, no range, empty palette
// clipboard, on page `page`.
TForm3* window(int page = 0) {
  if (!Unit3::Form3) Application->CreateForm(Unit3::Form3);
  if (!Unit12::Form12) Application->CreateForm(Unit12::Form12);   // the message box
  for (int n = 0; n < 256; ++n) {
    Unit3::Palette[std::size_t(3 * n)] = std::uint8_t(GetRValue(entry(n)));
    Unit3::Palette[std::size_t(3 * n + 1)] = std::uint8_t(GetGValue(entry(n)));
    Unit3::Palette[std::size_t(3 * n + 2)] = std::uint8_t(GetBValue(entry(n)));
  }
  Unit3::OldMode = true;
  Unit3::FC = 0, Unit3::BC = 1;
  Unit3::RFC = entry(0), Unit3::RBC = entry(1);
  Unit3::FCsel = true;
  Unit3::SelStep = -1;
  Unit3::PalCBW = Unit3::PalCBH = 0;
  Unit3::selpb = 0;
  Unit3::wasus.fill(false);
  Unit3::wasusc = 0;
  Form3->Panel17->Color = clWhite;
  Form3->Panel3->Color = clWhite;
  Form3->Panel18->Color = clWhite;
  Form3->Panel27->Color = clWhite;
  Form3->Timer1->Enabled = false;
  Form3->PageControl1->ActivePageIndex = page;
  Form3->PageControl1Change(Form3->PageControl1);
  platform::clear_held_keys();
  return Unit3::Form3;
}

void key_down(TForm3* f, WORD key, TShiftState shift = TShiftState()) { f->FormKeyDown(f, key, shift); }
void key_up(TForm3* f, WORD key, TShiftState shift = TShiftState()) { f->FormKeyUp(f, key, shift); }
TShiftState ctrl() { return TShiftState() << ssCtrl; }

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

TEST(PaletteWindow, ClickPicksTheCellUnderIt) {
  TForm3* f = window();
  f->Image1MouseDown(f->Image1, mbLeft, TShiftState(), 25, 45);
  EXPECT_EQ(Unit3::FC, 33);
  f->Image1MouseDown(f->Image1, mbLeft, TShiftState(), 25, 320);
  EXPECT_EQ(Unit3::FC, 33);
}

TEST(PaletteWindow, RangeMarkingWithZ) {
  TForm3* f = window();
  Unit3::FC = 17;
  key_down(f, 'Z');
  EXPECT_EQ(Unit3::SelStep, 1);
  EXPECT_EQ(f->Panel27->Color, Lg::flagon);
  key_down(f, 'Z');   // ends on the same cell: no range
  EXPECT_EQ(Unit3::SelStep, -1);
  EXPECT_EQ(f->Panel27->Color, clWhite);

  key_down(f, 'Z');
  key_down(f, VK_LEFT);
  key_down(f, VK_UP);   // FC 0: the range runs from (0, 0) to (1, 1), corners ordered
  key_down(f, 'Z');
  EXPECT_EQ(Unit3::SelStep, 0);
  EXPECT_EQ((std::array<int, 4>{Unit3::sx1, Unit3::sy1, Unit3::sx2, Unit3::sy2}), (std::array<int, 4>{0, 0, 1, 1}));
  const TColor grey = RGB(90, 90, 90);
  EXPECT_EQ(f->Image1->Picture->Bitmap->pixel_color(21, 21), grey);   // cell (1, 1): its margin
  key_down(f, VK_RIGHT, TShiftState());
  EXPECT_EQ(f->Image1->Picture->Bitmap->pixel_color(21, 21), grey);   // a fixed range stays
  Unit3::SelStep = -1;
}

TEST(PaletteWindow, CopyCutClearAndPaste) {
  support::ModalAnswersGuard answers;
  TForm3* f = window();
  // Cut with no range: the current entry goes to the clipboard and turns black.
  Unit3::FC = 40;
  key_down(f, 'X', ctrl());
  EXPECT_EQ(Unit3::PalCBW, 1);
  EXPECT_EQ(Unit3::PalCBH, 1);
  EXPECT_EQ(palette_entry(40), clBlack);
  EXPECT_EQ(RGB(Unit3::PalCB[0], Unit3::PalCB[1], Unit3::PalCB[2]), entry(40));

  // Copy a 4 x 4 block from (0, 0), paste it at (14, 14): only 238, 239, 254 and 255 change.
  window();
  key_down(f, 'Z');
  Unit3::FC = 3 * 16 + 3;
  key_down(f, 'C', ctrl());   // ends the started range, then copies it
  EXPECT_EQ(Unit3::SelStep, 0);
  EXPECT_EQ(Unit3::PalCBW, 4);
  EXPECT_EQ(Unit3::PalCBH, 4);
  Unit3::SelStep = -1;
  Unit3::FC = 14 * 16 + 14;
  key_down(f, 'V', ctrl());
  for (int n = 0; n < 256; ++n) {
    TColor want = entry(n);
    if (n == 238) want = entry(0);
    if (n == 239) want = entry(1);
    if (n == 254) want = entry(16);
    if (n == 255) want = entry(17);
    ASSERT_EQ(palette_entry(n), want) << n;
  }
  // Del clears the current entry only.
  Unit3::FC = 5;
  key_down(f, VK_DELETE);
  EXPECT_EQ(palette_entry(5), clBlack);
  EXPECT_EQ(palette_entry(6), entry(6));

  // An empty palette clipboard gives message 310 and changes nothing.
  window();
  platform::queue_modal_result(mrOk);
  key_down(f, 'V', ctrl());
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(palette_entry(0), entry(0));
}

TEST(PaletteWindow, RgbKeysEditTheSelectedColourAndItsEntry) {
  TForm3* f = window(2);
  Unit3::FC = 9;
  Unit3::RFC = RGB(200, 100, 50);
  key_up(f, 'Z');   // proportional steps
  EXPECT_EQ(f->Panel3->Color, Lg::flagon);
  key_down(f, VK_LEFT);
  EXPECT_EQ(Unit3::RFC, RGB(199, 99, 49));
  EXPECT_EQ(palette_entry(9), RGB(199, 99, 49));   // 8-bit: the entry follows
  Unit3::RFC = RGB(200, 100, 50);
  key_down(f, VK_LEFT, TShiftState() << ssShift);
  EXPECT_EQ(Unit3::RFC, RGB(190, 95, 47));
  key_up(f, 'Z');

  // Plain steps on the selected channel; Up and Down choose the channel.
  Unit3::RFC = RGB(10, 250, 30);
  key_down(f, VK_DOWN);
  EXPECT_EQ(Unit3::selpb, 1);
  key_down(f, VK_RIGHT, TShiftState() << ssShift);
  EXPECT_EQ(Unit3::RFC, RGB(10, 255, 30));
  key_down(f, VK_UP);
  key_down(f, VK_UP);
  EXPECT_EQ(Unit3::selpb, 2);
  key_down(f, VK_LEFT, TShiftState() << ssAlt);
  EXPECT_EQ(Unit3::RFC, RGB(10, 255, 0));

  // BC selected: I, G, C, M, E.
  Unit3::FCsel = false;
  Unit3::RBC = RGB(0, 100, 255);
  key_down(f, 'I');
  EXPECT_EQ(Unit3::RBC, RGB(255, 155, 0));
  EXPECT_EQ(palette_entry(1), RGB(255, 155, 0));
  key_down(f, 'G');
  EXPECT_EQ(Unit3::RBC, RGB(136, 136, 136));
  key_down(f, 'M');
  EXPECT_EQ(Unit3::RBC, RGB(73, 195, 68));
  key_down(f, 'C');
  EXPECT_EQ(Unit3::RBC, RGB(10, 255, 0));
  Unit3::RBC = RGB(1, 2, 3);
  key_down(f, 'E');
  EXPECT_EQ(Unit3::RFC, RGB(1, 2, 3));
  EXPECT_EQ(Unit3::RBC, RGB(10, 255, 0));
  EXPECT_EQ(palette_entry(9), RGB(1, 2, 3));
  EXPECT_EQ(palette_entry(1), RGB(10, 255, 0));

  // Ctrl+C and Ctrl+V carry one colour; in 24-bit mode the palette stays.
  key_down(f, 'C', ctrl());
  Unit3::FCsel = true;
  Unit3::OldMode = false;
  key_down(f, 'V', ctrl());
  EXPECT_EQ(Unit3::RFC, RGB(10, 255, 0));
  EXPECT_EQ(palette_entry(9), RGB(1, 2, 3));
}

TEST(PaletteWindow, SlidersAndHexDisplay) {
  TForm3* f = window(2);
  Unit3::FCsel = false;
  const struct { int x, v; } rows[] = {{0, 1}, {-2, 0}, {251, 255}};
  for (const auto& r : rows) {
    f->fcriMouseDown(f->fcgi, mbLeft, TShiftState(), r.x, 5);
    EXPECT_EQ(GetGValue(Unit3::RFC), r.v) << r.x;
  }
  EXPECT_TRUE(Unit3::FCsel);
  EXPECT_EQ(Unit3::selpb, 1);
  f->fcriMouseMove(f->bcbi, TShiftState() << ssLeft, 125, 5);
  EXPECT_FALSE(Unit3::FCsel);
  EXPECT_EQ(GetBValue(Unit3::RBC), 127);
  EXPECT_EQ(palette_entry(1), Unit3::RBC);
  EXPECT_EQ(f->bcb->Color, RGB(0, 0, 127));
  key_up(f, 'H');
  EXPECT_EQ(f->Panel18->Color, Lg::flagon);
  key_up(f, 'H');
}

TEST(PaletteWindow, SpectrumPicksAndTheUnusablePage) {
  const core::Palette768 saved = Unit1::Palette;
  const int code = Unit1::unipalcc;
  for (int size : {0, 5}) {
    SCOPED_TRACE(size);
    Unit1::unipalcc = size;
    core::fill_uni_palette(Unit1::Palette, size);
    Unit1::Recre2();
    TForm3* f = window();
    Unit1::Recre2();   // the window's copy becomes the UNI palette
    Unit3::OldMode = false;
    f->PageControl1->ActivePageIndex = 1;
    f->PageControl1Change(f->PageControl1);
    EXPECT_EQ(Unit3::RFC, RGB(255, 0, 0));   // right after a rebuild: pure red
    EXPECT_EQ(Unit3::FC, 0);
    EXPECT_EQ(Unit3::BC, size == 0 ? 255 : 7);
    // A click on the BC grey row at 200, then a drag on the FC tone row.
    const int h = f->Image4->Height - 50;
    f->Image4MouseDown(f->Image4, mbLeft, TShiftState(), 5 + 200, 6 * h / 7);
    EXPECT_EQ(Unit3::bcbw, 200);
    EXPECT_EQ(Unit3::bcm, 1);
    EXPECT_EQ(Unit3::specb, 2);
    EXPECT_EQ(Unit3::RBC, Unit3::SG[200]);
    f->Image4MouseMove(f->Image4, TShiftState() << ssLeft, 5 + 64, 3 * h / 7);
    EXPECT_EQ(Unit3::fcs, 64);
    EXPECT_EQ(Unit3::RFC, RGB(127, 0, 0));
    f->Image4MouseDown(f->Image4, mbLeft, TShiftState(), 3, 3 * h / 7);   // left of the bars
    EXPECT_EQ(Unit3::fcs, 64);
    // 8-bit: the snapped colour's index.
    Unit3::OldMode = true;
    f->RepaintPalette();
    EXPECT_EQ(Unit3::FC, size == 0 ? 96 : 0);
    EXPECT_EQ(Unit3::RFC, palette_entry(Unit3::FC));
    EXPECT_TRUE(f->Label8->Visible);
  }
  // An 8-bit palette that is not UNI: the page says so and keeps FC.
  Unit3::Palette[0] = 1;
  Unit3::FC = 77;
  Form3->RepaintPalette();
  EXPECT_FALSE(Unit3::senab);
  EXPECT_EQ(Unit3::FC, 77);
  EXPECT_FALSE(Form3->Label8->Visible);
  const int h = Form3->Image4->Height - 50;
  EXPECT_EQ(Form3->Image4->Picture->Bitmap->pixel_color(5 + 10, h / 7 + 5), Lg::formback);
  Unit1::Palette = saved;
  Unit1::unipalcc = code;
  Unit1::Recre2();
}

TEST(PaletteWindow, ArrowRepeatTickByTick) {
  const core::Palette768 saved = Unit1::Palette;
  core::fill_uni_palette(Unit1::Palette, Unit1::unipalcc);
  Unit1::Recre2();
  TForm3* f = window(1);
  Unit3::OldMode = false;
  Unit3::fcbw = 0;
  key_down(f, VK_RIGHT);   // the first step at once
  EXPECT_EQ(Unit3::fch, 1);
  EXPECT_TRUE(f->Timer1->Enabled);
  EXPECT_EQ(int(f->Timer1->Interval), 500);
  key_down(f, VK_RIGHT);   // auto-repeat while the timer runs does nothing
  EXPECT_EQ(Unit3::fch, 1);
  f->Timer1Timer(f->Timer1);   // after 500 ms, then every 100 ms
  EXPECT_EQ(Unit3::fch, 2);
  EXPECT_EQ(int(f->Timer1->Interval), 100);
  platform::set_key_held_for_test(VK_SHIFT, true);
  f->Timer1Timer(f->Timer1);
  EXPECT_EQ(Unit3::fch, 12);
  platform::set_key_held_for_test(VK_SHIFT, false);
  key_up(f, VK_RIGHT);
  EXPECT_FALSE(f->Timer1->Enabled);
  key_down(f, VK_UP);   // the previous bar, wrapping: grey
  EXPECT_EQ(Unit3::specb, 2);
  key_up(f, VK_UP);
  key_down(f, VK_LEFT);
  EXPECT_EQ(Unit3::fcbw, 255);
  EXPECT_EQ(Unit3::fcm, 1);
  key_up(f, VK_LEFT);
  Unit1::Palette = saved;
  Unit1::Recre2();
}

TEST(PaletteWindow, PageMarkerMovesWithCtrlAndTheReleaseSwitches) {
  TForm3* f = window(0);
  const int left0 = f->Shape2->Left;
  key_down(f, VK_LEFT, ctrl());
  EXPECT_EQ(Unit3::krx, 2);
  EXPECT_NE(int(f->Shape2->Left), left0);
  EXPECT_EQ(int(f->PageControl1->ActivePageIndex), 0);
  key_down(f, VK_RIGHT, ctrl());
  key_down(f, VK_RIGHT, ctrl());
  EXPECT_EQ(Unit3::krx, 1);
  EXPECT_EQ(Unit3::FC, 0);   // the grid's arrows did not move FC
  key_up(f, VK_CONTROL);
  EXPECT_EQ(int(f->PageControl1->ActivePageIndex), 1);
  f->PageControl1->ActivePageIndex = 0;
  f->PageControl1Change(f->PageControl1);
}
