// The parameter dialogs and the tool picker driven by keys and mouse, and which dialogs keep
// the key-up guard.
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "canvas/form1.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/rich_edit.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "ui/dialog_driving.h"
#include "ui/form13.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form16.h"
#include "ui/form20.h"
#include "ui/form33.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/lg_helpers.h"

using namespace dialogs_test;

namespace {
// Adds the parameter dialogs to the main window that the base fixture sets up. A test queues a
// script with then and afterwards makes the call that opens the dialog; the script runs inside
// that call, and its return value shows how the dialog ended.
class ParamDialogs : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    made(Unit7::Form7);
    made(Unit14::Form14);
    made(Unit15::Form15);
    made(Unit16::Form16);
    made(Unit6::Form6);
    made(Unit20::Form20);
    made(Unit5::Form5);
    made(Unit13::Form13);
    made(Unit33::Form33);
  }
  // The next modal window becomes active, then script runs; a window it leaves open ends with
  // mrAbort.
  static void then(TForm* f, std::function<void()> script) {
    // Both f and script are captured by value because then returns before any window opens.
    // Scripts that capture by reference rely on the dialog being shown while the test's locals
    // still exist.
    answer(mrAbort, [f, script] {
      EXPECT_TRUE(active(f));
      script();
    });
  }
  Scope scope;
  support::ModalAnswersGuard answers;
};

// Holds the keys while the step runs.
void held(std::initializer_list<int> keys, const std::function<void()>& step) {
  // The keys go up again as soon as step returns, so step has to do its taps and presses itself;
  // input merely queued by it would arrive without the modifiers.
  Scope::hold(keys);
  step();
  Scope::hold(keys, false);
}
}  // namespace

TEST_F(ParamDialogs, ForceSliderKeysPanelsAndBar) {
  struct Row { int min, max, start; std::function<void()> step; int out; };
  // On 0..100 a digit picks that many tenths of the range and minus picks the top. On 0..9 the
  // Shift step is a tenth of the range cut to 0, so it moves nothing, while Ctrl still moves and
  // stops at the maximum.
  const Row rows[] = {
      {0, 100, 95, [] { held({VK_SHIFT}, [] { tap(VK_RIGHT); }); }, 100},
      {0, 100, 50, [] { held({VK_CONTROL}, [] { tap(VK_LEFT); }); }, 40},
      {0, 100, 50, [] { tap(VK_RIGHT); }, 51},
      {0, 100, 20, [] { tap('5'); }, 50},
      {0, 100, 20, [] { tap('9'); }, 90},
      {0, 100, 20, [] { tap(VK_OEM_MINUS); }, 100},
      {0, 100, 20, [] { tap('0'); }, 0},
      {0, 9, 5, [] { held({VK_SHIFT}, [] { tap(VK_LEFT); tap(VK_RIGHT); }); }, 5},   // step 0
      {0, 9, 5, [] { held({VK_CONTROL}, [] { tap(VK_RIGHT); }); }, 9},
      {0, 1000, 500, [] { press(Form7->Image1, 0, 10); }, 9},   // 2 * 1000 div 207
      {0, 100, 50, [] { held({VK_SHIFT}, [] { press(Form7->Panel3); }); }, 40},
      {0, 100, 50, [] { press(Form7->Panel4); }, 51},
      {-50, 50, 500, [] {}, 50},   // the start value is clamped
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " from " << r.start);
    Form1->PrepareForceEff("Force", "Head", "Text", r.min, r.max, r.start, false);
    then(Form7, [&] {
      r.step();
      tap(VK_RETURN);
    });
    // This call shows Form7 and runs the queued script, so r, which the script captured by
    // reference, is still alive here.
    EXPECT_EQ(Form1->GetForceEff(), r.out);
  }
  EXPECT_EQ(Form7->Caption.get(), "Force");
  EXPECT_EQ(Form7->Label2->Caption.get(), "Head");
  Form1->PrepareForceEff("Force", "Head", "Text", 0, 100, 30, true);
  then(Form7, [] { tap(VK_ESCAPE); });
  // Cancelling is reported as -1, a value outside the 0..100 range prepared above.
  EXPECT_EQ(Form1->GetForceEff(), -1);
}

