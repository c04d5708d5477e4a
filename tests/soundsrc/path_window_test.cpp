// The sound-source path editor window: keys, cursor limits, zoom limits, the mouse, the point and
// path parameters menu, .spa files through the dialogs (a damaged one refused), and the map and
// table pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/create_forms.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/whole_pixel_text.h"
#include "ui/lg_helpers.h"
#include "soundsrc/form40.h"
#include "support/dialog_answers.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {
class PathWindow : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    Unit40::set_state(soundpath::PathState());
    Unit40::times.clear();
    Unit40::times_rising.clear();
    Unit40::sellen = 44100;
    Unit40::discrfreq = 44100;
    Unit40::lasttimi = Unit40::lasttimp = Unit40::aesi = Unit40::aesp = 0;
    Form40->ModalResult = mrNone;
    platform::clear_held_keys();
    // The number fields' range as start-up sets it.
    for (TSpinEdit* e : {Form13->SpinEdit1, Form13->SpinEdit2}) {
      e->MinValue = -2147483645;
      e->MaxValue = 2147483645;
    }
  }
  void TearDown() override {
    Form40->Timer1->Enabled = false;
    Lg::preup = Lg::predown = Lg::preleft = Lg::preright = false;
    Unit40::set_state(soundpath::PathState());
    platform::clear_held_keys();
  }
  static void key(WORD k, TShiftState s = TShiftState()) { Form40->FormKeyDown(Form40, k, s); }
  // An arrow pressed and released, with the modifier keys held meanwhile.
  static void tap(WORD k, std::initializer_list<int> held = {}) {
    for (int h : held) platform::set_key_held_for_test(h, true);
    platform::set_key_held_for_test(k, true);
    key(k);
    platform::set_key_held_for_test(k, false);
    WORD up = k;
    Form40->FormKeyUp(Form40, up, TShiftState());
    for (int h : held) platform::set_key_held_for_test(h, false);
    EXPECT_FALSE(Form40->Timer1->Enabled);
  }
  static TShiftState ctrl() {
    TShiftState s;
    s << ssCtrl;
    return s;
  }
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
};
}  // namespace

TEST_F(PathWindow, ArrowsSpaceAndEnterMakeATimedPath) {
  key(VK_SPACE);
  tap(VK_RIGHT);
  tap(VK_UP);
  tap(VK_RIGHT, {VK_SHIFT});   // ten steps
  key(VK_SPACE);
  EXPECT_EQ(Unit40::path, (std::vector<rebro>{{0, 0, 0}, {11, 1, 0}}));
  EXPECT_EQ(Unit40::selected, 1);
  tap(VK_LEFT, {VK_CONTROL});
  EXPECT_EQ(Unit40::selected, 0);
  EXPECT_EQ(Unit40::cx, 0);
  tap(VK_LEFT, {VK_CONTROL});   // wraps to the last
  EXPECT_EQ(Unit40::selected, 1);
  Unit40::path[0].time = 100;
  key(VK_RETURN);
  EXPECT_EQ(int(Form40->ModalResult), mrOk);
  EXPECT_EQ(Unit40::times, (std::vector<std::int64_t>{0, 100}));
  Form40->GetPoint(50);
  EXPECT_DOUBLE_EQ(Unit40::rx, 5.5);
  EXPECT_DOUBLE_EQ(Unit40::ry, 0.5);
  Form40->ModalResult = mrNone;
  key(VK_ESCAPE);
  EXPECT_EQ(int(Form40->ModalResult), mrCancel);
  Form40->ModalResult = mrNone;
  Form40->Panel1->OnMouseDown(Form40->Panel1, mbLeft, TShiftState(), 1, 1);   // New path
  EXPECT_TRUE(Unit40::path.empty());
  key(VK_RETURN);   // an empty path is a Cancel
  EXPECT_EQ(int(Form40->ModalResult), mrCancel);
}

