// The keyboard cursor engine driven tick by tick with a controlled key state: repeat and
// acceleration, Bug mode, spirals, wrapping, Space with the tools, the keys and the keypad.
#include <gtest/gtest.h>

#include <QWidget>

#include <set>
#include <utility>

#include "canvas/form1.h"
#include "canvas/cursor/form24.h"
#include "main_window_fixture.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/timer.h"
#include "support/caption_fit.h"
#include "support/program_folder_guard.h"
#include "text/form11.h"

namespace {

// Drives the keyboard cursor by calling the main window's timer handler directly, with keys held
// or released in a simulated key table, and checks positions, captions and drawn pixels. Settings
// are read from captions as whole numbers: speed in tenths of a pixel, rotation in tenths of a
// degree; the heading itself is kept in hundredths of a degree. This state is global, so SetUp
// puts it back to known values before each test. Holding a key shows only at the next tick, while
// key_down and key_up also run the window's key handlers, which the steppers, switches and brush
// need.
class CursorEngine : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    TForm1* f = form();
    f->Show();
    f->BringToFront();
    // Ticks move nothing while another window is active, so without this wait the arrow tests
    // would fail for lack of focus.
    ASSERT_TRUE(support::pump_until([f] { return f->Active(); })) << "the main window must have the keyboard";
    // Shown on a screen smaller than the window, it was fitted to the work area: a resize, which
    // makes the canvas swallow the next mouse-up as the end of a frame drag.
    Unit1::ld = false;
    // With these values a tap moves 10 tenths, one pixel, and turns one degree, which is 100 in
    // bugangle. The captions with a decimal point repeat the same settings: 50 in Label40 is 5.0
    // in Label39.
    f->Label12->Caption = "10";
    f->Label14->Caption = "10";
    f->Label33->Caption = "0";
    f->Label40->Caption = "50";
    f->Label26->Caption = "1.0";
    f->Label27->Caption = "1.0";
    f->Label32->Caption = "0.0";
    f->Label39->Caption = "5.0";
    f->Panel2->Color = Lg::flagon;
    for (TPanel* p : {f->Panel4, f->Panel5, f->Panel36}) p->Color = Lg::flagoff;
    f->Panel12->Color = Lg::yelon;
    f->Panel13->Color = Lg::yeloff;
    f->CancelPre();
    // Pushwait counts the ticks an arrow has been held. Left over from an earlier test, it would
    // put the first tick into the pause or the running phase instead of the tap.
    Unit1::Pushwait = 0;
    Unit1::oldspace = Unit1::brka = Unit1::kist = Unit1::kist2 = false;
  }
  void TearDown() override {
    form()->CancelPre();
    // Key-downs leave the timer enabled, and a tick of its own in a later test would upset the
    // ticks counted there.
    form()->Timer1->Enabled = false;
    MainWindowTest::TearDown();
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) form()->Timer1Timer(form());
  }
  static void hold(int vk) { platform::set_key_held_for_test(vk, true); }
  static void release(int vk) { platform::set_key_held_for_test(vk, false); }
  // A key released as the window sees it: the table first, then the key-up handler.
  void key_up(int vk, TShiftState shift = TShiftState()) {
    release(vk);
    WORD k = WORD(vk);
    form()->FormKeyUp(form(), k, shift);
  }
  void key_down(int vk) {
    hold(vk);
    WORD k = WORD(vk);
    // The shift state passed on is empty, so modifiers meant for this handler have to be held in
    // the key table.
    form()->FormKeyDown(form(), k, TShiftState());
  }
  // px gives -1 outside the picture, so a coordinate beyond the edge counts as not black.
  static bool black(int x, int y) { return px(Unit1::bm, x, y) == clBlack; }
  static std::set<std::pair<int, int>> black_pixels() {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x)
        if (black(x, y)) out.insert({x, y});
    return out;
  }
};

