// Picture modes: conversion both ways with its undo, re-rendering after a palette change, palette
// compaction, the UNI and method menu items.
#include <gtest/gtest.h>

#include "canvas/controls/shell_icons.h"
#include "canvas/palette/colour_match_kernel.h"
#include "canvas/form1.h"
#include "canvas/picture/index_planes.h"
#include "canvas/unit1_globals.h"
#include "imaging/form3.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {

// A new 24-bit picture of 640 by 480 with a drawn pattern: bands of UNI colours and a ramp.
TForm1* drawn_24bit_picture() {
  TForm1* f = Unit1::Form1;
  f->N2Click(f->Image4);
  // The picture mode conversion reads the checked menu items, so these three clicks fix the
  // adaptation, the method and the palette size before any test converts. A test that wants
  // another method selects it after calling this helper.
  f->UNI11Click(nullptr);
  f->UNI1Click(nullptr);
  f->N2562Click(nullptr);
  // Steps of 3 rows and 2 columns leave the pixels in between at the new picture's background, so
  // the result mixes drawn and untouched pixels.
  for (int y = 0; y < 480; y += 3)
    for (int x = 0; x < 640; x += 2) {
      // Bands are 40 pixels wide and 30 high, 16 to a row. For x = 80, y = 60 this gives 2 + 2 *
      // 16 = entry 34. Only rows above 240 use it, so the bands cover entries 0 to 127.
      const int i = (x / 40 + y / 30 * 16) & 255;
      const std::array<int, 3> c = core::uni_entry(0, i);
      // The lower half is a ramp: red grows with x, green with y from 0 to 237, and blue stays at
      // 90. That blue lies between the cube levels 85 and 170, so these pixels cannot survive a
      // conversion to UNI 256 unchanged.
      f->SetPica(x, y, y < 240 ? RGB(c[0], c[1], c[2]) : RGB(x * 255 / 639, y - 240, 90));
    }
  return f;
}

// Gives shown colours, row by row, in both modes. A picture taken before a mode change can
// therefore be compared directly with one taken after it, which the index planes alone would not
// allow.
std::vector<std::int32_t> picture() { return canvas::bitmap_colours(*Unit1::bm); }

// Expected captions are fetched by text id, so the checks do not depend on the wording of the
// interface text.
AnsiString gr(int id) {
  AnsiString s;
  Lg::GR(id, s);
  return s;
}

}  // namespace

// The aliases below share this one fixture class; TEST_F uses the alias name as the suite name, so
// the tests are grouped and filtered separately with the same setup.
class PictureModes : public support::MainWindowFixture {};
using PicturePasses = PictureModes;
using PaletteExchange = PictureModes;
using Minipalette = PictureModes;