TEST_F(PathWindow, CursorLimitsZoomLimitsAndTheMouse) {
  Unit40::cx = 1999995;
  Unit40::zm2 = 4;
  tap(VK_RIGHT);
  tap(VK_RIGHT);
  EXPECT_EQ(Unit40::cx, 2000000);   // held at the limit
  tap(VK_RIGHT, {'Q'});
  EXPECT_EQ(Unit40::cx, 2000000);
  Unit40::cy = -1999999;
  tap(VK_DOWN);
  EXPECT_EQ(Unit40::cy, -2000000);
  Unit40::zm2 = 1;
  for (int k = 0; k < 10; ++k) key(VK_ADD, ctrl());
  EXPECT_EQ(Unit40::zm1, 64);
  key(189, ctrl());
  EXPECT_EQ(Unit40::zm1, 32);
  for (int k = 0; k < 30; ++k) key(VK_SUBTRACT, ctrl());
  EXPECT_EQ(Unit40::zm1, 1);
  EXPECT_EQ(Unit40::zm2, 16384);
  // A click maps through the zoom and adds a point there.
  const int w2 = Form40->Image1->Width / 2, h2 = Form40->Image1->Height / 2;
  Form40->Image1MouseDown(Form40->Image1, mbLeft, TShiftState(), w2 + 3, h2 - 2);
  ASSERT_EQ(Unit40::path.size(), 1u);
  EXPECT_EQ(Unit40::path[0].x, 3 * 16384);
  EXPECT_EQ(Unit40::path[0].y, 2 * 16384);
}