TEST_F(CursorEngine, TapMovesOnePixelThenPausesThenRuns) {
  // Each step starts from the pixel centre, so 2.5 pixels to the right become 3 from the second on.
  struct Row { const char* speed; long double after1, after9, after10, after11; };
  // At speed 25 the tap is still one pixel, 0.5 to 1.5; ticks 2 to 9 pause; tick 10 adds 2.5 to
  // give 4.0. Tick 11 starts from the centre of pixel 4, so 4.5 + 2.5 = 7.0.
  const Row rows[] = {{"10", 1.5L, 1.5L, 2.5L, 3.5L}, {"25", 1.5L, 1.5L, 4.0L, 7.0L}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.speed);
    form()->Label12->Caption = r.speed;
    Unit1::cx = Unit1::cy = 0.5L;
    hold(VK_RIGHT);
    tick();
    EXPECT_EQ(Unit1::cx, r.after1);
    tick(8);
    EXPECT_EQ(Unit1::cx, r.after9);
    tick();
    EXPECT_EQ(Unit1::cx, r.after10);
    tick();
    EXPECT_EQ(Unit1::cx, r.after11);
    EXPECT_EQ(Unit1::cy, 0.5L);
    // The key-up clears Pushwait; otherwise the next row would begin in the running phase and its
    // first tick would move 2.5 pixels.
    key_up(VK_RIGHT);
    EXPECT_EQ(Unit1::Pushwait, 0);
  }
}

TEST_F(CursorEngine, SpeedUpGrowsTheStepToTenPixels) {
  form()->Panel4->Color = Lg::flagon;
  Unit1::cx = 0.5L;
  hold(VK_RIGHT);
  tick(10);
  EXPECT_EQ(Unit1::cx, 2.5L);   // 1 pixel at tick 1, 1.0 at tick 10
  tick();
  // At tick 11 the step has grown to 11 tenths. The comparison allows a tiny error because 1.1 has
  // no exact binary form.
  EXPECT_NEAR(double(Unit1::cx), 3.6, 1e-9);
  // Far beyond the growth phase: the step stays at its limit of 100 tenths, so 100.5 becomes
  // 110.5.
  Unit1::Pushwait = 200;
  Unit1::cx = 100.5L;
  tick();
  EXPECT_NEAR(double(Unit1::cx), 110.5, 1e-9);
}

TEST_F(CursorEngine, TwoArrowsMoveDiagonallyAndCountOnce) {
  Unit1::cx = Unit1::cy = 10.5L;
  hold(VK_UP);
  hold(VK_RIGHT);
  tick();
  // The count goes up once a tick, not once an arrow; otherwise two arrows would end the pause
  // after five ticks.
  EXPECT_EQ(Unit1::Pushwait, 1);
  EXPECT_EQ(Unit1::cx, 11.5L);
  EXPECT_EQ(Unit1::cy, 9.5L);
  tick(9);
  EXPECT_EQ(Unit1::Pushwait, 10);
  EXPECT_EQ(Unit1::cx, 12.5L);
  EXPECT_EQ(Unit1::cy, 8.5L);
}

TEST_F(CursorEngine, CtrlOrShiftKeepTheArrowsFromMoving) {
  Unit1::cx = 10.5L;
  hold(VK_SHIFT);
  hold(VK_RIGHT);
  // Twelve ticks would cover tap, pause and running phase. With Shift held they are not even
  // counted, since Shift with an arrow steps a setting instead.
  tick(12);
  EXPECT_EQ(Unit1::cx, 10.5L);
  EXPECT_EQ(Unit1::Pushwait, 0);
}

TEST_F(CursorEngine, BugModeTurnsAndMovesAlongTheHeading) {
  form()->Panel5->Color = Lg::flagon;
  Unit1::cx = Unit1::cy = 10.5L;
  hold(VK_UP);
  tick();
  EXPECT_EQ(Unit1::cx, 11.5L);   // heading 0 points right
  // Releasing through the handler clears Pushwait, so the next arrow acts on its first tick rather
  // than falling into the pause.
  key_up(VK_UP);
  hold(VK_DOWN);
  tick();
  EXPECT_EQ(Unit1::cx, 10.5L);
  key_up(VK_DOWN);
  hold(VK_RIGHT);
  tick();
  EXPECT_EQ(Unit1::bugangle, 100);
  EXPECT_EQ(form()->Label17->Caption, "1.0\xB0");
  tick(9);
  EXPECT_EQ(Unit1::bugangle, 200);   // from the tenth tick 10 x r
  key_up(VK_RIGHT);
  // A left turn of 100 from 50 gives -50, which wraps at 36000 to 35950.
  Unit1::bugangle = 50;
  hold(VK_LEFT);
  tick();
  EXPECT_EQ(Unit1::bugangle, 35950);
}