TEST_F(PictureModes, ConversionBothWaysKeepsPixelsAndUndoGivesBackThePictureBefore) {
  TForm1* f = drawn_24bit_picture();
  const std::vector<std::int32_t> drawn = picture();

  f->convert_picture_mode();   // 24 -> 8, UNI Simple
  ASSERT_TRUE(Unit1::OldMode);
  EXPECT_EQ(AnsiString(f->Label18->Caption), gr(42));
  const std::vector<std::int32_t> eight = picture();
  const std::vector<std::uint8_t> plane = canvas::plane_indexes(*Unit1::bm256);
  // Each pixel is checked twice: its stored index must be the one the core function computes from
  // the drawn colour, and its shown colour must be the palette entry of that index. A bitmap and
  // plane that drift apart fail here.
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const int i = core::uni_index_simple(GetRValue(drawn[k]), GetGValue(drawn[k]), GetBValue(drawn[k]), 0);
    ASSERT_EQ(plane[k], i) << k;
    ASSERT_EQ(eight[k], core::palette_colour(Unit1::Palette, i)) << k;
  }
  // Colours of the cube stay exactly as drawn.
  EXPECT_EQ(eight[0], drawn[0]);
  EXPECT_EQ(eight[100 * 640 + 40], drawn[100 * 640 + 40]);

  f->DoUndo();   // back to the drawn true-colour picture, in its mode
  EXPECT_FALSE(Unit1::OldMode);
  EXPECT_EQ(picture(), drawn);
  // BC is a colour in 24-bit mode and a palette index in 8-bit mode. Undo has to bring it back in
  // the form of the mode it restores: 0xFFFFFF here, 255 when the 8-bit picture returns further
  // down.
  EXPECT_EQ(Unit1::BC, 0xFFFFFF);
  // DoUndo exchanges the current state with the saved one, so a second call acts as a redo. It has
  // to restore the index plane as well as the visible bitmap.
  f->DoUndo();   // and forward again
  EXPECT_TRUE(Unit1::OldMode);
  EXPECT_EQ(picture(), eight);
  EXPECT_EQ(canvas::plane_indexes(*Unit1::bm256), plane);

  // A file name is put into the title first, so that its absence after the conversion means
  // something. Pos returns 0 when the text is not found.
  Unit1::curopndfile = "old.bmp";
  f->ShowTitla();
  f->convert_picture_mode();   // 8 -> 24 keeps every pixel
  ASSERT_FALSE(Unit1::OldMode);
  EXPECT_EQ(AnsiString(f->Caption).Pos("old.bmp"), 0);   // the title names no file
  EXPECT_EQ(picture(), eight);
  f->DoUndo();
  EXPECT_TRUE(Unit1::OldMode);
  EXPECT_EQ(picture(), eight);
  EXPECT_EQ(canvas::plane_indexes(*Unit1::bm256), plane);
  EXPECT_EQ(Unit1::BC, 255);
  f->DoUndo();
  EXPECT_FALSE(Unit1::OldMode);
  EXPECT_EQ(picture(), eight);
}

TEST_F(PictureModes, CurrentPaletteMethodKeepsThePalette) {
  TForm1* f = drawn_24bit_picture();
  core::Palette768 pal{};
  // Red equals the entry number, so no two entries are alike; entry 100, for example, is (100,
  // 155, 188). A conversion that overwrote this palette with the UNI one would fail the comparison
  // below.
  for (int i = 0; i < 256; ++i) pal[3 * i] = i, pal[3 * i + 1] = 255 - i, pal[3 * i + 2] = (i * 7) & 255;
  Unit1::Palette = pal;
  f->N171Click(nullptr);
  const std::vector<std::int32_t> drawn = picture();
  f->convert_picture_mode();
  EXPECT_EQ(Unit1::Palette, pal);
  const std::vector<std::uint8_t> plane = canvas::plane_indexes(*Unit1::bm256);
  // The matching function takes a source of integers; a constant 0 keeps the expected values
  // repeatable.
  canvas::NextIntFn none = [] { return 0; };
  // A sample of every 97th pixel keeps the nearest-colour search affordable. 97 shares no factor
  // with 640, so the samples move across all columns instead of staying in a few.
  for (std::size_t k = 0; k < drawn.size(); k += 97)
    ASSERT_EQ(plane[k], canvas::current_palette_entry(pal, GetRValue(drawn[k]), GetGValue(drawn[k]),
                                                      GetBValue(drawn[k]), canvas::kCurrentNearest, none));
  // Puts the method menu back on UNI Simple.
  f->UNI1Click(nullptr);
}

TEST_F(PictureModes, RecreateWithNewPalRedrawsFromTheIndexPlane) {
  TForm1* f = drawn_24bit_picture();
  f->convert_picture_mode();
  // Inverting the palette changes the colours without touching the indexes. The redraw must look
  // each index up again; matching the old colours against the new palette would give other
  // results.
  for (int i = 0; i < 768; ++i) Unit1::Palette[i] = 255 - Unit1::Palette[i];
  f->RecreateWithNewPal();
  const std::vector<std::uint8_t> plane = canvas::plane_indexes(*Unit1::bm256);
  const std::vector<std::int32_t> now = picture();
  for (std::size_t k = 0; k < plane.size(); k += 13)
    ASSERT_EQ(now[k], core::palette_colour(Unit1::Palette, plane[k]));
}

