// The positioning mode of the text tool window: anchors, keys, toggles, random jump, the view
// and the result, driven through the window's own handlers and its modal loop.
#include <gtest/gtest.h>

#include <memory>

#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/form13.h"
#include "ui/lg_helpers.h"

namespace {

// Gives the window's shared state back after each test.
struct Unit11Guard {
  bool edit = Unit11::EditMode;
  int mode = Unit11::pastemode, ha = Unit11::horisanchor, va = Unit11::vertanchor, st = Unit11::st;
  TBitmap* r = Unit11::r;
  TColor rfc = Unit11::RFC, cl = Unit11::cltrans;
  ~Unit11Guard() {
    Unit11::EditMode = edit;
    Unit11::pastemode = mode;
    Unit11::horisanchor = ha;
    Unit11::vertanchor = va;
    Unit11::st = st;
    Unit11::r = r;
    Unit11::RFC = rfc;
    Unit11::cltrans = cl;
    platform::clear_held_keys();
  }
};

std::unique_ptr<TBitmap> solid(int w, int h, TColor c) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y) std::fill(b->row32(y), b->row32(y) + w, platform::pixel_of(c));
  return b;
}

class PasteWindow : public testing::Test {
protected:
  void SetUp() override {
    Unit11::EditMode = false;
    Unit11::pastemode = 1;
    Unit11::r = block.get();
    form.prepare_positioning(picture.get(), 20, 15);
    form.Panel29->Color = Lg::flagon;
    form.Panel30->Color = Lg::flagon;
  }
  // Holds the key while the window sees it go down, then lets it go.
  void press(WORD vk, TShiftState shift = {}) {
    platform::set_key_held_for_test(vk, true);
    WORD k = vk;
    form.FormKeyDown(&form, k, shift);
    platform::set_key_held_for_test(vk, false);
    k = vk;
    form.FormKeyUp(&form, k, shift);
  }
  void hold_down(WORD vk) {
    platform::set_key_held_for_test(vk, true);
    WORD k = vk;
    form.FormKeyDown(&form, k, {});
  }
  int x() const { return form.ScrollBarH->Position; }
  int y() const { return form.ScrollBarV->Position; }

  Unit11Guard guard;
  std::unique_ptr<TBitmap> picture = solid(40, 30, RGB(0, 0, 255));
  std::unique_ptr<TBitmap> block = solid(10, 10, RGB(0, 200, 0));
  TForm11 form{nullptr};
};

}  // namespace

TEST_F(PasteWindow, AnchorKeysAndEnterGiveThePlace) {
  struct Row { WORD key; int picx, picy; };
  const Row rows[] = {{'Q', 11, 6}, {'S', 15, 10}, {'C', 20, 15}, {'E', 20, 6}, {'Z', 11, 15}};
  for (const Row& r : rows) {
    SCOPED_TRACE(char(r.key));
    platform::queue_modal_answer({0, [&] {
      press(r.key);
      press(VK_RETURN);
    }});
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(Unit11::picx, r.picx);
    EXPECT_EQ(Unit11::picy, r.picy);
  }
  // The chosen anchor's button is marked, the others are not.
  EXPECT_EQ(TColor(form.Panel26->Color), RGB(255, 160, 120));
  EXPECT_EQ(TColor(form.Panel20->Color), Lg::formback);
}

TEST_F(PasteWindow, DialogKeysActOnlyWhenTheyWentDownHere) {
  WORD k = VK_RETURN;
  form.FormKeyUp(&form, k, {});   // a release without its press: the window stays
  EXPECT_EQ(int(form.ModalResult), mrNone);
  press(VK_ESCAPE);
  EXPECT_EQ(int(form.ModalResult), mrCancel);
}

TEST_F(PasteWindow, ArrowsAccelerateAndWrapWithLoop) {
  form.ScrollBarH->Position = 0;
  hold_down(VK_LEFT);   // steps 1, 2, 3 while the key repeats
  hold_down(VK_LEFT);
  hold_down(VK_LEFT);
  EXPECT_EQ(x(), 34);   // 0 - 1 wraps to 39, then 37, then 34
  EXPECT_EQ(Unit11::st, 3);
  for (int i = 0; i < 12; ++i) hold_down(VK_LEFT);
  EXPECT_EQ(Unit11::st, 10);
  WORD k = VK_LEFT;
  form.FormKeyUp(&form, k, {});
  EXPECT_EQ(Unit11::st, 0);
  platform::clear_held_keys();
  form.ScrollBarV->Position = 29;
  press(VK_DOWN);
  EXPECT_EQ(y(), 0);
}

TEST_F(PasteWindow, LoopOffExtendsTheRangesAndStopsAtTheEnds) {
  form.Panel29Click(&form);
  EXPECT_EQ(TColor(form.Panel29->Color), Lg::flagoff);
  EXPECT_EQ(int(form.ScrollBarH->Min), -10);
  EXPECT_EQ(int(form.ScrollBarH->Max), 50);
  EXPECT_EQ(int(form.ScrollBarV->Min), -10);
  EXPECT_EQ(int(form.ScrollBarV->Max), 40);
  form.ScrollBarH->Position = -9;
  hold_down(VK_LEFT);
  hold_down(VK_LEFT);
  EXPECT_EQ(x(), -10);
  platform::clear_held_keys();
  form.ScrollBarV->Position = 38;
  press(VK_DOWN);
  press(VK_DOWN);
  EXPECT_EQ(y(), 40);
  // Back on: the picture's range, and positions outside it go to the nearest end.
  form.Panel29Click(&form);
  EXPECT_EQ(int(form.ScrollBarH->Min), 0);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(y(), 29);
  // Without a bitmap, switching off keeps the ranges.
  Unit11::r = nullptr;
  form.Panel29Click(&form);
  EXPECT_EQ(int(form.ScrollBarH->Min), 0);
  EXPECT_EQ(int(form.ScrollBarH->Max), 39);
}

