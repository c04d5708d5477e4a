// The selection and the internal clipboard: cut, copy and paste in both modes, the system
// clipboard, refusals, mirror and invert.
#include <gtest/gtest.h>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/form12.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "platform/edits.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "canvas/selection_fixture.h"

namespace {

using SelectionTest = SelectionFixture;

// Runs once per mode, GetParam() being true for 8-bit. There the block's first pixel is value(2,
// 1) = (2 + 8) % 200 + 2 = 12.
TEST_P(SelectionTest, CopyTakesTheSelectionAndPasteDrawsItAnywhere) {
  select(2, 1, 3, 2);
  f->N44Click(nullptr);
  ASSERT_TRUE(Unit1::wascb);
  ASSERT_EQ(Unit1::cbm->Width, 3);
  ASSERT_EQ(Unit1::cbm->Height, 2);
  if (GetParam()) { ASSERT_EQ(Unit1::cbm256->Width, 3); }
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f->GetCB(i, j), value(2 + i, 1 + j));
  AnsiString copied;
  Lg::GR(69, copied);
  EXPECT_EQ(f->Label23->Caption, copied);

  // Paste starts at the cursor pixel; the block is not clipped to the selection, and the part
  // that runs off the picture is left out.
  select(0, 0, 1, 1);
  // Both coordinates lie in the middle of a pixel, so the paste window has to start at the whole
  // pixel (9, 3).
  Unit1::cx = 9.5L, Unit1::cy = 3.5L;
  int start_x = -1, start_y = -1, mode = -1, block_w = -1;
  // The answer is queued first because it runs while the paste window is up, inside N45Click. It
  // reads the window's state there, as Unit11::r is null again once the command returns.
  platform::queue_modal_answer({mrOk, [&] {
                                  start_x = Form11->ScrollBarH->Position;
                                  start_y = Form11->ScrollBarV->Position;
                                  mode = Unit11::pastemode;
                                  block_w = Unit11::r ? Unit11::r->Width : 0;
                                  Unit11::picx = 14, Unit11::picy = 5;
                                },
                                "", 0});
  f->N45Click(nullptr);
  EXPECT_EQ(start_x, 9);
  EXPECT_EQ(start_y, 3);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(block_w, 3);
  EXPECT_EQ(Unit11::r, nullptr);   // freed after use
  // The picture is 16 wide, so of the block's columns 14, 15 and 16 just the first two are there
  // to check.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) expect_pixel(14 + i, 5 + j, value(2 + i, 1 + j));
  expect_pixel(13, 5, value(13, 5));
  expect_pixel(14, 4, value(14, 4));

  f->DoUndo();   // paste took an undo point
  expect_pixel(14, 5, value(14, 5));

  // The clipboard still holds the block, so a paste that ignored the cancel would put value(2, 1)
  // at (0, 0).
  answer_paste(0, 0, mrCancel);
  f->N45Click(nullptr);
  expect_pixel(0, 0, value(0, 0));
}

TEST_P(SelectionTest, CutCopiesThenClearsToTheBackgroundAndUndoes) {
  select(4, 2, 2, 3);
  f->N43Click(nullptr);
  ASSERT_EQ(Unit1::cbm->Width, 2);
  EXPECT_EQ(f->GetCB(1, 2), value(5, 4));
  // value() gives at least 2 in 8-bit mode and 0x010203 in 24-bit mode, so an untouched pixel
  // can't pass for background 0 or foreground 1.
  for (int y = 2; y < 5; ++y)
    for (int x = 4; x < 6; ++x) expect_pixel(x, y, 0);
  expect_pixel(6, 2, value(6, 2));
  expect_pixel(4, 5, value(4, 5));
  AnsiString cutted;
  Lg::GR(72, cutted);
  EXPECT_EQ(f->Label23->Caption, cutted);

  f->DoUndo();   // the cut took an undo point
  expect_pixel(5, 4, value(5, 4));

  // Undo gives back the picture but not the earlier clipboard, so the cut block can still be
  // pasted.
  answer_paste(0, 0);
  f->N45Click(nullptr);
  expect_pixel(0, 0, value(4, 2));
  expect_pixel(1, 2, value(5, 4));
  expect_pixel(2, 0, value(2, 0));
}

TEST_P(SelectionTest, FillAndMirrorKeepBothPlanes) {
  select(1, 1, 5, 2);
  f->FillSelection();
  expect_pixel(5, 2, 1);
  expect_pixel(6, 2, value(6, 2));

  // Left2Right over 5 columns: the middle column stays; Up2Down over 2 rows swaps them. The
  // row below the selection stays as it was.
  const auto row_below_kept = [&] {
    for (int x = 0; x < 6; ++x) expect_pixel(x, 5, value(x, 5));
  };
  // Rows 3 and 4 lie below the filled rows 1 and 2, so they still hold value() when the mirror
  // starts.
  select(0, 3, 5, 2);
  choose(0);
  f->Mirror();
  for (int y = 3; y < 5; ++y)
    for (int x = 0; x < 5; ++x) expect_pixel(x, y, value(4 - x, y));
  expect_pixel(5, 3, value(5, 3));
  row_below_kept();
  choose(1);
  f->Mirror();
  // The second mirror works on the result of the first: (0, 3) takes what stood at (0, 4), which
  // was already value(4, 4).
  expect_pixel(0, 3, value(4, 4));
  expect_pixel(0, 4, value(4, 3));
  row_below_kept();
  choose(-1);   // cancelled: nothing changes
  f->Mirror();
  expect_pixel(0, 3, value(4, 4));
  // This undo takes back the up-down mirror. Had the cancelled one taken an undo point, (0, 3)
  // would still show value(4, 4).
  f->DoUndo();
  expect_pixel(0, 3, value(4, 3));

  select(0, 0, 2, 1);
  f->ClearSelection();
  expect_pixel(1, 0, 0);
  expect_pixel(2, 0, value(2, 0));
}