// A picture using entries 3 and 200 ends with those colours at 0 and 1 and black everywhere
// else; FC and BC keep their indexes, and the cells (and the minipalette, when shown) follow the
// entries. Hidden, the minipalette's own repaint of the cells does not come.
TEST_F(PictureModes, CompactionKeepsFcAndBcAndShowsTheirNewColours) {
  TForm1* f = Unit1::Form1;
  for (const bool minipalette : {true, false}) {
    SCOPED_TRACE(minipalette ? "minipalette shown" : "minipalette hidden");
    f->N2Click(f->Image4);
    f->convert_picture_mode();   // an 8-bit picture with FC 0 and BC 255
    ASSERT_EQ(Unit1::FC, 0);
    ASSERT_EQ(Unit1::BC, 255);
    // Values run from 1 to 255, so black appears only where compaction clears an entry. Entry 3
    // becomes (10, 11, 12) and entry 200 becomes (91, 92, 93), which keeps the two halves of the
    // picture distinct.
    for (int i = 0; i < 768; ++i) Unit1::Palette[i] = 1 + i % 255;   // no entry black
    const core::Palette768 pal = Unit1::Palette;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) f->SetPica(x, y, x < 320 ? 3 : 200);
    const std::vector<std::int32_t> colours = picture();
    // Either branch brings the colour cells in line with the palette just written by hand. The two
    // assertions below confirm this starting point, so a later change of the cells can only come
    // from the compaction.
    if (minipalette) f->PrepareMP(f->Shape2);
    else f->repaint_colour_cells();
    f->Panel49->Visible = minipalette;
    ASSERT_EQ(f->Shape2->Brush->Color, core::palette_colour(pal, 0));
    ASSERT_EQ(f->Shape3->Brush->Color, core::palette_colour(pal, 255));
    f->OptimizePalette();
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Unit1::Palette[c], pal[3 * 3 + c]);
      EXPECT_EQ(Unit1::Palette[3 + c], pal[3 * 200 + c]);
    }
    for (int i = 6; i < 768; ++i) ASSERT_EQ(Unit1::Palette[i], 0) << i;
    // GetPica gives indexes in 8-bit mode: 3 has become 0 and 200 has become 1, while the shown
    // colours stay as they were.
    EXPECT_EQ(f->GetPica(0, 0), 0);
    EXPECT_EQ(f->GetPica(639, 479), 1);
    EXPECT_EQ(picture(), colours);
    EXPECT_EQ(Unit1::FC, 0);
    EXPECT_EQ(Unit1::BC, 255);
    // FC is still index 0, but that entry now holds the colour of old entry 3. BC is still 255, an
    // entry that is now unused and cleared, hence black.
    EXPECT_EQ(f->Shape2->Brush->Color, core::palette_colour(pal, 3));
    EXPECT_EQ(f->Shape3->Brush->Color, clBlack);
    if (minipalette) {
      // The minipalette is a grid of 16 columns with cells of 20 pixels, sampled at the cell
      // centre. Entry 200 is column 8, row 12, so the point is (170, 250).
      const auto mini = [&](int n) { return f->Image31->Picture->Bitmap->pixel_color(n % 16 * 20 + 10, n / 16 * 20 + 10); };
      EXPECT_EQ(mini(1), core::palette_colour(pal, 200));
      EXPECT_EQ(mini(200), clBlack);
    }
    f->Panel49->Visible = false;
  }
}