TEST_F(ParamDialogs, ThreeSlidersRowsStepsAndBars) {
  Form1->PrepareRGBforce("RGB", 0, 255, 100, false, 0, 255, 100, false, -10, 10, 0, false);
  then(Form14, [] {
    tap(VK_UP);                                     // row 0 -> row 2
    held({VK_SHIFT}, [] { tap(VK_RIGHT); });        // +10, clamped at 10
    held({VK_CONTROL}, [] { tap(VK_LEFT); });       // no Ctrl step here: -1
    tap(VK_DOWN);                                   // row 2 -> row 0
    tap('5');                                       // 0 + floor(255 / 10 * 5)
    // This takes the second value from 100 to 99. The last Right brings it back to 100, which
    // proves that the keys still act on row 1 after the click on the third bar; had that click
    // chosen row 2, the results would be 99 and -9.
    press(Form14->Panel5);                          // row 1 chosen, Left
    press(Form14->Image3, 0, 10);                   // row 2 by mouse; row 1 stays chosen
    tap(VK_RIGHT);
    tap(VK_RETURN);
  });
  // The return value only tells Enter (0) from Escape (-1); the three numbers are read from
  // Unit14's globals.
  EXPECT_EQ(Form1->GetRGBForce(), 0);
  EXPECT_EQ(Unit14::cur1, 127);
  EXPECT_EQ(Unit14::cur2, 100);
  EXPECT_EQ(Unit14::cur3, -10);
  EXPECT_EQ(Unit14::selp, 1);
  // The chosen row has the black heading and another row's heading is gray, matching selp at 1.
  EXPECT_EQ(Form14->Label2->Font->Color.get(), clBlack);
  EXPECT_EQ(Form14->Label1->Font->Color.get(), clGray);
  then(Form14, [] { tap(VK_ESCAPE); });
  EXPECT_EQ(Form1->GetRGBForce(), -1);
}

TEST_F(ParamDialogs, ShadowOffsetStepsStayInRange) {
  then(Form15, [] {
    held({VK_SHIFT}, [] { tap(VK_RIGHT); });   // 10000 stays
    tap(VK_DOWN);
    held({VK_SHIFT}, [] { press(Form15->Panel4); });
    press(Form15->Panel3);
    press(Form15->PanMinusRot);
    tap(VK_RETURN);
  });
  EXPECT_EQ(Form1->GetShadow("Shadow", 10000, 5), 0);
  // The first value was held at its limit of 10000 by the Shift step, so one step down gives 9999;
  // without the limit it would be 10009. The second went from 5 to 15.
  EXPECT_EQ(Form15->Label14->Caption.get(), "9999");
  EXPECT_EQ(Form15->Label2->Caption.get(), "15");
  // The preview: the white object in the middle, the shadow at the offset.
  TCanvas* c = Form15->Image1->Canvas;
  EXPECT_EQ(c->Pixels[136][60], clWhite);
  // With an offset this large the shadow falls outside the preview, and the corner shows the plain
  // background.
  EXPECT_EQ(c->Pixels[5][5], RGB(72, 166, 240));
  then(Form15, [] { tap(VK_ESCAPE); });
  EXPECT_EQ(Form1->GetShadow("Shadow", 3, 4), -1);
  // The point lies 22 right and 23 down from the middle, where the shadow shows beside the object.
  // Its colour is the background with each component halved: 72, 166, 240 becomes 36, 83, 120.
  EXPECT_EQ(c->Pixels[136 + 3 + 19][60 + 4 + 19], RGB(36, 83, 120));
}

