// The main window's colour functions in both modes.
#include <gtest/gtest.h>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "support/main_form.h"

class PaletteColours : public support::MainWindowFixture {};

TEST_F(PaletteColours, TwentyFourBitModeTakesColoursAsTheyAre) {
  TForm1* f = Unit1::Form1;
  Unit1::OldMode = false;
  EXPECT_EQ(f->GetUniCol(0x112, 0x34, 0x56), 0x00563412);   // low bytes
  EXPECT_EQ(f->GetUniCol24(0x00563412), 0x00563412);
  EXPECT_EQ(f->GetPalCol(0x00ABCDEF), 0x00ABCDEF);
  Unit1::unipalcc = 1;
  EXPECT_TRUE(f->IsUniPal());
}

TEST_F(PaletteColours, EightBitModeSnapsOntoTheUniPalette) {
  TForm1* f = Unit1::Form1;
  Unit1::OldMode = true;
  Unit1::unipalcc = 0;
  f->UNI11->Checked = true;
  f->UNI21->Checked = false;
  EXPECT_EQ(f->GetUniCol(100, 100, 100), 109);
  EXPECT_EQ(f->GetUniCol24(0x00FFFFFF), 255);
  f->UNI11->Checked = false;
  f->UNI21->Checked = true;
  // Values on a level never move, whatever the draws: green 3 bits at 109 is level 3, blue 2 bits
  // at 170 is level 2.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(f->GetUniCol(0, 109, 170), 3 * 4 + 2);

  f->FillPal256();
  EXPECT_TRUE(f->IsUniPal());
  EXPECT_EQ(Unit3::Palette[3 * 109 + 2], 85);
  EXPECT_EQ(f->GetPalCol(109), RGB(109, 109, 85));
  EXPECT_EQ(f->GetUniPalCol(255), 0x00FFFFFF);
  EXPECT_EQ(f->LastUNIcol(), 255);
  f->ShowUniCC();
  EXPECT_EQ(f->Label60->Caption.get(), "256");

  Unit1::unipalcc = 1;   // the size changed, the palette did not
  EXPECT_FALSE(f->IsUniPal());
  EXPECT_EQ(f->LastUNIcol(), 127);
  f->ShowUniCC();
  EXPECT_EQ(f->Label60->Caption.get(), "128");
}
