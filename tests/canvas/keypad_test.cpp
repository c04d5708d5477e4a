// The on-screen keypad's layout and switch, its scale setting, and the cursor-position commands.
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/form1.h"
#include "main_window_fixture.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "support/program_folder_guard.h"
#include "ui/form13.h"
#include "ui/form33.h"
#include "ui/form9.h"
#include "ui/unit9.h"

namespace {

// Drives the keypad and cursor commands of the main window. Tests queue the answers of the modal
// windows first and then call the menu handler, which uses them up in order.
class Keypad : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The dialogs are global and are created only when an earlier test has not done so already.
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    if (!Unit33::Form33) Application->CreateForm(Unit33::Form33);
    // Scale 0 makes the keypad fit the window height; a test that wants a fixed scale sets it
    // itself.
    Unit1::kforce = 0;
    Unit1::lastkforce = "0";
    form()->GetVKSizes();
  }
  void TearDown() override {
    TForm1* f = form();
    // A lowered Panel35 means the keypad is still shown, so a second click hides it. N166Click
    // then undoes the anchor that the layout test chose with N168Click. Both come before the base
    // class tears the window down.
    if (f->Panel35->BevelOuter == bvLowered) f->Panel35Click(f);
    f->N166Click(f);
    MainWindowTest::TearDown();
  }
  // The list menu answers with row `item`; the number window (when it comes) with x and y.
  static void answer(int item, int x = 0, int y = 0) {
    platform::ModalAnswer row;
    row.result = mrOk;
    row.action = [item] {
      Unit9::L.si = 0;
      Unit9::L.sp = item;
    };
    platform::queue_modal_answer(row);
    // Only row 0 leads to the number window. For other rows a second answer would stay in the
    // queue and reach the next modal window.
    if (item != 0) return;
    platform::ModalAnswer numbers;
    numbers.result = mrOk;
    // The values are captured by copy because the action runs later, when the window shows and
    // this call has returned.
    numbers.action = [x, y] {
      Form13->SpinEdit1->Value = x;
      Form13->SpinEdit2->Value = y;
    };
    platform::queue_modal_answer(numbers);
  }
};

TEST_F(Keypad, SwitchShowsAndHidesItAndNarrowsTheCanvas) {
  TForm1* f = form();
  EXPECT_FALSE(f->Panel27->Visible);
  // The canvas normally reaches to 15 pixels before the right edge; the shown keypad takes its own
  // width and 10 more.
  const int full = f->ClientWidth - f->ScrollBox1->Left - 15;
  f->Panel35Click(f);
  EXPECT_TRUE(f->Shape15->Visible);
  EXPECT_TRUE(f->Panel27->Visible);
  EXPECT_EQ(f->ScrollBox1->Width, full - f->Shape15->Width - 10);
  f->Panel35Click(f);
  EXPECT_FALSE(f->Panel27->Visible);
  EXPECT_EQ(f->ScrollBox1->Width, full);
  Unit1::layoutnum = 1;   // special layouts keep it as it is
  f->Panel35Click(f);
  EXPECT_FALSE(f->Panel27->Visible);
}

TEST_F(Keypad, LayoutFitsTheWindowAndFollowsTheAnchor) {
  TForm1* f = form();
  f->ClientWidth = 1000;
  f->ClientHeight = 400;
  f->SetVKSizes();
  // The layout keeps 240 pixels of the height free, so a client height of 400 leaves 160.
  EXPECT_EQ(f->Shape15->Height, 160);
  EXPECT_EQ(f->Shape15->Left + f->Shape15->Width, 1000 - 22);
  EXPECT_EQ(f->Shape18->Left, f->Shape15->Left + 2);
  for (TPanel* p : {f->Panel15, f->Panel16, f->Panel23, f->Panel27, f->Panel31, f->Panel34}) {
    EXPECT_GE(p->Left, f->Shape15->Left);
    EXPECT_LE(p->Left + p->Width, f->Shape15->Left + f->Shape15->Width);
    EXPECT_GE(p->Top, f->Shape15->Top);
    EXPECT_LE(p->Top + p->Height, f->Shape15->Top + f->Shape15->Height);
    EXPECT_EQ(p->Font->Size, 5);   // 10 x 0.43, raised to the least size
  }
  f->ClientHeight = 1200;
  f->SetVKSizes();
  // Taken under the first anchor, before the scale changes. The second anchor is expected lower by
  // all the room left over: 1200 less the 240 kept free and the keypad's height, so a height of
  // 300 would move it down by 660.
  const int top_anchor = f->Shape15->Top;
  Unit1::kforce = 1;
  f->N168Click(f);
  EXPECT_EQ(f->Shape15->Height, Unit1::vkh[0]);
  EXPECT_EQ(f->Shape15->Top, top_anchor + (1200 - 240 - Unit1::vkh[0]));
  EXPECT_TRUE(f->N168->Checked);
  EXPECT_FALSE(f->N166->Checked);
}