TEST_F(ParamDialogs, ChannelExchangeCyclesSourcesAndRows) {
  Form1->PrepareRGBexchan("Exchange");
  then(Form16, [] {
    tap(VK_LEFT);                       // R -> 255-B
    tap(VK_UP);                         // row 2
    tap(VK_RIGHT);                      // B -> 0
    press(Form16->Image2, 158, 20);     // row 1, right arrow: G -> B
    press(Form16->Image1, 80, 20);      // between the arrows: nothing
    tap(VK_RETURN);
  });
  EXPECT_EQ(Form1->GetRGBexchan(), 0);
  // Sources form a ring numbered from 0 to 7: R is 0, G 1, B 2, the constant 0 is 3 and 255-B is
  // 7. Left from 0 therefore wraps to 7.
  EXPECT_EQ(Unit16::cur1, 7);
  EXPECT_EQ(Unit16::cur2, 2);
  EXPECT_EQ(Unit16::cur3, 3);
  EXPECT_EQ(Unit16::selp, 1);
  Form1->PrepareRGBexchan("Exchange");
  Unit16::cur1 = 7;
  then(Form16, [] {
    tap(VK_RIGHT);   // 255-B -> R
    tap(VK_ESCAPE);
  });
  EXPECT_EQ(Form1->GetRGBexchan(), -1);
  // Escape does not roll the change back: cur1 keeps the value stepped to, so a caller has to
  // check for -1 before using it.
  EXPECT_EQ(Unit16::cur1, 0);
}

TEST_F(ParamDialogs, TwoWayChoiceKeysMouseAndStart) {
  then(Form6, [] {
    EXPECT_EQ(Form6->Label1->Caption.get(), "Question");
    tap(VK_UP);   // 0 -> 1
    tap(VK_RETURN);
  });
  EXPECT_EQ(Form1->ShowBvl("Cap", "Question", "A", "B"), 1);
  then(Form6, [] {
    EXPECT_EQ(Unit6::sela, 1);   // keeps the last choice
    tap(VK_DOWN);                // 1 -> 0
    tap(VK_RETURN);
  });
  // This call opens on the choice left by the previous one, 1, which is why Down leads to 0.
  EXPECT_EQ(Form1->ShowBvlWS("Cap", "Question", "A", "B"), 0);
  then(Form6, [] {
    // Clicking an option's label only selects it; the dialog stays open, and the Escape that
    // follows still cancels with -1.
    click(Form6->Label3);
    EXPECT_EQ(Unit6::sela, 1);
    EXPECT_TRUE(Form6->Label3->Font->Style->Contains(fsBold));
    tap(VK_ESCAPE);
  });
  EXPECT_EQ(Form1->ShowBvl("Cap", "Question", "A", "B"), -1);
  then(Form6, [] {
    // The form sits against the right edge at the top: on a screen 1920 wide, a form 400 wide
    // would have Left at 1520.
    EXPECT_EQ(int(Form6->Left), Screen->Width - Form6->Width);
    EXPECT_EQ(int(Form6->Top), 0);
    // No key follows, so this click alone must close the dialog with the current choice.
    click(Form6->Panel2);
  });
  EXPECT_EQ(Form1->ShowBvlBR("Cap", "Question", "A", "B"), 0);

  // With samples the preview shows the chosen option's; the driver clears the flag afterwards.
  for (TImage* im : {Form6->Image3, Form6->Image4}) {
    im->Canvas->Brush->Color = im == Form6->Image3 ? clRed : clBlue;
    im->Canvas->FillRect(TRect(0, 0, 50, 50));
  }
  Unit6::showpreview = true;
  then(Form6, [] {
    EXPECT_TRUE(Form6->Image2->Visible);
    EXPECT_EQ(Form6->Image2->Canvas->Pixels[10][10], clRed);
    tap(VK_DOWN);
    EXPECT_EQ(Form6->Image2->Canvas->Pixels[10][10], clBlue);
    tap(VK_RETURN);
  });
  EXPECT_EQ(Form1->ShowBvl("Cap", "Question", "A", "B"), 1);
  EXPECT_FALSE(Unit6::showpreview);
  // A long option shrinks to end before the preview's frame, chosen (bold) or not.
  Unit6::showpreview = true;
  // The flag had to be set again because the previous showing cleared it.
  then(Form6, [] {
    for (TLabel* l : {Form6->Label2, Form6->Label3}) {
      TBitmap* probe = Lg::TBC();
      // The width is measured with the label's own font, as bold text is wider and the label may
      // have been given a smaller size. Left plus that width must not pass the left side of
      // Shape6.
      probe->Canvas->Font->Assign(l->Font);
      EXPECT_LE(l->Left + probe->Canvas->TextWidth(l->Caption), Form6->Shape6->Left) << l->Caption.get().ToUtf8();
      Lg::fo(probe);
    }
    tap(VK_ESCAPE);
  });
  Form1->ShowBvl("Cap", "Question", "Nothing at all (8 bpp)", "4 bpp (13 colours)");
  then(Form6, [] {
    // The flag was not set for this showing, so the preview must be hidden again after the one
    // before.
    EXPECT_FALSE(Form6->Image2->Visible);
    tap(VK_ESCAPE);
  });
  Form1->ShowBvl("Cap", "Question", "A", "B");
}