TEST_F(CursorEngine, QModeTurnsSnapTheCursor) {
  TForm1* f = form();
  f->Panel5->Color = Lg::flagon;
  f->Panel36->Color = Lg::flagon;
  Unit1::bugangle = 0;
  // A Q turn goes to a multiple of 15 degrees, here from 0 left to 345, and puts both coordinates
  // on the centre of their pixel.
  Unit1::cx = 10.3L;
  Unit1::cy = 4.9L;
  hold(VK_LEFT);
  tick();
  EXPECT_EQ(Unit1::bugangle, 34500);
  EXPECT_EQ(Unit1::cx, 10.5L);
  EXPECT_EQ(Unit1::cy, 4.5L);
}

TEST_F(CursorEngine, SpiralChangesTheSpeedPerThirtyDegrees) {
  TForm1* f = form();
  f->Panel5->Color = Lg::flagon;
  struct Row { const char* spiral; const char* speed; const char* shown; };
  // Turning from 2990 to 3090 passes 3000, so the spiral value is added to the speed once: 10 + 5
  // = 15. With -20 the sum would be -10, and the speed stops at 1.
  const Row rows[] = {{"5", "15", "1.5"}, {"-20", "1", "0.1"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spiral);
    f->Label12->Caption = "10";
    f->Label33->Caption = r.spiral;
    Unit1::bugangle = 2990;
    Unit1::Pushwait = 0;
    hold(VK_RIGHT);
    hold(VK_UP);
    tick();   // turns 1 degree, from 29.9 to 30.9
    EXPECT_EQ(Unit1::bugangle, 3090);
    EXPECT_EQ(f->Label12->Caption, r.speed);
    EXPECT_EQ(f->Label27->Caption, r.shown);
    release(VK_RIGHT);
    release(VK_UP);
  }
}

// Right turns 90 degrees a tick and the spiral adds a pixel to each side: a square spiral.
TEST_F(CursorEngine, PenDrawsASquareSpiral) {
  TForm1* f = form();
  make_picture(40, 40);
  f->Panel5->Color = Lg::flagon;
  // 900 tenths is 90 degrees a tick. Each turn passes several 30-degree boundaries but adds the
  // spiral's 10 just once, so the sides are 2, 3, 4, 5 and 6 pixels long.
  f->Label14->Caption = "900";
  f->Label33->Caption = "10";
  Unit1::cx = Unit1::cy = 10.5L;
  Unit1::Pushwait = 9;   // straight into the running phase
  hold(VK_SPACE);
  hold(VK_RIGHT);
  hold(VK_UP);
  tick(5);
  // The corners are (10, 10), (10, 12), (7, 12), (7, 8) and (12, 8). A segment leaves out its end
  // pixel, so (12, 8) stays white until the next side is drawn.
  std::set<std::pair<int, int>> expected = {{10, 10}, {10, 11}, {10, 12}, {9, 12}, {8, 12}, {7, 12},
                                            {7, 11}, {7, 10}, {7, 9}};
  for (int x = 7; x <= 11; ++x) expected.insert({x, 8});
  EXPECT_EQ(black_pixels(), expected);
  EXPECT_EQ(f->Label12->Caption, "60");
  EXPECT_NEAR(double(Unit1::cx), 12.5, 1e-9);   // the fifth move, 6 pixels down, is not drawn yet
  EXPECT_NEAR(double(Unit1::cy), 14.5, 1e-9);
}

TEST_F(CursorEngine, LoopOffStopsAtTheEdgeUntilEverythingIsReleased) {
  form()->Panel2->Color = Lg::flagoff;
  make_picture(20, 10);
  Unit1::cx = 19.5L;
  hold(VK_RIGHT);
  tick();
  EXPECT_EQ(Unit1::cx, 19.5L);
  EXPECT_TRUE(Unit1::brka);
  // Released in the table only and replaced at once by Left, so no tick sees all keys up and the
  // stop stays in force.
  release(VK_RIGHT);
  hold(VK_LEFT);
  tick(12);
  EXPECT_EQ(Unit1::cx, 19.5L);   // blocked even away from the edge
  key_up(VK_LEFT);
  tick();
  EXPECT_FALSE(Unit1::brka);
  hold(VK_LEFT);
  tick();
  EXPECT_EQ(Unit1::cx, 18.5L);
}