// The clipboard's indexes move with their colours, so that its index plane still gives the
// colours it shows (a paste in 8-bit mode writes indexes).
TEST_F(PictureModes, CompactionKeepsTheClipboardColours) {
  TForm1* f = Unit1::Form1;
  f->N2Click(f->Image4);
  f->convert_picture_mode();
  for (int i = 0; i < 768; ++i) Unit1::Palette[i] = (i * 5) % 256;
  const core::Palette768 pal = Unit1::Palette;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) f->SetPica(x, y, x < 320 ? 3 : 200);
  f->CreateCB(2, 1);
  f->SetCB(0, 0, 200);
  // No pixel of the picture uses 77, so it survives only if the clipboard counts as a user of the
  // palette. It then takes place 1 and moves old entry 200 to place 2.
  f->SetCB(1, 0, 77);   // only in the clipboard
  f->OptimizePalette();
  // Entries in order of their old index: 3, 77, 200.
  const int old_of_new[3] = {3, 77, 200};
  for (int e = 0; e < 3; ++e)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Unit1::Palette[3 * e + c], pal[3 * old_of_new[e] + c]);
  for (int i = 9; i < 768; ++i) ASSERT_EQ(Unit1::Palette[i], 0);
  EXPECT_EQ(f->GetCB(0, 0), 2);
  EXPECT_EQ(f->GetCB(1, 0), 1);
  // The clipboard has a bitmap and an index plane, and the two must still agree once the indexes
  // are renumbered.
  for (int x = 0; x < 2; ++x) EXPECT_EQ(Unit1::cbm->pixel_color(x, 0), f->GetPalCol(f->GetCB(x, 0))) << x;
  Unit1::wascb = false;
}

TEST_F(PictureModes, MenuItemsOfAdaptationSizeAndMethod) {
  TForm1* f = Unit1::Form1;
  f->UNI21Click(nullptr);
  f->UNI21Click(nullptr);   // the checked one stays checked
  EXPECT_TRUE(f->UNI21->Checked);
  EXPECT_FALSE(f->UNI11->Checked);
  EXPECT_EQ(AnsiString(f->Label59->Caption), gr(355));
  f->Image25Click(nullptr);
  EXPECT_TRUE(f->UNI11->Checked);
  EXPECT_FALSE(f->UNI21->Checked);
  EXPECT_EQ(AnsiString(f->Label59->Caption), gr(354));

  f->N2562Click(nullptr);
  // The size code starts at 0, so the first click wraps to 5 and later ones count down. The last
  // step wraps again. The array below lists the menu items in code order, from 256 at code 0.
  const int steps[] = {5, 4, 3, 2, 1, 0, 5};
  for (int code : steps) {
    f->N172Click(nullptr);
    EXPECT_EQ(Unit1::unipalcc, code);
    EXPECT_TRUE((std::array{f->N2562, f->N1282, f->N642, f->N322, f->N169, f->N811}[code]->Checked));
  }
  f->N2562Click(nullptr);
  EXPECT_EQ(AnsiString(f->Label60->Caption), "256");

  // The method items act as one group: checking one has to uncheck the one before, since
  // checked_match_code derives a single method from them.
  f->N310Click(nullptr);
  EXPECT_EQ(f->checked_match_code(), canvas::kCurrent3Abs);
  EXPECT_FALSE(f->UNI1->Checked);
  f->Hyper1Click(nullptr);
  EXPECT_EQ(f->checked_match_code(), canvas::kHyperSimple);
  f->UNI1Click(nullptr);
  EXPECT_EQ(f->checked_match_code(), canvas::kUniSimple);
}

TEST_F(PictureModes, ModeChangeClearsPictureAndClipboard) {
  TForm1* f = Unit1::Form1;
  f->N2Click(f->Image4);
  f->SetPica(5, 5, RGB(1, 2, 3));
  f->CreateCB(3, 3);
  f->change_mode_clearing();
  EXPECT_TRUE(Unit1::OldMode);
  EXPECT_FALSE(Unit1::wascb);
  EXPECT_EQ(Unit1::cbm, nullptr);
  EXPECT_EQ(Unit1::FC, 0);
  // The last UNI index depends on the palette size, 255 for 256 colours and 127 for 128, so it is
  // asked for rather than written as a number.
  EXPECT_EQ(Unit1::BC, f->LastUNIcol());
  EXPECT_EQ(f->GetPica(5, 5), f->LastUNIcol());
  EXPECT_EQ(Unit1::bm->pixel_color(5, 5), f->GetPalCol(Unit1::BC));   // the palette is kept
  EXPECT_EQ(AnsiString(f->Label18->Caption), gr(42));
  EXPECT_TRUE(f->BMP1->Enabled);
  EXPECT_TRUE(f->GIF2->Enabled);
  f->change_mode_clearing();
  EXPECT_FALSE(Unit1::OldMode);
  EXPECT_EQ(Unit1::FC, 0);
  EXPECT_EQ(Unit1::BC, 0xFFFFFF);
  EXPECT_FALSE(f->BMP1->Enabled);
  EXPECT_EQ(AnsiString(f->Label18->Caption), gr(43));
}

