// The colour-matching method question: the list menu's rows check the menu items.
#include <gtest/gtest.h>

#include "canvas/palette/colour_match_kernel.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/list_answers.h"
#include "support/main_form.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/form9.h"
#include "ui/unit9.h"

namespace {

// The list window is created once and then reused. Clearing the queue keeps an answer left by an
// earlier test from being taken by this one's first window.
TForm1* with_list_window() {
  TForm1* f = Unit1::Form1;
  if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
  platform::clear_modal_answers();
  return f;
}

// The next list menu shows `row` under the cursor and is confirmed (or cancelled).
void answer_row(int row, int result = mrOk) { support::answer_list_row(row, result); }

}  // namespace

// The alias below gives the mode tests their own suite name on this same fixture class.
class MethodChoice : public support::MainWindowFixture {};
using ModeQuestions = MethodChoice;

TEST_F(MethodChoice, RowsCheckTheirItems) {
  TForm1* f = with_list_window();
  struct Row { int row; int code; };
  // The last row goes back from 11 to 1, so an earlier choice must be able to take the check mark
  // again.
  const Row rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 9}, {11, 11}, {1, 1}};
  for (const Row& r : rows) {
    answer_row(r.row);
    ASSERT_TRUE(f->CallAdaptInterp()) << r.row;
    EXPECT_EQ(f->checked_match_code(), r.code);
    // 2 is the full method list; the short one reports 3.
    EXPECT_EQ(Unit9::numer, 2);
    EXPECT_EQ(Unit1::lastadaptsp, r.row);
  }
  // Each call took exactly one answer, so no second window was opened.
  EXPECT_EQ(platform::queued_modal_answers(), 0);
}

TEST_F(MethodChoice, CancelChangesNothing) {
  TForm1* f = with_list_window();
  // A confirmed choice comes first, so that the cancelled row 3 has a known method to leave in
  // place.
  answer_row(10);
  ASSERT_TRUE(f->CallAdaptInterp());
  answer_row(3, mrCancel);
  EXPECT_FALSE(f->CallAdaptInterp());
  EXPECT_EQ(f->checked_match_code(), canvas::kCurrent4Abs);
  f->UNI1Click(nullptr);
}

TEST_F(MethodChoice, SkipFlagsAskTheShortMenuOrNothing) {
  TForm1* f = with_list_window();
  f->UNI1Click(nullptr);
  // UNI21 is checked last, and kUniSuper below proves that the skipped question kept it.
  f->UNI21Click(nullptr);
  Unit1::SkipAdapt = 2;
  EXPECT_TRUE(f->CallAdaptInterp());   // no window: nothing was queued
  // The flag serves one call and is then reset, so the next call asks again.
  EXPECT_EQ(Unit1::SkipAdapt, 0);
  EXPECT_EQ(f->checked_match_code(), canvas::kUniSuper);

  Unit1::SkipAdapt = 1;
  // Row 0 differs from the method now checked, so the change shows.
  answer_row(0);
  EXPECT_TRUE(f->CallAdaptInterp());
  EXPECT_EQ(Unit9::numer, 3);
  EXPECT_EQ(Unit1::SkipAdapt, 0);
  EXPECT_EQ(f->checked_match_code(), canvas::kUniSimple);
  // The short menu remembers its row in a variable of its own, apart from lastadaptsp.
  EXPECT_EQ(Unit1::lastadapt2sp, 0);

  answer_row(1, mrCancel);
  EXPECT_FALSE(f->CallAdaptInterp2());
  EXPECT_EQ(f->checked_match_code(), canvas::kUniSimple);
}

namespace {
TForm1* with_dialogs() {
  TForm1* f = with_list_window();
  if (!Unit12::Form12) Application->CreateForm(Unit12::Form12);
  return f;
}
}  // namespace

TEST_F(ModeQuestions, ConvertOnlyAfterYesAndAChosenMethod) {
  TForm1* f = with_dialogs();
  // Starts from a new 24-bit picture, so OldMode is false until a conversion really happens.
  f->N2Click(f->Image4);
  platform::queue_modal_result(mrCancel);   // "no"
  f->Image6MouseUp(f->Image6, mbRight, TShiftState(), 0, 0);
  EXPECT_FALSE(Unit1::OldMode);
  // Answers are taken in the order queued: the yes goes to the question, the cancel to the method
  // menu. The yes alone must not switch the mode.
  platform::queue_modal_result(mrOk);       // "yes", then the method menu is cancelled
  answer_row(0, mrCancel);
  f->N24bpp8bpp2Click(nullptr);
  EXPECT_FALSE(Unit1::OldMode);
  platform::queue_modal_result(mrOk);
  // Row 5 of the full list is kCurrentNearest, checked below.
  answer_row(5);
  f->Label60MouseUp(f->Label60, mbRight, TShiftState(), 0, 0);
  EXPECT_TRUE(Unit1::OldMode);
  EXPECT_EQ(f->checked_match_code(), canvas::kCurrentNearest);
  EXPECT_EQ(platform::queued_modal_answers(), 0);

  f->N2562Click(nullptr);
  // The queue is empty here, so a question would find no answer. Only the palette size changes, to
  // unipalcc 5 with item N811, and the mode stays 8-bit.
  f->Image6MouseUp(f->Image6, mbMiddle, TShiftState(), 0, 0);   // no question: the size steps down
  EXPECT_EQ(Unit1::unipalcc, 5);
  EXPECT_TRUE(f->N811->Checked);
  EXPECT_TRUE(Unit1::OldMode);

  // The way back to 24 bits needs one yes and no method, as no colours have to be matched.
  platform::queue_modal_result(mrOk);
  f->N24bpp8bpp1Click(nullptr);   // mode change, clearing
  EXPECT_FALSE(Unit1::OldMode);
  f->N2562Click(nullptr);
  f->UNI1Click(nullptr);
}

TEST_F(ModeQuestions, ExcludingColoursFromAOneColourPictureStopsWithAMessage) {
  TForm1* f = with_dialogs();
  f->N2Click(f->Image4);
  // The only answer is for the message; the picture must stay white.
  platform::queue_modal_result(mrOk);
  f->DecreaseCLR(1, true, false);
  EXPECT_EQ(platform::queued_modal_answers(), 0);
  EXPECT_EQ(Unit1::bm->pixel_color(3, 3), RGB(255, 255, 255));

  // Three colours; the two nearest merge, the one farther from the (nearly white) mean giving
  // way: black, though ten times as common, becomes the dark blue.
  for (int x = 0; x < 10; ++x) f->SetPica(x, 0, RGB(0, 0, 0));
  // This differs from black by 8 in blue alone, while white is at least 247 away in every channel,
  // so the dark pair is the nearest.
  f->SetPica(20, 0, RGB(0, 0, 8));
  // One colour is to go, leaving two of the three.
  f->DecreaseCLR(1, false, false);
  EXPECT_EQ(f->GetPica(20, 0), RGB(0, 0, 8));
  EXPECT_EQ(f->GetPica(0, 0), RGB(0, 0, 8));
  EXPECT_EQ(f->GetPica(30, 30), RGB(255, 255, 255));
  EXPECT_EQ(AnsiString(Unit1::addst), "");
}