TEST_F(CursorEngine, LoopOnWrapsAndTheBrushStrokeGoesOn) {
  make_picture(20, 10);
  Unit1::Instr = 1;
  Unit1::cx = 18.5L;
  Unit1::cy = 5.5L;
  key_down(VK_SPACE);
  // The brush changes over when Space comes up, unlike the pen, which draws while Space is held;
  // kist tells whether the brush is down.
  key_up(VK_SPACE);   // the brush goes down at the cursor
  ASSERT_TRUE(Unit1::kist);
  hold(VK_RIGHT);
  tick();             // 18.5 -> 19.5
  tick(9);            // 19.5 -> 20.5, which wraps to 0.5
  EXPECT_EQ(Unit1::cx, 0.5L);
  // ocx wraps together with cx. The pixel checks below confirm that no stroke runs back across the
  // picture.
  EXPECT_EQ(Unit1::ocx, 0.5L);
  EXPECT_TRUE(black(18, 5));
  EXPECT_TRUE(black(19, 5));
  EXPECT_FALSE(black(0, 5));   // the segment from beyond the edge ends before the cursor pixel
  tick();
  EXPECT_TRUE(black(0, 5));
  EXPECT_FALSE(black(1, 5));
  // Upward the same: the cursor comes back in at the bottom.
  key_up(VK_RIGHT);
  // Lifts the brush before the cursor is moved by hand, so the jump to the top row leaves no mark.
  key_up(VK_SPACE);
  Unit1::cy = 0.5L;
  key_up(VK_SPACE);   // down again at the new place
  hold(VK_UP);
  tick();
  EXPECT_EQ(Unit1::cy, 9.5L);
  EXPECT_TRUE(black(1, 0));
  tick(9);
  EXPECT_EQ(Unit1::cy, 8.5L);
  EXPECT_TRUE(black(1, 9));
  // These are (18, 5), (19, 5) and (0, 5) from the way right, then (1, 0) and (1, 9) from the way
  // up.
  EXPECT_EQ(black_pixels().size(), 5u);
}

TEST_F(CursorEngine, PenFinalStepOnlyWhileAnArrowIsHeld) {
  form()->Label12->Caption = "30";
  for (bool keep_arrow : {false, true}) {
    SCOPED_TRACE(keep_arrow);
    make_picture(40, 5);
    Unit1::cx = Unit1::cy = 0.5L;
    // Cleared by hand so that the second round starts like the first: a tap from 0.5 to 1.5, then
    // 3 pixels more at tick 10.
    Unit1::oldspace = false;
    Unit1::Pushwait = 0;
    hold(VK_SPACE);
    hold(VK_RIGHT);
    tick(10);   // the cursor is at 4.5, the stroke drawn up to pixel 1
    ASSERT_EQ(Unit1::cx, 4.5L);
    EXPECT_TRUE(black(0, 0));
    EXPECT_FALSE(black(2, 0));
    release(VK_SPACE);
    if (!keep_arrow) release(VK_RIGHT);
    tick();
    // The stroke trails the cursor by one move. If Space goes up while the arrow is still down,
    // the missing part over pixels 2 and 3 is drawn; if both go up together, it is left out.
    EXPECT_EQ(black(2, 0), keep_arrow);
    EXPECT_EQ(black(3, 0), keep_arrow);
    release(VK_RIGHT);
    tick();
  }
}

TEST_F(CursorEngine, ShapeToolClicksOncePerPress) {
  Unit1::Instr = 5;   // line
  Unit1::cx = Unit1::cy = 3.5L;
  hold(VK_SPACE);
  tick(3);
  // Three ticks with Space held make one click, which takes the first end of the line: step
  // becomes 1 and bpx1 holds pixel 3.
  EXPECT_EQ(Unit1::step, 1);
  EXPECT_EQ(Unit1::bpx1, 3);
  release(VK_SPACE);
  // A tick with Space up has to come between, or the next hold would belong to the same press.
  tick();
  Unit1::cx = 8.5L;
  hold(VK_SPACE);
  tick(3);
  EXPECT_EQ(Unit1::step, 0);
  EXPECT_TRUE(black(3, 3));
  EXPECT_TRUE(black(8, 3));
}