TEST_F(PicturePasses, InjectionAndToneMergingWorkOnTheSelection) {
  TForm1* f = Unit1::Form1;
  f->N2Click(f->Image4);   // white, 24-bit
  f->SetPica(1, 1, RGB(240, 10, 10));
  f->SetPica(2, 1, RGB(3, 1, 255));
  f->SetPica(5, 5, RGB(240, 10, 10));   // outside the selection
  // The selection covers x from 0 to 3 and y from 0 to 2, which leaves the pixel at (5, 5) outside
  // as a control.
  Unit1::SelX = 0, Unit1::SelY = 0, Unit1::SelW = 4, Unit1::SelH = 3;
  Unit3::Palette.fill(0);
  for (int c = 0; c < 3; ++c) Unit3::Palette[3 + c] = std::array<int, 3>{250, 0, 0}[c];
  for (int c = 0; c < 3; ++c) Unit3::Palette[6 + c] = std::array<int, 3>{255, 255, 255}[c];
  const std::vector<std::int32_t> before = picture();
  // The palette is black, (250, 0, 0), white and then black throughout. For (3, 1, 255) the
  // squared distance is 65035 to black, 126035 to the red and 128020 to white, so this blue turns
  // black.
  f->InjectPalette(1);   // one colour, nearest
  EXPECT_FALSE(Unit1::lockd);
  EXPECT_EQ(f->GetPica(1, 1), RGB(250, 0, 0));
  EXPECT_EQ(f->GetPica(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(f->GetPica(2, 1), RGB(0, 0, 0));
  EXPECT_EQ(f->GetPica(5, 5), RGB(240, 10, 10));
  f->DoUndo();
  EXPECT_EQ(picture(), before);

  // With step 2 the odd values 3 and 1 go up to 4 and 2, while 255 stays within the byte range.
  // The even values of the other pixel are unchanged.
  f->CutTones(2);
  EXPECT_EQ(f->GetPica(2, 1), RGB(4, 2, 255));
  EXPECT_EQ(f->GetPica(1, 1), RGB(240, 10, 10));
  EXPECT_EQ(f->GetPica(5, 5), RGB(240, 10, 10));
}

TEST_F(PaletteExchange, PrepareHandsOverAndCheckTakesBackWithAnUndoPoint) {
  TForm1* f = drawn_24bit_picture();
  f->convert_picture_mode();   // 8-bit, UNI 256
  Unit1::FC = 3, Unit1::BC = 200;
  f->PreparePalette(f->Shape2, false);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(Unit3::Palette[i], Unit1::Palette[i]);
  EXPECT_TRUE(Unit3::OldMode);
  EXPECT_TRUE(Unit3::senab);
  EXPECT_TRUE(Unit3::FCsel);
  // RBC carries the background as a colour, although BC itself is an index here.
  EXPECT_EQ(Unit3::RBC, core::palette_colour(Unit1::Palette, 200));
  std::array<bool, 256> used{};
  canvas::mark_used_indexes(*Unit1::bm256, used);
  EXPECT_EQ(Unit3::wasus, used);
  EXPECT_EQ(Unit3::wasusc, int(std::count(used.begin(), used.end(), true)));

  // The window recolours entry 3 and picks another background.
  const std::vector<std::int32_t> before = picture();
  const std::vector<std::uint8_t> plane = canvas::plane_indexes(*Unit1::bm256);
  Unit3::Palette[9] = 1, Unit3::Palette[10] = 2, Unit3::Palette[11] = 3;
  Unit3::BC = 7;
  f->CheckPaletteChanges();
  EXPECT_EQ(Unit1::Palette[9], 1);
  EXPECT_EQ(Unit1::BC, 7);
  EXPECT_EQ(f->Shape3->Brush->Color, core::palette_colour(Unit1::Palette, 7));
  const std::vector<std::int32_t> now = picture();
  // Only pixels with index 3 may change colour; the new BC must not repaint anything.
  for (std::size_t k = 0; k < plane.size(); ++k)
    ASSERT_EQ(now[k], plane[k] == 3 ? RGB(1, 2, 3) : before[k]) << k;
  f->DoUndo();
  EXPECT_EQ(picture(), before);
  EXPECT_NE(Unit1::Palette[9], 1);
}

TEST_F(Minipalette, AnchorCycleAndToggles) {
  TForm1* f = Unit1::Form1;
  // The anchor button shows its picture: its key colour around something drawn.
  const TBitmap* anchor = f->Image32->Picture->Bitmap;
  ASSERT_EQ(int(anchor->Width), 16);
  EXPECT_NE(anchor->pixel_color(11, 6) & 0xFFFFFF, int(canvas::kIconKey));
  f->N177Click(nullptr);
  EXPECT_EQ(int(f->Panel49->Left), f->Shape2->Left + 59);
  EXPECT_EQ(int(f->Panel49->Top), 2);
  TMenuItem* const cycle[5] = {f->N178, f->N179, f->N180, f->N177, f->N178};
  // N177 is checked at the start, so each click moves one step on and the fourth comes back to it.
  // The fifth shows that the cycle goes on after the wrap.
  for (TMenuItem* want : cycle) {
    f->Panel51MouseUp(f->Panel51, mbLeft, TShiftState(), 0, 0);
    for (TMenuItem* m : {f->N177, f->N178, f->N179, f->N180}) EXPECT_EQ(bool(m->Checked), m == want);
  }
  f->N180Click(nullptr);
  EXPECT_EQ(int(f->Panel49->Left), int(f->ScrollBox1->Left));
  f->N177Click(nullptr);

  // The starting state of this item is not assumed: it is read, toggled and toggled back, and the
  // double click is then judged by it, hiding the panel only when the item is checked.
  const bool hide = f->N176->Checked;
  f->N176Click(nullptr);
  EXPECT_EQ(bool(f->N176->Checked), !hide);
  f->N176Click(nullptr);
  f->Panel49->Visible = true;
  f->Image31DblClick(nullptr);
  EXPECT_EQ(bool(f->Panel49->Visible), !f->N176->Checked);
  f->Panel49->Visible = true;
  f->Panel50MouseUp(f->Panel50, mbLeft, TShiftState(), 0, 0);
  EXPECT_FALSE(f->Panel49->Visible);
}

TEST_F(PaletteExchange, OkTakesTheWindowsPaletteBackCancelDoesNot) {
  support::ModalAnswersGuard answers;
  TForm1* f = drawn_24bit_picture();
  f->convert_picture_mode();
  Unit1::FC = 3, Unit1::BC = 200;
  const int red9 = Unit1::Palette[9];
  // Runs while the palette window is open and changes only the window's own copy, Unit3::Palette.
  // The click lands in column 13, row 4, which is entry 4 * 16 + 13 = 77.
  const auto edit = [](TMouseButton button) {
    Unit3::Palette[9] = 1, Unit3::Palette[10] = 2, Unit3::Palette[11] = 3;
    Form3->Image1MouseDown(Form3->Image1, button, TShiftState(), 13 * 20 + 4, 4 * 20 + 4);   // entry 77
  };
  platform::ModalAnswer cancel;
  cancel.action = [&] {
    edit(mbLeft);
    Form3->Panel1Click(Form3->Panel1);
  };
  // Answers must be queued before the click that opens the window, because that call returns only
  // once the window has closed.
  platform::queue_modal_answer(cancel);
  f->Panel1Click(f->Shape2);
  EXPECT_EQ(Unit1::Palette[9], red9);
  EXPECT_EQ(Unit1::FC, 3);

  // OK after a right click for BC's cell (left picks BC there); needshowpal opens it once more.
  platform::ModalAnswer ok;
  ok.action = [&] {
    EXPECT_FALSE(Unit3::FCsel);
    edit(mbLeft);
    Unit1::needshowpal = true;
    Form3->Panel2Click(Form3->Panel2);
  };
  platform::queue_modal_answer(ok);
  // The second opening, caused by needshowpal, needs an answer of its own. Cancelling it must not
  // take back what the first OK brought over, and the empty queue at the end proves that both
  // openings took place.
  platform::queue_modal_result(mrCancel);
  f->Panel1Click(f->Shape3);
  EXPECT_EQ(Unit1::Palette[9], 1);
  EXPECT_EQ(Unit1::Palette[11], 3);
  EXPECT_EQ(Unit1::BC, 77);
  EXPECT_EQ(Unit1::FC, 3);
  EXPECT_EQ(f->Shape3->Brush->Color, core::palette_colour(Unit1::Palette, 77));
  EXPECT_FALSE(Unit1::needshowpal);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(Minipalette, ShowsThePaletteGridAndForwardsItsClicks) {
  support::ModalAnswersGuard answers;
  TForm1* f = drawn_24bit_picture();
  f->convert_picture_mode();
  Unit1::FC = 3, Unit1::BC = 200;
  f->N173->Checked = false;
  f->Panel49->Visible = false;
  const auto mini = [&](int x, int y) { return f->Image31->Picture->Bitmap->pixel_color(x, y); };
  const auto centre = [&](int n) { return mini(n % 16 * 20 + 10, n / 16 * 20 + 10); };

  f->Shape2MouseDown(f->Shape2, mbRight, TShiftState(), 5, 5);   // right button: the minipalette
  ASSERT_TRUE(f->Panel49->Visible);
  for (int n : {0, 3, 100, 200, 255}) EXPECT_EQ(centre(n), core::palette_colour(Unit1::Palette, n)) << n;
  // The frame is sampled one pixel inside the cell's left edge; the centre still shows the entry's
  // colour, as the loop above checks for entry 3.
  EXPECT_EQ(mini(3 * 20 + 1, 10), clRed);   // FC's frame
  EXPECT_EQ(AnsiString(f->Label61->Caption), AnsiString(Form3->Label9->Caption));
  EXPECT_NE(AnsiString(f->Label61->Caption).Pos("D = "), 0);

  f->Image31MouseDown(f->Image31, mbLeft, TShiftState(), 13 * 20 + 4, 4 * 20 + 4);   // entry 77
  EXPECT_EQ(Unit1::FC, 77);
  EXPECT_EQ(f->Shape2->Brush->Color, core::palette_colour(Unit1::Palette, 77));
  EXPECT_EQ(mini(13 * 20 + 1, 4 * 20 + 10), clRed);   // the refreshed copy marks the new cell
  f->Image31MouseDown(f->Image31, mbRight, TShiftState(), 20 + 4, 4);   // entry 1
  EXPECT_EQ(Unit1::BC, 1);

  // A middle click edits the entry through the colour dialog, with an undo point.
  const std::vector<std::int32_t> before = picture();
  platform::ModalAnswer colour;
  colour.result = 1;
  colour.color = RGB(1, 2, 3);
  platform::queue_modal_answer(colour);
  f->Image31MouseDown(f->Image31, mbMiddle, TShiftState(), 13 * 20 + 4, 4 * 20 + 4);
  EXPECT_EQ(core::palette_colour(Unit1::Palette, 77), RGB(1, 2, 3));
  EXPECT_EQ(centre(77), RGB(1, 2, 3));
  f->DoUndo();
  EXPECT_EQ(picture(), before);

  f->Shape2MouseDown(f->Shape2, mbRight, TShiftState(), 5, 5);   // shown: hides it
  EXPECT_FALSE(f->Panel49->Visible);
  f->Shape3MouseDown(f->Shape3, mbMiddle, TShiftState(), 5, 5);   // middle: nothing
  EXPECT_FALSE(f->Panel49->Visible);
  f->N173->Checked = true;                                         // buttons swapped
  f->Shape3MouseDown(f->Shape3, mbLeft, TShiftState(), 5, 5);
  EXPECT_TRUE(f->Panel49->Visible);
  EXPECT_EQ(Unit1::lastshape, f->Shape3);
  f->N173->Checked = false;
  f->minipalette1Click(nullptr);   // shown: the pop-up item hides it
  EXPECT_FALSE(f->Panel49->Visible);
  // Shape3 was the last cell used, but opening from the pop-up item makes Shape2 the current one
  // again.
  f->minipalette1Click(nullptr);
  EXPECT_TRUE(f->Panel49->Visible);
  EXPECT_EQ(Unit1::lastshape, f->Shape2);
  f->Panel49->Visible = false;
  EXPECT_EQ(answers.remaining(), 0);
}

// In 24-bit mode a refresh of the shown minipalette takes FC and BC back from the grid cells it
// has framed, whatever colours were set meanwhile.
TEST_F(Minipalette, RefreshTakesTheGridCellsColoursBackIn24BitMode) {
  TForm1* f = drawn_24bit_picture();
  // Entry 77 becomes (81, 88, 95) and entry 200 becomes (104, 111, 118). The assertions below make
  // sure that these differ from each other and from the colours set by hand, so the final checks
  // cannot pass by coincidence.
  for (int i = 0; i < 768; ++i) Unit1::Palette[i] = (i * 7) & 255;
  f->N173->Checked = false;
  f->Panel49->Visible = false;
  f->Shape2MouseDown(f->Shape2, mbRight, TShiftState(), 5, 5);
  ASSERT_TRUE(f->Panel49->Visible);
  f->Image31MouseDown(f->Image31, mbLeft, TShiftState(), 13 * 20 + 4, 4 * 20 + 4);   // FC: entry 77
  f->Image31MouseDown(f->Image31, mbRight, TShiftState(), 8 * 20 + 4, 12 * 20 + 4);  // BC: entry 200
  const TColor fc = core::palette_colour(Unit1::Palette, 77), bc = core::palette_colour(Unit1::Palette, 200);
  ASSERT_EQ(Unit1::FC, fc);
  ASSERT_EQ(Unit1::BC, bc);
  ASSERT_NE(fc, bc);
  ASSERT_NE(fc, RGB(1, 2, 3));
  ASSERT_NE(bc, RGB(4, 5, 6));
  Unit1::FC = RGB(1, 2, 3);
  Unit1::BC = RGB(4, 5, 6);
  f->PrepareMP(f->Shape2);
  EXPECT_EQ(Unit1::FC, fc);
  EXPECT_EQ(Unit1::BC, bc);
  EXPECT_EQ(f->Shape2->Brush->Color, fc);
  EXPECT_EQ(f->Shape3->Brush->Color, bc);
  f->Panel49->Visible = false;
}

// The eyedropper's new FC is framed in the shown minipalette at once.
TEST_F(Minipalette, EyedropperRefreshesTheShownMinipalette) {
  TForm1* f = drawn_24bit_picture();
  f->convert_picture_mode();
  const auto frame_at = [&](int n) { return f->Image31->Picture->Bitmap->pixel_color(n % 16 * 20 + 1, n / 16 * 20 + 10); };
  Unit1::FC = 3, Unit1::BC = 200;
  f->PrepareMP(f->Shape2);
  f->Panel49->Visible = true;
  ASSERT_EQ(frame_at(3), clRed);
  // The position (0.5, 0.5) lies inside the pixel at (0, 0), the one read on the next line. Its
  // index must differ from 3, or the frame would have nowhere to move.
  Unit1::cx = 0.5L, Unit1::cy = 0.5L;
  const int under = f->GetPica(0, 0);
  ASSERT_NE(under, 3);
  f->N20Click(f->N20);
  EXPECT_EQ(Unit1::FC, under);
  EXPECT_EQ(frame_at(under), clRed);
  // The old frame has to disappear too, so the grid must be redrawn and not just given a second
  // frame.
  EXPECT_NE(frame_at(3), clRed);
  f->Panel49->Visible = false;
}