TEST_F(PathWindow, ParametersMenuTimesEditsAndDeletes) {
  AnsiString seen;
  support::answer_message(&seen);
  key('P', ctrl());
  EXPECT_EQ(seen, ui::gr_text(1017));
  Unit40::path = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  Unit40::sellen = 10;
  Unit40::selected = 0;
  support::answer_row(3);   // by count
  key('P', ctrl());
  EXPECT_EQ(Unit40::path[0].time, 3);
  EXPECT_EQ(Unit40::path[1].time, 3);
  EXPECT_EQ(Unit40::path[2].time, 4);
  support::answer_row(0);   // segment time
  support::answer_row(1);   // in milliseconds
  support::answer_numbers(500);
  key('P', ctrl());
  EXPECT_EQ(Unit40::path[0].time, 22050);
  Unit40::selected = 3;     // the last point has no segment
  support::answer_row(4);
  support::answer_message(&seen);
  key('P', ctrl());
  EXPECT_EQ(seen, ui::gr_text(1013));
  Unit40::selected = 1;
  support::answer_row(4);   // unused time, negative here
  key('P', ctrl());
  EXPECT_EQ(Unit40::path[1].time, 10 - 22050 - 4);
  support::answer_row(1);
  support::answer_numbers(-7, 8);
  key('P', ctrl());
  EXPECT_EQ(Unit40::path[1], (rebro{-7, 8, 10 - 22050 - 4}));
  support::answer_row(5);
  key('P', ctrl());
  EXPECT_EQ(Unit40::path.size(), 3u);
  EXPECT_EQ(Unit40::selected, 1);
  EXPECT_EQ(Unit40::cx, 100);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PathWindow, GoToMovesTheCursorUnlimited) {
  Unit40::cx = 10;
  Unit40::cy = 20;
  Unit40::relatx = Unit40::relaty = 0;
  support::answer_row(1);   // relative
  support::answer_numbers(-5, 3000000);
  key('G', ctrl());
  EXPECT_EQ(Unit40::cx, 5);
  EXPECT_EQ(Unit40::cy, 3000020);   // beyond the arrows' limit
  EXPECT_EQ(Unit40::relatx, -5);
  EXPECT_EQ(Unit40::relaty, 3000000);
  Unit40::cx = 2000000000;   // far moves are held at the dialog's own limits
  Unit40::cy = -2000000000;
  support::answer_row(1);
  support::answer_numbers(2000000000, -2000000000);
  key('G', ctrl());
  EXPECT_EQ(Unit40::cx, 2147483645);
  EXPECT_EQ(Unit40::cy, -2147483645);
  support::answer_row(2);   // the centre
  key('G', ctrl());
  EXPECT_EQ(Unit40::cx, 0);
  EXPECT_EQ(Unit40::cy, 0);
  support::answer_row(0);
  support::answer_numbers(-40, 41);
  key('G', ctrl());
  EXPECT_EQ(Unit40::cx, -40);
  EXPECT_EQ(Unit40::cy, 41);
  support::answer_row(3);   // random, inside the limits
  key('G', ctrl());
  EXPECT_LT(std::abs(Unit40::cx), Unit40::cmax);
  EXPECT_LT(std::abs(Unit40::cy), Unit40::cmax);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PathWindow, SpaFilesSaveOpenAndADamagedOneIsRefused) {
  Unit40::path = {{-5, 7, 22050}, {1000, 0, 3}};
  Unit40::selected = 1;
  Unit40::cx = 12;
  Unit40::zm1 = 8;
  const soundpath::PathState before = Unit40::state();
  support::answer_file(folder.file("route"));
  key('S', ctrl());
  const std::string text = support::read_file(folder.file("route.spa"));
  EXPECT_EQ(text, "8\r\n1\r\n1\r\n12\r\n0\r\n2\r\n-5\r\n7\r\n22050\r\n1000\r\n0\r\n3\r\n");
  key('N', ctrl());
  support::answer_file(folder.file("route.spa"));
  key('O', ctrl());
  EXPECT_EQ(Unit40::state(), before);
  std::ofstream(folder.file("bad.spa"), std::ios::binary) << "0\r\n1\r\n0\r\n0\r\n0\r\n-1\r\n";
  AnsiString seen;
  support::answer_file(folder.file("bad.spa"));
  support::answer_message(&seen);
  key('O', ctrl());
  EXPECT_EQ(seen, "The path file is damaged (line 1). The path is unchanged.");
  EXPECT_EQ(Unit40::state(), before);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PathWindow, AHeldArrowRepeatsAfter499ThenEvery30Ms) {
  platform::set_key_held_for_test(VK_RIGHT, true);
  key(VK_RIGHT);
  EXPECT_EQ(Unit40::cx, 1);   // the first step at once
  EXPECT_TRUE(Form40->Timer1->Enabled);
  EXPECT_EQ(int(Form40->Timer1->Interval), 499);
  key(VK_RIGHT);              // the key's own repeat does not restart it
  EXPECT_EQ(Unit40::cx, 1);
  Form40->Timer1Timer(Form40->Timer1);
  EXPECT_EQ(int(Form40->Timer1->Interval), 30);
  Form40->Timer1Timer(Form40->Timer1);
  EXPECT_EQ(Unit40::cx, 3);
  platform::set_key_held_for_test(VK_LEFT, true);   // both: the steps cancel
  Form40->Timer1Timer(Form40->Timer1);
  EXPECT_EQ(Unit40::cx, 3);
  platform::set_key_held_for_test(VK_RIGHT, false);
  WORD k = VK_RIGHT;
  Form40->FormKeyUp(Form40, k, TShiftState());
  EXPECT_TRUE(Form40->Timer1->Enabled);   // Left is still held
  platform::set_key_held_for_test(VK_LEFT, false);
  k = VK_LEFT;
  Form40->FormKeyUp(Form40, k, TShiftState());
  EXPECT_FALSE(Form40->Timer1->Enabled);
  // The pad works the same and stops on mouse-up.
  Form40->PadMouseDown(Form40->Panel13, mbLeft, TShiftState(), 1, 1);
  EXPECT_EQ(Unit40::cy, 1);
  Form40->PadMouseUp(Form40->Panel13, mbLeft, TShiftState(), 1, 1);
  EXPECT_FALSE(Form40->Timer1->Enabled);
  EXPECT_FALSE(Lg::preup);
}