TEST_F(ParamDialogs, RotationStepsSnapsAndLabel) {
  struct Row { int start; std::initializer_list<int> keys; TPanel* TForm20::*panel; int out; const char* label; };
  // Angles are in tenths of a degree. With Q a panel goes to the next multiple of 150 in its
  // direction: 70 becomes 0 or 150, not 220, and -70 becomes -150 or 0, while 0 moves a full step.
  // Without keys Panel6 adds 100 and Panel3 takes 10; Alt cuts Panel5's step to 1.
  const Row rows[] = {
      {0, {'Q'}, &TForm20::Panel4, 150, "15.0° (15.0°)"},
      {0, {'Q'}, &TForm20::Panel3, -150, "-15.0° (345.0°)"},
      {70, {'Q'}, &TForm20::Panel5, 0, "0.0° (0.0°)"},
      {70, {'Q'}, &TForm20::Panel6, 150, "15.0° (15.0°)"},
      {-70, {'Q'}, &TForm20::Panel3, -150, "-15.0° (345.0°)"},
      {-70, {'Q'}, &TForm20::Panel4, 0, "0.0° (0.0°)"},
      {-120, {VK_MENU}, &TForm20::Panel5, -121, "-12.1° (347.9°)"},
      {0, {}, &TForm20::Panel6, 100, "10.0° (10.0°)"},
      {0, {}, &TForm20::Panel3, -10, "-1.0° (359.0°)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.start);
    // The global curfang is both the start value and the result, so it must be set before each
    // showing.
    Unit20::curfang = r.start;
    then(Form20, [&] {
      held(r.keys, [&] { press(Form20->*r.panel); });
      EXPECT_EQ(Form20->Label1->Caption.get().ToUtf8(), r.label);
      tap(VK_RETURN);
    });
    EXPECT_EQ(Form20->ShowModal(), mrOk);
    EXPECT_EQ(Unit20::curfang, r.out);
  }
  Unit20::curfang = -120;
  then(Form20, [] {
    held({VK_MENU}, [] {
      for (int i = 0; i < 5; ++i) tap(VK_LEFT);
    });
    tap(VK_UP);   // does nothing
    EXPECT_EQ(Form20->Label1->Caption.get().ToUtf8(), "-12.5° (347.5°)");
    tap(VK_ESCAPE);
  });
  EXPECT_EQ(Form20->ShowModal(), mrCancel);
  // Five Alt steps lead from -120 to -125, and curang holds the same angle as a positive one: 3600
  // - 125 = 3475. It stays there after Escape.
  EXPECT_EQ(Unit20::curang, 3475);

  // The preview: sky above and ground below the horizon, the sun in the sky; upside down at 180.
  const TColor sky = RGB(0, 128, 255), ground = RGB(0, 200, 0), sun = RGB(255, 255, 0);
  struct Pix { int fang, x, y; TColor colour; };
  // Half a turn takes x, y to 120 - x, 120 - y, so the sun at 80, 40 appears at 40, 80. A whole
  // negative turn, -3600, must look like 0.
  const Pix pixels[] = {{0, 60, 30, sky},     {0, 60, 90, ground}, {0, 80, 40, sun},
                        {0, 5, 5, clWhite},   {1800, 60, 30, ground}, {1800, 60, 90, sky},
                        {1800, 40, 80, sun},  {-3600, 60, 90, ground}};
  for (const Pix& p : pixels) {
    SCOPED_TRACE(testing::Message() << p.fang << " at " << p.x << "," << p.y);
    Unit20::curfang = p.fang;
    then(Form20, [] { tap(VK_ESCAPE); });
    Form20->ShowModal();
    EXPECT_EQ(Form20->Image1->Canvas->Pixels[p.x][p.y], p.colour);
  }
}

TEST_F(ParamDialogs, PickerWrapsHoversConfirmsOnMouseUpAndTakesThePreset) {
  struct Row { int mode, start; WORD key; int out; const char* name; };
  // Items stand five to a row in three rows, and arrows wrap within their own row or column: Right
  // from 4 returns to 0 instead of going on to 5, and Down from 10 returns to 0.
  const Row rows[] = {{0, 4, VK_RIGHT, 0, "Pen"}, {1, 10, VK_DOWN, 0, "Uni-palette"},
                      {2, 0, VK_UP, 10, "Shift"}, {0, 0, VK_LEFT, 4, "Fill 2"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " from " << r.start);
    Unit5::curmod = r.mode;
    Form5->SpinEdit1->Value = r.start;
    then(Form5, [&] {
      tap(r.key);
      EXPECT_EQ(Form5->Label1->Caption.get(), r.name);
      up(VK_RETURN);   // no guard: a release alone confirms
    });
    EXPECT_EQ(Form5->ShowModal(), mrOk);
    EXPECT_EQ(int(Form5->SpinEdit1->Value), r.out);
  }
  Unit5::curmod = 0;
  then(Form5, [] {
    EXPECT_EQ(Form5->Caption.get(), "Tools");
    // Cells are 40 pixels square: 85 div 40 is column 2 and 45 div 40 is row 1, giving 5 * 1 + 2 =
    // 7. Hovering alone moves the selection.
    mouse(Form5->Image1, QEvent::MouseMove, 85, 45);
    EXPECT_EQ(int(Form5->SpinEdit1->Value), 7);
    EXPECT_EQ(Form5->Label1->Caption.get(), "Fill circle");
    // Column 4 of row 2 is item 14. The release both selects it and closes the dialog, with no
    // press before it.
    release(Form5->Image1, 165, 85);
  });
  EXPECT_EQ(Form5->ShowModal(), mrOk);
  EXPECT_EQ(int(Form5->SpinEdit1->Value), 14);
  TCanvas* grid = Form5->Image1->Canvas;
  EXPECT_EQ(grid->Pixels[160 + 2][80 + 20], RGB(255, 170, 0));   // the frame of item 14
  EXPECT_EQ(grid->Pixels[80 + 2][40 + 20], Lg::formback);        // item 7's frame is erased

  // A preset confirms by itself and leaves a queued answer to the window after it.
  Form5->ClickOn(9);
  // The preset has to win over this value: the result below is 9, not 3.
  Form5->SpinEdit1->Value = 3;
  platform::queue_modal_result(mrAbort);
  EXPECT_EQ(Form5->ShowModal(), mrOk);
  EXPECT_EQ(int(Form5->SpinEdit1->Value), 9);
  EXPECT_EQ(platform::queued_modal_answers(), 1);
  // The answer left in the queue would otherwise be taken by the next modal window.
  platform::clear_modal_answers();
  Unit5::clicko = false;
}

// Callers rely on which dialogs act on an Enter or Escape whose key went down elsewhere.
TEST_F(ParamDialogs, KeyUpGuardOnlyWhereCallersExpectIt) {
  struct Row { const char* name; TForm* form; bool guarded; };
  const Row rows[] = {{"force", Form7, true},     {"three sliders", Form14, true},
                      {"shadow", Form15, true},   {"exchange", Form16, true},
                      {"choice", Form6, true},    {"text", Form33, true},
                      {"number", Form13, false},  {"picker", Form5, false},
                      {"rotation", Form20, false}};
  Unit7::lk = Unit14::lk = Unit15::lk = Unit16::lk = Unit6::lk = Unit33::lk = 0;
  Unit13::curpos = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
      // Only a release is sent. A guarded dialog ignores it and stays open until then ends it with
      // mrAbort; an unguarded one closes with the key's own result.
      then(r.form, [key] { up(key); });
      const int released_only = r.form->ShowModal();
      EXPECT_EQ(released_only, r.guarded ? mrAbort : key == VK_RETURN ? mrOk : mrCancel);
      then(r.form, [key] { tap(key); });
      EXPECT_EQ(r.form->ShowModal(), key == VK_RETURN ? mrOk : mrCancel);
      if (r.guarded) {   // the drivers clear the guard before showing
        // The next key's round begins with a bare release that must be ignored again, which needs
        // lk back at 0.
        Unit7::lk = Unit14::lk = Unit15::lk = Unit16::lk = Unit6::lk = Unit33::lk = 0;
      }
    }
  }
}

