// The colour-matching method question: the list menu's rows check the menu items.
#include <gtest/gtest.h>

#include "canvas/colour_match.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/main_form.h"
#include "ui/form9.h"
#include "ui/unit9.h"

namespace {

TForm1* with_list_window() {
  TForm1* f = support::main_form();
  if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
  platform::clear_modal_answers();
  return f;
}

// The next list menu shows `row` under the cursor and is confirmed (or cancelled).
void answer_row(int row, int result = mrOk) {
  platform::ModalAnswer a;
  a.result = result;
  a.action = [row] {
    Unit9::L.si = 0;
    Unit9::L.sp = row;
  };
  platform::queue_modal_answer(a);
}

}  // namespace

TEST(MethodChoice, RowsCheckTheirItems) {
  TForm1* f = with_list_window();
  struct Row { int row; int code; };
  const Row rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 9}, {11, 11}, {1, 1}};
  for (const Row& r : rows) {
    answer_row(r.row);
    ASSERT_TRUE(f->CallAdaptInterp()) << r.row;
    EXPECT_EQ(f->checked_match_code(), r.code);
    EXPECT_EQ(Unit9::numer, 2);
    EXPECT_EQ(Unit1::lastadaptsp, r.row);
  }
  EXPECT_EQ(platform::queued_modal_answers(), 0);
}

TEST(MethodChoice, CancelChangesNothing) {
  TForm1* f = with_list_window();
  answer_row(10);
  ASSERT_TRUE(f->CallAdaptInterp());
  answer_row(3, mrCancel);
  EXPECT_FALSE(f->CallAdaptInterp());
  EXPECT_EQ(f->checked_match_code(), canvas::kCurrent4Abs);
  f->UNI1Click(nullptr);
}

TEST(MethodChoice, SkipFlagsAskTheShortMenuOrNothing) {
  TForm1* f = with_list_window();
  f->UNI1Click(nullptr);
  f->UNI21Click(nullptr);
  Unit1::SkipAdapt = 2;
  EXPECT_TRUE(f->CallAdaptInterp());   // no window: nothing was queued
  EXPECT_EQ(Unit1::SkipAdapt, 0);
  EXPECT_EQ(f->checked_match_code(), canvas::kUniSuper);

  Unit1::SkipAdapt = 1;
  answer_row(0);
  EXPECT_TRUE(f->CallAdaptInterp());
  EXPECT_EQ(Unit9::numer, 3);
  EXPECT_EQ(Unit1::SkipAdapt, 0);
  EXPECT_EQ(f->checked_match_code(), canvas::kUniSimple);
  EXPECT_EQ(Unit1::lastadapt2sp, 0);

  answer_row(1, mrCancel);
  EXPECT_FALSE(f->CallAdaptInterp2());
  EXPECT_EQ(f->checked_match_code(), canvas::kUniSimple);
}
