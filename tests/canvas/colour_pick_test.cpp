// The colour-pick drivers: results, the value they hand back in each mode, and the picker's
// preparation, answered through scripted modal answers.
#include <gtest/gtest.h>

#include "canvas/main_window_fixture.h"
#include "imaging/form8.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {

// Drives the colour picker without a user: each test queues a scripted answer, then calls a driver
// that opens the modal window, and the answer runs inside that call. The tests then compare the
// driver's result with Unit1::TCV, where the picked value is left. The expected results are -1 for
// a cancel or nothing shown, 0 for a confirm without a pick, and 1 for a confirmed pick. An answer
// has to be queued before the driver that uses it is called.
class ColourPickTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Form8 is a global that outlives a single test, so it is created only when none exists yet.
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    make_picture(40, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) Unit1::bm->row32(y)[x] = platform::pixel_of(RGB(x, y, 99));
    // A marker no pixel can equal: blue 99 alone puts every picture colour at 99 * 65536 or more,
    // so an unchanged 12345 shows that nothing was stored.
    Unit1::TCV = 12345;
  }
  support::ModalAnswersGuard answers;

  // Queues an answer that runs steps inside the picker, then ends it with result.
  static void answer(int result, std::function<void(TForm8*)> steps = {}) {
    platform::queue_modal_answer({result, [steps, result] {
                                    // The steps run before ModalResult is set, while the picker is
                                    // still open. They may capture a test's locals by reference,
                                    // because the driver returns only after they have run.
                                    if (steps) steps(Unit8::Form8);
                                    Unit8::Form8->ModalResult = result;
                                  }});
  }
};

}  // namespace

TEST_F(ColourPickTest, CancelAndConfirmWithoutPickLeaveTheValue) {
  answer(mrCancel, [](TForm8* f) { f->Panel3Click(nullptr); });   // cancel even after a pick
  EXPECT_EQ(form()->GetColorFromPicXY(5, 6, 0), -1);
  EXPECT_EQ(Unit1::TCV, 12345);
  answer(mrOk);
  EXPECT_EQ(form()->GetColorFromPicXY(5, 6, 0), 0);
  EXPECT_EQ(Unit1::TCV, 12345);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(ColourPickTest, AnEnterThatIsNeverReleasedDoesNotHangTheDriver) {
  platform::set_key_held_for_test(VK_RETURN, true);   // its release was lost
  answer(mrCancel);
  EXPECT_EQ(form()->GetColorFromPicXY(1, 1, 0), -1);
  EXPECT_EQ(answers.remaining(), 0);
  // The held key is platform state, not part of the fixture's picture, so it is released here to
  // keep it from reaching later tests.
  platform::clear_held_keys();
}

TEST_F(ColourPickTest, ConfirmedColourIsTheOneThePickShows) {
  int start_x = -1, start_y = -1;
  AnsiString title, hex;
  answer(mrOk, [&](TForm8* f) {
    start_x = f->ScrollBarH->Position;
    start_y = f->ScrollBarV->Position;
    title = f->Caption;
    hex = f->Label2->Caption;
    f->Panel3Click(nullptr);
    f->ScrollBarH->Position = 20;   // moving on after the pick: the picked colour still counts
  });
  EXPECT_EQ(form()->GetColorFromPicXY(5, 6, 1), 1);
  EXPECT_EQ(Unit1::TCV, RGB(5, 6, 99));
  EXPECT_EQ(int(Unit8::Form8->ScrollBarH->Position), 5);   // as callers read it after the window
  EXPECT_EQ(start_x, 5);
  EXPECT_EQ(start_y, 6);
  EXPECT_EQ(title, ui::gr_text(76));
  EXPECT_EQ(hex, ui::gr_text(53));

  // At the keyboard cursor, titled as a plain colour choice.
  Unit1::cx = 7.9L;
  Unit1::cy = 3.2L;
  answer(mrOk, [&](TForm8* f) {
    title = f->Caption;
    f->Panel3Click(nullptr);
  });
  EXPECT_EQ(form()->GetColorFromPic(), 1);
  // The cursor (7.9, 3.2) is cut down to pixel (7, 3); rounding would have given column 8.
  EXPECT_EQ(Unit1::TCV, RGB(7, 3, 99));
  EXPECT_EQ(title, ui::gr_text(50));
}

TEST_F(ColourPickTest, EightBitModeGivesThePaletteIndex) {
  Unit1::OldMode = true;
  Unit1::bm256 = Lg::TBC();
  Unit1::bm256->SetSize(40, 30);
  // The red byte carries the index. The largest sum is 39 + 29 = 68, so the modulo never wraps
  // here.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) Unit1::bm256->row32(y)[x] = platform::pixel_of(RGB((x + y) % 256, 0, 0));
  Unit1::Palette.fill(0);
  // First byte of entry 17, a mark to recognise the palette by once it is in the picker's unit.
  Unit1::Palette[3 * 17] = 200;
  bool mode_copied = false, palette_copied = false;
  answer(mrOk, [&](TForm8* f) {
    mode_copied = Unit8::OldMode;
    palette_copied = Unit8::Palette[3 * 17] == 200;
    f->Image1MouseDown(f->Image1, mbLeft, TShiftState(), 30, 25);
  });
  EXPECT_EQ(form()->GetColorFromPicXY(0, 0, 0), 1);
  // Pixel (30, 25) holds index 30 + 25 = 55; the result is that index and not a colour.
  EXPECT_EQ(Unit1::TCV, 55);
  EXPECT_TRUE(mode_copied);
  EXPECT_TRUE(palette_copied);
}

TEST_F(ColourPickTest, ClipboardPickStartsAtTheCornerAndNeedsAClipboard) {
  EXPECT_EQ(form()->GetColorFromCB(), -1);   // no clipboard picture: nothing shown
  EXPECT_EQ(answers.remaining(), 0);
  Unit1::cbm = Lg::TBC();
  Unit1::cbm->SetSize(8, 4);
  fill(Unit1::cbm, clBlue);
  Unit1::wascb = true;
  int max_x = -1, max_y = -1;
  AnsiString title;
  answer(mrOk, [&](TForm8* f) {
    max_x = f->ScrollBarH->Max;
    max_y = f->ScrollBarV->Max;
    title = f->Caption;
    EXPECT_EQ(int(f->ScrollBarH->Position), 0);
    f->Panel3Click(nullptr);
  });
  EXPECT_EQ(form()->GetColorFromCB(), 1);
  EXPECT_EQ(Unit1::TCV, clBlue);
  // Scroll positions count from 0, so the 8 by 4 clipboard picture ends at 7 and 3.
  EXPECT_EQ(max_x, 7);
  EXPECT_EQ(max_y, 3);
  EXPECT_EQ(title, ui::gr_text(76));
}