TEST_F(PathWindow, MapShowsPathCursorAndListener) {
  Unit40::path = {{0, 0, 22050}, {100, 0, 0}};
  Unit40::selected = 0;
  Unit40::cx = -150;
  Unit40::cy = 0;
  Form40->repaint_all();
  TBitmap* map = Form40->Image1->Picture->Bitmap;
  ASSERT_NE(map, nullptr);
  const int w2 = map->Width / 2, h2 = map->Height / 2;
  auto at = [&](int x, int y) { return map->Canvas->Pixels[x][y]; };
  EXPECT_EQ(at(3, 3), RGB(200, 200, 240));
  EXPECT_EQ(at(w2, h2), RGB(100, 0, 0));          // the selected point's marker
  EXPECT_EQ(at(w2 + 100, h2), RGB(0, 0, 64));     // the other one's
  EXPECT_EQ(at(w2 - 150, h2 - 9), clRed);         // the cursor's cross
}

// At 1:1 the grid labels read: each letter of "100" stands apart from the next, one column or
// more without ink between them, in both languages.
TEST_F(PathWindow, GridLabelLettersStandApartAtOneToOne) {
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang == 0 ? "Russian" : "English");
    Lg::CurLang = Lg2::CurLang = lang;
    Unit40::zm1 = Unit40::zm2 = 1;
    Form40->RepaintMap();
    TBitmap* map = Form40->Image1->Picture->Bitmap;
    ASSERT_NE(map, nullptr);
    const int top = map->Height / 2 - 100 + 2;   // the label of the line at 100 mm, left edge
    int letters = 0;
    bool in_letter = false;
    for (int x = 0; x < 40; ++x) {
      bool ink = false;
      for (int y = top; y < top + 12; ++y) ink = ink || map->Canvas->Pixels[x][y] == clBlack;
      letters += ink && !in_letter;
      in_letter = ink;
    }
    EXPECT_EQ(letters, 3);
  }
}

// The zoom line's letters sit at whole-pixel advances, so equal gaps stay equal: the line is
// pixel for pixel its letters drawn one by one, each where the widths before it end.
TEST_F(PathWindow, InfoLineLettersSitAtWholePixelAdvances) {
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang == 0 ? "Russian" : "English");
    Lg::CurLang = Lg2::CurLang = lang;
    Form40->RepaintTable();
    TBitmap* table = Form40->Image2->Picture->Bitmap;
    ASSERT_NE(table, nullptr);
    TBitmap one_by_one;
    one_by_one.SetSize(table->Width, table->Height);
    TCanvas& c = *one_by_one.Canvas;
    c.Brush->Color = Lg::formback;
    c.FillRect(TRect(0, 0, table->Width, table->Height));
    c.Font->Name = soundpath::kLabelFont;
    c.Font->Size = 8;
    c.Font->Style = TFontStyles() << fsBold;
    c.Font->Color = clBlack;
    c.Brush->Style = bsClear;
    const platform::WholePixelText whole;
    const AnsiString line = ui::gr_text(36) + " 1:1";
    int x = 2;
    for (int i = 1; i <= line.Length(); ++i) {
      const AnsiString letter = line.SubString(i, 1);
      c.TextOut(x, 2, letter);
      x += c.TextWidth(letter);
    }
    EXPECT_EQ(x - 2, c.TextWidth(line));
    const int th = c.TextHeight("9");
    int differ = 0;
    for (int y = 0; y < th + 2; ++y)
      for (int px = 0; px < x + 4; ++px) differ += table->Canvas->Pixels[px][y] != c.Pixels[px][y];
    EXPECT_EQ(differ, 0);
  }
}