TEST_F(CursorEngine, BeamsFromTwoPressesAtOnePoint) {
  TForm1* f = form();
  f->Panel5->Color = Lg::flagon;
  Unit1::Instr = 5;
  struct Row { int len; std::set<std::pair<int, int>> pixels; };
  // In Bug mode two clicks on one pixel draw a beam along the heading: length 4 covers pixels 5 to
  // 8. A negative length marks just the beam's last pixel: -10 gives 5 + 10 - 1 = 14.
  const Row rows[] = {{1, {{5, 5}}}, {-10, {{14, 5}}}, {4, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.len);
    make_picture(30, 10);
    Unit1::beamlen = r.len;
    Unit1::cx = Unit1::cy = 5.5L;
    for (int press = 0; press < 2; ++press) {
      hold(VK_SPACE);
      tick();
      release(VK_SPACE);
      tick();
    }
    EXPECT_EQ(black_pixels(), r.pixels);
  }
}

TEST_F(CursorEngine, FillsFillAtTheCursorWhenSpaceGoesDown) {
  Unit1::Instr = 3;
  Unit1::cx = Unit1::cy = 7.5L;
  hold(VK_SPACE);
  // One tick is enough, without a release; nothing bounds the area in the blank picture, so the
  // fill reaches opposite corners.
  tick();
  EXPECT_TRUE(black(0, 0));
  EXPECT_TRUE(black(639, 479));
}

TEST_F(CursorEngine, FocusElsewhereOnlyForgetsThePointer) {
  TForm1* f = form();
  Unit1::cx = 0.5L;
  TForm other(nullptr);
  other.Show();
  ASSERT_TRUE(support::pump_until([&other] { return other.Active(); }));
  hold(VK_RIGHT);
  // Set to something other than -10000 so that the reset by the tick can be seen.
  Unit1::lmx = Unit1::lmy = 3;
  tick();
  EXPECT_EQ(Unit1::cx, 0.5L);
  EXPECT_EQ(Unit1::lmx, -10000);
  EXPECT_TRUE(f->Timer1->Enabled);
}

// ---- keys

