// Picture model: pixel access in both modes, its caches, the clipboard planes and the swap undo.
#include <gtest/gtest.h>

#include <utility>

#include "canvas/form1.h"
#include "platform/image.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "support/main_form.h"
#include "ui/lg_helpers.h"

namespace {

const std::uint8_t* raw_pixel(TBitmap* b, int x, int y) {
  return static_cast<const std::uint8_t*>(b->ScanLine[y]) + 4 * x;
}

// A fresh picture of the given mode and size, colours reset, undo point taken.
TForm1* fresh_picture(bool eight_bit, int w = 16, int h = 8) {
  TForm1* f = Unit1::Form1;
  Lg::fo(Unit1::cbm);
  Lg::fo(Unit1::cbm256);
  Unit1::wascb = false;
  f->N2Click(f->Image4);                // 640 x 480, 24-bit
  Unit1::OldMode = eight_bit;
  f->N2Click(f->Image5);                // mode as set
  Unit1::nfwi = w, Unit1::nfhi = h;
  f->N2Click(f->Image9);                // the size wanted, no undo point
  f->InitUndo(w, h);
  f->WriteUndo();
  return f;
}

}  // namespace

class PictureModel : public support::MainWindowFixture {};
using Undo = PictureModel;

TEST_F(PictureModel, SetPicaInEightBitModeWritesBothPlanes) {
  TForm1* f = fresh_picture(true);
  f->SetPica(3, 2, 7);
  const std::uint8_t* idx = raw_pixel(Unit1::bm256, 3, 2);
  EXPECT_EQ(idx[0], 0); EXPECT_EQ(idx[1], 0); EXPECT_EQ(idx[2], 7); EXPECT_EQ(idx[3], 0);
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 3, 2), f->GetUniPalCol(7));
  EXPECT_EQ(f->GetPica(3, 2), 7);
  EXPECT_EQ(f->GetPixelz(Unit1::bm256, 3, 2), 7);
  EXPECT_EQ(f->GetPica(4, 2), Unit1::BC);   // neighbours keep the background index
}

TEST_F(PictureModel, TwentyFourBitValuesAndComponents) {
  TForm1* f = fresh_picture(false);
  f->SetPica(0, 0, 0x00123456);
  EXPECT_EQ(f->GetPica(0, 0), 0x00123456);
  EXPECT_EQ(f->R(0x00123456), 0x56);
  EXPECT_EQ(f->G(0x00123456), 0x34);
  EXPECT_EQ(f->B(0x00123456), 0x12);
  f->SetPixelz(Unit1::bm, 1, 1, 0x7A123456);   // above 24 bits: only the low three bytes
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 1, 1), 0x00123456);
  EXPECT_EQ(raw_pixel(Unit1::bm, 1, 1)[3], 0);
  EXPECT_TRUE(f->IsInBitmap(Unit1::bm, 15, 7));
  EXPECT_FALSE(f->IsInBitmap(Unit1::bm, 16, 0));
  EXPECT_FALSE(f->IsInBitmap(Unit1::bm, 0, -1));
}

TEST_F(PictureModel, OneRowPictureStepsByMinusFourTimesWidth) {
  TForm1* f = fresh_picture(true, 5, 1);
  f->SetPica(4, 0, 9);
  EXPECT_EQ(f->GetPica(4, 0), 9);
  EXPECT_EQ(Unit1::deltbm, -20);
  EXPECT_EQ(Unit1::deltbm256, -20);
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 4, 0), f->GetUniPalCol(9));
}

TEST_F(PictureModel, CachesFollowANewPictureOfAnotherSize) {
  TForm1* f = fresh_picture(false, 8, 8);
  f->SetPica(2, 2, 0x0000FF);
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 2, 2), 0x0000FF);
  Unit1::nfwi = 3, Unit1::nfhi = 4;
  f->N2Click(f->Image9);
  f->SetPica(2, 3, 0x00FF00);   // must land in the new picture
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 2, 3), 0x00FF00);
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 2, 2), 0xFFFFFF);
}

// Undo planes start blank with a new bitmap's settings, whatever they held before: pixels of
// the same size (a plane kept for reuse) or another size, and transparency.
TEST_F(PictureModel, InitUndoGivesBlankPlanesWithNewBitmapSettings) {
  for (const auto& [w, h] : {std::pair{16, 8}, std::pair{24, 5}}) {
    TForm1* f = fresh_picture(true);
    for (TImage* img : {f->Uimg, f->U256}) {
      TBitmap* plane = img->Picture->Bitmap;
      for (int y = 0; y < plane->Height; ++y)
        for (int x = 0; x < plane->Width; ++x) plane->Canvas->Pixels[x][y] = 0x123456;
      plane->Transparent = true;
      plane->TransparentColor = 0x123456;
    }
    f->InitUndo(w, h);
    for (TImage* img : {f->Uimg, f->U256}) {
      const TBitmap* plane = img->Picture->Bitmap;
      ASSERT_EQ(plane->Width, w);
      ASSERT_EQ(plane->Height, h);
      EXPECT_FALSE(plane->Transparent);
      EXPECT_EQ(plane->TransparentMode, tmAuto);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(plane->pixel_color(x, y), 0) << x << "," << y;
    }
  }
}

TEST_F(PictureModel, NextIntStaysBelowTheLimit) {
  for (int i = 0; i < 1000; ++i) {
    const int n = TForm1::NextInt();
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 2147483647);
  }
}

TEST_F(Undo, SecondUndoRedoesAndBlockUndoKeepsTheEarlierPoint) {
  TForm1* f = fresh_picture(true);
  const core::Palette768 before = Unit1::Palette;
  f->WriteUndo();
  f->SetPica(1, 1, 3);
  Unit1::Palette[0] = 99;
  f->DoUndo();
  EXPECT_EQ(f->GetPica(1, 1), Unit1::BC);
  EXPECT_EQ(Unit1::Palette, before);
  f->DoUndo();
  EXPECT_EQ(f->GetPica(1, 1), 3);
  EXPECT_EQ(Unit1::Palette[0], 99);
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 1, 1), f->GetUniPalCol(3));

  f->WriteUndo();               // point: pixel 3
  f->SetPica(1, 1, 4);
  Unit1::blockundo = true;
  f->WriteUndo();               // ignored
  Unit1::blockundo = false;
  f->SetPica(1, 1, 5);
  f->DoUndo();
  EXPECT_EQ(f->GetPica(1, 1), 3);
}

TEST_F(Undo, ClipboardSwappedOnlyWhenBothSidesHoldOne) {
  TForm1* f = fresh_picture(true);
  Unit1::wascb = false;
  f->WriteUndo();               // point without a clipboard
  f->CreateCB(2, 2);
  f->SetCB(1, 1, 6);
  f->DoUndo();                  // the clipboard in use stays
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(Unit1::cbm->Width, 2);
  EXPECT_EQ(f->GetCB(1, 1), 6);

  f->WriteUndo();               // point with this clipboard
  f->CreateCB(3, 1);
  f->SetCB(2, 0, 8);
  f->DoUndo();
  EXPECT_EQ(Unit1::cbm->Width, 2);
  EXPECT_EQ(Unit1::cbm256->Width, 2);
  EXPECT_EQ(f->GetCB(1, 1), 6);
  f->DoUndo();
  EXPECT_EQ(Unit1::cbm->Width, 3);
  EXPECT_EQ(f->GetCB(2, 0), 8);
  EXPECT_EQ(f->GetPixelz(Unit1::cbm, 2, 0), f->GetUniPalCol(8));
  Unit1::wascb = false;
}