// Not parameterised: each test built on this picks its mode itself.
class SelectionInvert : public support::MainWindowFixture {};
using SystemClipboard = SelectionInvert;

TEST_F(SelectionInvert, TrueColourComponentsAreInverted) {
  TForm1* f = Unit1::Form1;
  f->N2Click(f->Image4);
  f->SetPica(3, 3, RGB(10, 20, 30));
  f->InvertSelection(3, 3, 1, 1);
  // Each component becomes 255 minus itself: 10, 20, 30 give 245, 235, 225.
  EXPECT_EQ(f->GetPica(3, 3), RGB(245, 235, 225));
  EXPECT_EQ(f->GetPica(4, 3), f->GetPalCol(Unit1::BC));
}

TEST_P(SelectionTest, PickerRunsTheCommandAndRemembersIt) {
  select(1, 1, 2, 2);
  pick_command(6);   // fill, with an undo point
  f->Image3Click(nullptr);
  expect_pixel(2, 2, 1);
  expect_pixel(3, 2, value(3, 2));
  EXPECT_EQ(Unit1::lastsel, 6);
  f->DoUndo();
  expect_pixel(2, 2, value(2, 2));

  pick_command(11);   // duplicate: copy, then place the copy
  answer_paste(10, 4);
  f->Image3Click(nullptr);
  // The copy's top-left is at (10, 4), so its pixel (1, 1) lands here and carries value(2, 2).
  expect_pixel(11, 5, value(2, 2));
  expect_pixel(2, 2, value(2, 2));

  pick_command(1);   // deselect
  f->Image3Click(nullptr);
  EXPECT_EQ(Unit1::SelW, 16);
  EXPECT_EQ(Unit1::SelH, 8);
  EXPECT_EQ(Unit1::lastsel, 1);

  platform::queue_modal_result(mrCancel);
  f->Image3Click(nullptr);
  EXPECT_EQ(Unit1::lastsel, 1);

  f->N74->Checked = true;   // a refused copy is not remembered
  pick_command(3);
  AnsiString text;
  // Answers are used up in the order queued: the picker's first, then the message box's.
  capture_message(text);
  f->Image3Click(nullptr);
  EXPECT_EQ(Unit1::lastsel, 1);
  AnsiString expected;
  Lg::GR(391, expected);
  EXPECT_EQ(text, expected);
  // The selection is the whole picture by now, so a copy that went through would have left a width
  // of 16.
  EXPECT_EQ(Unit1::cbm->Width, 2);   // the duplicate's copy stays
}

TEST_P(SelectionTest, EmptyClipboardAndThreeDRefuseWithTheirStopTexts) {
  AnsiString text, expected;
  capture_message(text);
  f->N45Click(nullptr);
  Lg::ERT(4, expected);
  EXPECT_EQ(text, expected);
  EXPECT_FALSE(Unit1::wascb);

  f->N74->Checked = true;
  for (void (TForm1::*command)(TObject*) : {&TForm1::N43Click, &TForm1::N44Click}) {
    // Emptied each round, so the text of the cut's refusal can't pass for the copy's.
    text = AnsiString();
    capture_message(text);
    (f->*command)(nullptr);
    Lg::GR(391, expected);
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(Unit1::wascb);
    // The whole picture is selected, so a cut that ran in spite of the message would have cleared
    // this pixel to 0.
    expect_pixel(0, 0, value(0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, SelectionTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EightBit" : "TrueColour"; });

TEST_F(SystemClipboard, CopyPutsTheClipboardPictureThere) {
  TForm1* f = Unit1::Form1;
  f->N2Click(f->Image4);
  // The size must be set before the Image9 click, which makes the new picture from it.
  Unit1::nfwi = 4, Unit1::nfhi = 4;
  f->N2Click(f->Image9);
  f->SetPica(2, 3, 0x112233);
  Unit1::SelX = 2, Unit1::SelY = 3, Unit1::SelW = 1, Unit1::SelH = 1;
  // Cleared first, so a bitmap found afterwards can only come from the copy.
  Clipboard()->Clear();
  f->N44Click(nullptr);
  TBitmap got;
  ASSERT_TRUE(Clipboard()->GetBitmap(got));
  EXPECT_EQ(got.Width, 1);
  EXPECT_EQ(got.Height, 1);
  EXPECT_EQ(got.pixel_color(0, 0), TColor(0x112233));
}

}  // namespace