TEST_F(CursorEngine, KeyDownSteppersAndSwitches) {
  TForm1* f = form();
  struct Row { std::vector<int> mods; int key; TLabel* label; const char* expected; };
  // The rows build on each other: Label14 goes 10, 20, 21, 11. A step is ten, or one with Alt, but
  // Label12 goes from 10 down to 9 and back up to 10.
  const Row rows[] = {
      {{VK_SHIFT}, VK_RIGHT, f->Label14, "20"},
      {{VK_SHIFT, VK_MENU}, VK_RIGHT, f->Label14, "21"},
      {{VK_SHIFT}, VK_LEFT, f->Label14, "11"},
      {{VK_CONTROL, VK_SHIFT}, VK_LEFT, f->Label12, "9"},
      {{VK_CONTROL, VK_SHIFT}, VK_RIGHT, f->Label12, "10"},
      {{VK_SHIFT}, VK_UP, f->Label33, "10"},
      {{VK_SHIFT}, VK_DOWN, f->Label33, "0"},
      {{VK_CONTROL, VK_SHIFT}, VK_UP, f->Label5, "2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    for (int m : r.mods) hold(m);
    key_down(r.key);
    release(r.key);
    for (int m : r.mods) release(m);
    EXPECT_EQ(r.label->Caption, r.expected);
  }
  EXPECT_EQ(f->Label26->Caption, "1.1");
  EXPECT_TRUE(f->Timer1->Enabled);
}

TEST_F(CursorEngine, KeyUpTogglesSwitchesAndQStep) {
  TForm1* f = form();
  // The key-up handler takes Shift and Ctrl from this argument but Alt from the key table, which
  // is why VK_MENU is held below.
  const TShiftState shift = TShiftState() << ssShift;
  key_up('S', shift);
  EXPECT_EQ(f->Panel4->Color, Lg::flagon);
  key_up('Z', shift);
  EXPECT_EQ(f->Panel2->Color, Lg::flagoff);
  key_up('B', shift);
  EXPECT_EQ(f->Panel5->Color, Lg::flagon);
  key_up('Q', TShiftState() << ssShift << ssCtrl);
  EXPECT_EQ(f->Panel36->Color, Lg::flagon);
  key_up('Q', shift);
  EXPECT_EQ(f->Label40->Caption, "60");
  hold(VK_MENU);
  key_up('A', shift);
  release(VK_MENU);
  EXPECT_EQ(f->Label40->Caption, "59");
  EXPECT_EQ(f->Label39->Caption, "5.9");
  key_up('C', shift);
  EXPECT_EQ(f->Panel3->Color, Lg::flagoff);
  // Switching the cursor display off also stops the timer.
  EXPECT_FALSE(f->Timer1->Enabled);
}

TEST_F(CursorEngine, SpiralPresetAndReturn) {
  TForm1* f = form();
  f->Label14->Caption = "30";
  f->Label12->Caption = "25";
  f->Label33->Caption = "-7";
  f->Panel13Click(f);
  EXPECT_EQ(f->Label14->Caption, "100");
  EXPECT_EQ(f->Label12->Caption, "50");
  EXPECT_EQ(f->Label33->Caption, "-1");
  EXPECT_EQ(f->Label32->Caption, "-0.1");
  EXPECT_EQ(f->Panel13->Color, Lg::yelon);
  EXPECT_EQ(f->Panel12->Color, Lg::yeloff);
  f->Panel13Click(f);   // already active: only a beep
  EXPECT_EQ(f->Label14->Caption, "100");
  // Panel13 kept 30, 25 and -7 aside at its first click. Had the second click saved again, the
  // preset's own values would have replaced them and could not be undone here.
  f->Panel12Click(f);
  EXPECT_EQ(f->Label14->Caption, "30");
  EXPECT_EQ(f->Label12->Caption, "25");
  EXPECT_EQ(f->Label33->Caption, "-7");
  EXPECT_EQ(f->Panel12->Color, Lg::yelon);
}

// ---- the keypad's "5" is Space

TEST_F(CursorEngine, PadFiveIsSpaceForThePen) {
  TForm1* f = form();
  Unit1::cx = Unit1::cy = 4.5L;
  f->Panel27MouseDown(f->Panel27, mbLeft, TShiftState() << ssLeft, 1, 1);
  EXPECT_EQ(f->Panel27->BevelOuter, bvLowered);
  // The pressed pad counts as a held Space: even with no arrow, one tick puts the pen on the
  // cursor's pixel.
  tick();
  EXPECT_TRUE(black(4, 4));
  f->Panel27MouseUp(f->Panel27, mbLeft, TShiftState(), 1, 1);
  EXPECT_FALSE(Lg::prespace);
  EXPECT_EQ(f->Panel27->BevelOuter, bvNone);
}

TEST_F(CursorEngine, PadFiveLowersTheBrushAndPadsDriveIt) {
  TForm1* f = form();
  Unit1::Instr = 1;
  Unit1::cx = Unit1::cy = 4.5L;
  f->Panel27MouseDown(f->Panel27, mbLeft, TShiftState(), 1, 1);
  f->Panel27MouseUp(f->Panel27, mbLeft, TShiftState(), 1, 1);
  EXPECT_TRUE(Unit1::kist);
  tick();   // no key and no pad: nothing
  EXPECT_FALSE(black(4, 4));
  f->Panel31MouseDown(f->Panel31, mbLeft, TShiftState(), 1, 1);   // "9": down and right
  EXPECT_TRUE(Lg::predown && Lg::preright);
  // The pad's first tick is a tap on both axes, and the brush paints the pixel the cursor leaves.
  tick();
  EXPECT_EQ(Unit1::cx, 5.5L);
  EXPECT_EQ(Unit1::cy, 5.5L);
  EXPECT_TRUE(black(4, 4));
  // Panel24's handler also serves Panel31. It clears both directions and the tick count, so the
  // next pad press begins with a tap.
  f->Panel24MouseUp(f->Panel31, mbLeft, TShiftState(), 1, 1);
  EXPECT_FALSE(Lg::predown || Lg::preright);
  EXPECT_EQ(Unit1::Pushwait, 0);
  f->Panel27MouseDown(f->Panel27, mbLeft, TShiftState(), 1, 1);
  f->Panel27MouseUp(f->Panel27, mbLeft, TShiftState(), 1, 1);
  EXPECT_FALSE(Unit1::kist);
}

TEST_F(CursorEngine, PadFivePlacesTextAtTheCursor) {
  TForm1* f = form();
  if (!Unit11::Form11) Application->CreateForm(Unit11::Form11);
  support::ModalAnswersGuard answers;
  bool shown = false;
  platform::ModalAnswer a;
  a.result = mrCancel;
  a.action = [&shown] { shown = true; };
  // Queued before the press, so a dialog opened too early, on mouse-down, would be caught by the
  // check that follows.
  platform::queue_modal_answer(a);
  Unit1::Instr = 14;
  Unit1::cx = 12.5L;
  Unit1::cy = 7.5L;
  f->Panel27MouseDown(f->Panel27, mbLeft, TShiftState(), 1, 1);
  EXPECT_FALSE(shown);
  f->Panel27MouseUp(f->Panel27, mbLeft, TShiftState(), 1, 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Unit1::cx, 12.5L);
  EXPECT_EQ(Unit1::cy, 7.5L);
}

// ---- the enlarged cursor panel

TEST_F(CursorEngine, CursorPanelActsThroughTheMainWindow) {
  TForm1* f = form();
  if (!Unit24::Form24) Application->CreateForm(Unit24::Form24);
  TForm24* p = Unit24::Form24;
  // The panel can remain from an earlier test, so it has to be loaded from the main window before
  // its captions are compared.
  p->CopyFromForm1();
  EXPECT_EQ(p->Panel2->Color, Lg::flagon);
  EXPECT_EQ(p->Label26->Caption, "1.0");
  p->Panel4->OnClick(p->Panel4);
  EXPECT_EQ(f->Panel4->Color, Lg::flagon);
  EXPECT_EQ(p->Panel4->Color, Lg::flagon);
  p->PanPlusRot->OnMouseDown(p->PanPlusRot, mbLeft, TShiftState() << ssAlt, 1, 1);   // always the ordinary step
  EXPECT_EQ(f->Label14->Caption, "20");
  EXPECT_EQ(p->Label26->Caption, "2.0");
}

// The panel is a fixed dialog with no buttons on its title bar: no minimise, maximise or close.
TEST_F(CursorEngine, CursorPanelHasNoBorderIcons) {
  form();
  if (!Unit24::Form24) Application->CreateForm(Unit24::Form24);
  const Qt::WindowFlags flags = Unit24::Form24->widget()->window()->windowFlags();
  // Qt::Dialog is made of several bits and shares one with other window types, so the type field
  // is compared whole; the button hints are separate flags.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowMaximizeButtonHint));
}

// Enter closes the panel with OK, as its icon does, and Escape with Cancel, but only a press
// that began in the panel.
TEST_F(CursorEngine, CursorPanelClosesWithEnterAndEscape) {
  form();
  if (!Unit24::Form24) Application->CreateForm(Unit24::Form24);
  TForm24* p = Unit24::Form24;
  const struct {
    WORD down, up;
    TModalResult result;
  } cases[] = {{VK_RETURN, VK_RETURN, mrOk},   {0, VK_RETURN, mrNone},  {VK_ESCAPE, VK_RETURN, mrNone},
               {VK_ESCAPE, VK_ESCAPE, mrCancel}, {0, VK_ESCAPE, mrNone}, {VK_SPACE, VK_SPACE, mrNone}};
  for (const auto& c : cases) {
    p->ModalResult = mrNone;
    // Without this reset the key pressed in the case before could match a key-up that has no press
    // of its own.
    Unit24::lk = 0;
    WORD down = c.down, up = c.up;
    if (down) p->FormKeyDown(p, down, TShiftState());
    p->FormKeyUp(p, up, TShiftState());
    EXPECT_EQ(p->ModalResult, c.result) << c.down << " " << c.up;
  }
  p->ModalResult = mrNone;
}

// The angle stays clear of the Q-mode buttons beside it, and the ring that closes the panel
// shows the main window's picture of the panel, not a blank.
TEST_F(CursorEngine, CursorPanelShowsItsClosingPictureAndNoCaptionOverAButton) {
  form();
  if (!Unit24::Form24) Application->CreateForm(Unit24::Form24);
  TForm24* p = Unit24::Form24;
  p->CopyFromForm1();
  // An empty angle caption could not run over anything, and the check below would prove nothing.
  ASSERT_FALSE(AnsiString(p->Label17->Caption).IsEmpty());
  for (const auto& f : support::caption_faults(p))
    if (f.what == "runs over a button") ADD_FAILURE() << f.caption << " " << f.what << " " << f.where;
  TBitmap* picture = p->Image23->Picture->Bitmap;
  ASSERT_EQ(picture->Width, 32);
  ASSERT_EQ(picture->Height, 32);
  TCanvas* c = picture->Canvas;
  int inked = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) inked += c->Pixels[x][y] != p->Shape17->Brush->Color;
  // More than 256 of the 1024 pixels must differ from the ring's fill colour, so a nearly empty
  // picture fails too.
  EXPECT_GT(inked, 32 * 32 / 4);
}

}  // namespace