TEST_F(PasteWindow, ShiftKeysFlipTogglesAndJump) {
  press('Z', TShiftState(ssShift));
  EXPECT_FALSE(form.loop_on());
  press('S', TShiftState(ssShift));
  EXPECT_FALSE(form.sliding_on());
  platform::seed_random_for_test(7);
  for (int i = 0; i < 50; ++i) {
    press('R', TShiftState(ssShift));
    ASSERT_GE(x(), -10);
    ASSERT_LT(x(), 50);   // never the maximum
    ASSERT_GE(y(), -10);
    ASSERT_LT(y(), 40);
  }
  // A range of width 0 always gives its minimum.
  form.ScrollBarH->SetParams(5, 5, 5);
  form.Panel31Click(&form);
  EXPECT_EQ(x(), 5);
}

TEST_F(PasteWindow, ViewShowsTheBitmapTheCursorAndTheCoordinates) {
  form.set_anchor(2, 2);
  const TBitmap* view = form.Image1->Picture->Bitmap;
  EXPECT_EQ(view->pixel_color(20, 15), RGB(255, 0, 0));   // the cursor pixel
  EXPECT_EQ(view->pixel_color(25, 20), RGB(0, 200, 0));   // the bitmap, below right of it
  EXPECT_EQ(view->pixel_color(30, 25), RGB(0, 0, 255));   // the picture past it
  EXPECT_EQ(form.buf->Picture->Bitmap->pixel_color(25, 20), RGB(0, 0, 255));
  EXPECT_EQ(form.Label4->Caption.get(), "X:20 Y:15");
  EXPECT_EQ(int(form.Image1->Left), int(form.Panel4->Width) / 2 - 20);   // sliding keeps the cursor centred
  platform::set_key_held_for_test('R', true);
  form.ScrollBarHChange(&form);
  EXPECT_EQ(form.Label4->Caption.get(), "X:19 Y:14");   // distances to the range ends
  platform::set_key_held_for_test('R', false);
  // The loupe magnifies the untouched picture around the cursor, with the cyan-or-red frame.
  EXPECT_EQ(form.Image5->Picture->Bitmap->pixel_color(55, 55), RGB(0, 0, 255));
  EXPECT_EQ(form.Image5->Picture->Bitmap->pixel_color(50, 55), RGB(255, 0, 0));
  // Sliding off: the picture stays where it is while the cursor moves.
  form.Panel30Click(&form);
  const int left = form.Image1->Left;
  form.Image1MouseDown(form.Image1, mbLeft, {}, 3, 4);
  EXPECT_EQ(x(), 3);
  EXPECT_EQ(y(), 4);
  EXPECT_EQ(int(form.Image1->Left), left);
}

TEST_F(PasteWindow, AlignCallerEndsWithLoopOffAndSlidingOn) {
  // The alignment caller: positions 0, 0, Loop set on then flipped, Sliding set off then flipped.
  Unit11::pastemode = 2;
  Unit11::cltrans = 0;
  Unit11::horisanchor = 0;
  form.prepare_positioning(picture.get(), 0, 0);
  form.Panel29->Color = Lg::flagon;
  form.Panel29Click(&form);
  form.Panel30->Color = Lg::flagoff;
  form.Panel30Click(&form);
  EXPECT_FALSE(form.loop_on());
  EXPECT_TRUE(form.sliding_on());
  EXPECT_EQ(int(form.ScrollBarH->Min), -10);
  platform::queue_modal_answer({0, [&] {
    form.ScrollBarH->Position = -4;
    form.Panel2Click(form.Panel2);
  }});
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(Unit11::picx, -4 - 9);   // anchor column 0: the block's last column on the cursor
}

TEST_F(PasteWindow, TypedPositionsAreClampedIntoTheRanges) {
  TForm1* saved1 = Form1;
  TForm13* saved13 = Form13;
  TForm1 main_window(nullptr);
  TForm13 numbers(nullptr);
  Form1 = &main_window;
  Form13 = &numbers;
  struct Row { int x, y, want_x, want_y; };
  const Row rows[] = {{7, 8, 7, 8}, {-5, 100, 0, 29}, {39, 0, 39, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
    platform::queue_modal_answer({0, [&] {
      numbers.SpinEdit1->Value = r.x;
      numbers.SpinEdit2->Value = r.y;
      numbers.ModalResult = mrOk;
    }});
    form.goto1Click(&form);
    EXPECT_EQ(x(), r.want_x);
    EXPECT_EQ(y(), r.want_y);
  }
  platform::queue_modal_result(mrCancel);   // cancelled: the cursor stays
  form.goto1Click(&form);
  EXPECT_EQ(x(), 39);
  Form1 = saved1;
  Form13 = saved13;
}