TEST_F(Keypad, ScaleFromTheTextInput) {
  TForm1* f = form();
  struct Row { const char* typed; double kforce; };
  // The rows build on each other. A comma counts as the decimal point, "abc" leaves the 2.5 of the
  // row before, and a negative number becomes 0.
  const Row rows[] = {{"2,5", 2.5}, {"abc", 2.5}, {"-1", 0}, {"0.75", 0.75}};
  support::ModalAnswersGuard guard;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    platform::ModalAnswer a;
    a.result = mrOk;
    const AnsiString typed = AnsiString(r.typed);
    a.action = [typed] { Form33->RichEdit1->Text = typed; };
    platform::queue_modal_answer(a);
    f->N163Click(f);
    EXPECT_DOUBLE_EQ(Unit1::kforce, r.kforce);
  }
  EXPECT_EQ(Unit1::lastkforce, "0.75");
}

TEST_F(Keypad, TypedCursorPositionIsClampedToThePicture) {
  TForm1* f = form();
  support::ModalAnswersGuard guard;
  struct Row { int x, y; long double cx, cy; };
  // The picture is 640 x 480. 5000 is held to the last column, 639, and -3 to column 0; the cursor
  // then sits at the pixel's centre, half a pixel further. Halves are exact in binary, so plain
  // equality works.
  const Row rows[] = {{5000, 5000, 639.5L, 479.5L}, {-3, 7, 0.5L, 7.5L}};
  for (const Row& r : rows) {
    answer(0, r.x, r.y);
    f->N25Click(f);
    EXPECT_EQ(Unit1::cx, r.cx);
    EXPECT_EQ(Unit1::cy, r.cy);
  }
  EXPECT_EQ(Unit13::curpos, 0);
  answer(0, 3, 4);   // the canvas pop-up's "Location" asks the same
  f->PopupMenu4->Items->Items[0]->Click();
  EXPECT_EQ(Unit1::cx, 3.5L);
  EXPECT_EQ(Unit1::cy, 4.5L);
  // Nothing left in the queue shows that the pop-up command went through both windows as well.
  EXPECT_EQ(guard.remaining(), 0);
}

TEST_F(Keypad, EdgesCornersAndCentresOfPictureAndSelection) {
  TForm1* f = form();
  Unit1::SelX = 10;
  Unit1::SelY = 20;
  // With left 10 and width 101 the right edge is pixel 110 and the centre is 10 + 101 / 2 = 60,
  // rounded down. With top 20 and height 50 the bottom is 69 and the centre 45.
  Unit1::SelW = 101;
  Unit1::SelH = 50;
  support::ModalAnswersGuard guard;
  struct Row { int item; long double cx, cy; };
  // The order matters: the 240.5 expected with item 12 is the y left by the row before, while x
  // moves to the selection's left edge.
  const Row rows[] = {
      {7, 0.5L, 0.5L},      {2, 320.5L, 0.5L},    {6, 320.5L, 479.5L},  {10, 639.5L, 479.5L},
      {11, 320.5L, 240.5L}, {12, 10.5L, 240.5L},  {15, 10.5L, 20.5L},   {22, 60.5L, 45.5L},
      {21, 110.5L, 69.5L},  {19, 110.5L, 20.5L},  {16, 110.5L, 45.5L},  {9, 0.5L, 479.5L},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    answer(r.item);
    f->N25Click(f);
    EXPECT_EQ(Unit1::cx, r.cx);
    EXPECT_EQ(Unit1::cy, r.cy);
  }
  EXPECT_EQ(Unit1::lastgosp, 9);
  // Cancel changes nothing.
  platform::queue_modal_result(mrCancel);
  f->N25Click(f);
  EXPECT_EQ(Unit1::cx, 0.5L);
  EXPECT_EQ(Unit1::cy, 479.5L);
}

TEST_F(Keypad, RandomCursorPositionLiesOnAPixelCentre) {
  TForm1* f = form();
  // Such a small picture makes 20 draws likely to reach its outer columns and rows, where a range
  // error would show.
  make_picture(3, 2);
  for (int i = 0; i < 20; ++i) {
    f->Cke1Click(f);
    EXPECT_GE(Unit1::cx, 0.5L);
    EXPECT_LE(Unit1::cx, 2.5L);
    EXPECT_LE(Unit1::cy, 1.5L);
    EXPECT_EQ(Unit1::cx - std::floor(Unit1::cx), 0.5L);
    EXPECT_EQ(Unit1::cy - std::floor(Unit1::cy), 0.5L);
  }
}

}  // namespace