TEST_F(ParamDialogs, AttachedSamplesComeFromTheSampleListOnWhite) {
  TBitmap pic;
  pic.SetSize(150, 50);
  const TColor colours[] = {clRed, clLime, clBlue};
  for (int i = 0; i < 3; ++i) {
    pic.Canvas->Brush->Color = colours[i];
    pic.Canvas->FillRect(TRect(i * 50, 0, i * 50 + 50, i == 2 ? 25 : 50));   // the last only half
  }
  Form1->effimg->Clear();   // the program's own samples go for this sheet of three
  // The sheet is 150 wide and counts as three samples of 50: 0 red, 1 lime, 2 blue in its upper
  // half only.
  Form1->effimg->Add(&pic, nullptr);
  Form1->AttachSamplesShowBvl(2, 1);
  EXPECT_TRUE(Unit6::showpreview);
  EXPECT_EQ(Form6->Image3->Canvas->Pixels[10][10], clBlue);
  EXPECT_EQ(Form6->Image3->Canvas->Pixels[10][40], clBlack);   // the sample's own unpainted half, not the white ground
  EXPECT_EQ(Form6->Image4->Canvas->Pixels[10][40], clLime);
  // Image4 held the lime sample until now, so white also proves that a missing sample erases the
  // old picture.
  Form1->AttachSamplesShowBvl(0, 7);   // no sample 7: white
  EXPECT_EQ(Form6->Image3->Canvas->Pixels[10][10], clRed);
  EXPECT_EQ(Form6->Image4->Canvas->Pixels[10][10], clWhite);
  // With none in the list, the program's own samples are drawn when a choice first shows them.
  Form1->effimg->Clear();
  Form1->AttachSamplesShowBvl(0, 1);
  EXPECT_GT(Form1->effimg->Count, 60);
  // No dialog is shown in this test to clear the flag, and left set it would carry over to the
  // next choice dialog.
  Unit6::showpreview = false;
}
