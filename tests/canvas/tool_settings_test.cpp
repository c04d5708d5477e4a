// The tool controls: line weight and beam length kept in range, the eyedropper, tool choice
// through the picker with scripted answers, and undo from the menu.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/program_folder_guard.h"
#include "ui/form13.h"
#include "ui/form5.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/unit9.h"
#include "ui/lg.h"

namespace {
// Drives the tool controls by calling the main form's event handlers directly, then reads the
// outcome from the Unit1 globals, the captions and the status bar panels. A handler that opens a
// dialog takes its answer from a queue, so the answer has to be queued before the handler is
// called; a remaining count of zero afterwards shows that the dialog was reached. The scripted
// actions write into the dialogs' own controls, which is why SetUp makes those forms if they are
// missing. It also resets the tool globals, since they outlive a single test.
class ToolSettingsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (!Unit5::Form5) Application->CreateForm(Unit5::Form5);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    Unit1::lasttool = 0;
    Unit1::kist = Unit1::kist2 = true;
  }
  // The weight is kept as the label's text, so cases set and compare strings. The std::string
  // return type copies the characters before the temporary AnsiString is gone.
  static std::string weight() { return form()->Label5->Caption.get().c_str(); }
  static std::string panel(int i) { return form()->StatusBar1->Panels->Items[i]->Text.get().c_str(); }
};

// Queues an OK whose action types v into the number dialog. The action runs later, inside the
// handler under test, so v is captured by value.
void answer_number(int v) {
  platform::queue_modal_answer({mrOk, [v] { Form13->SpinEdit1->Value = v; }, {}, 0});
}

TEST_F(ToolSettingsTest, LineWeightStaysWithinOneToThousand) {
  support::ModalAnswersGuard answers;
  TForm1* f = form();
  enum Control { plus, minus, input, cancelled_input };
  struct Case {
    const char* start;
    Control control;
    int entered;
    // Starts outside the range are pulled back as well: plus on "1001" gives "1000" and minus on
    // "0" gives "1", so the result is clamped and not just stepped. Typed values get the same
    // limits, -30 becoming 1 and 5000 becoming 1000.
    const char* expected;
  } cases[] = {
      {"5", plus, 0, "6"},         {"1000", plus, 0, "1000"},  {"1001", plus, 0, "1000"},
      {"5", minus, 0, "4"},        {"1", minus, 0, "1"},       {"0", minus, 0, "1"},
      {"5", input, 0, "1"},        {"5", input, -30, "1"},     {"5", input, 5000, "1000"},
      {"5", input, 37, "37"},      {"9", cancelled_input, 0, "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " control " + std::to_string(c.control) + " entered " + std::to_string(c.entered));
    f->Label5->Caption = c.start;
    Unit1::cx = 7.5L;
    Unit1::cy = 3.5L;
    // -1 differs from the cursor's 7.5, so the last check of the loop can tell whether the handler
    // copied cx into ocx.
    Unit1::ocx = Unit1::ocy = -1;
    switch (c.control) {
      case plus: f->PanPlusMouseDown(f->PanPlus, mbLeft, {}, 0, 0); break;
      case minus: f->PanMinusMouseDown(f->PanMinus, mbLeft, {}, 0, 0); break;
      case input: answer_number(c.entered); f->Label5MouseDown(f->Label5, mbLeft, {}, 0, 0); break;
      case cancelled_input:
        platform::queue_modal_result(mrCancel);
        f->Label5MouseDown(f->Label5, mbLeft, {}, 0, 0);
        break;
    }
    EXPECT_EQ(weight(), c.expected);
    EXPECT_EQ(answers.remaining(), 0);
    // A change lets a keyboard stroke go on from the cursor; a cancel leaves the stroke alone.
    EXPECT_EQ(Unit1::ocx, c.control == cancelled_input ? -1 : 7.5L);
  }
}

// The range runs from -100000 to 100000, and negative lengths are valid: one step down from 0
// gives -1. A step at either limit leaves the value but still writes it to the panel.
TEST_F(ToolSettingsTest, BeamLengthStaysWithinItsRange) {
  support::ModalAnswersGuard answers;
  TForm1* f = form();
  enum Command { increase, decrease, set, cancelled_set };
  struct Case {
    int start;
    Command command;
    int entered;
    int expected;
  } cases[] = {
      {100000, increase, 0, 100000}, {-100000, decrease, 0, -100000}, {0, increase, 0, 1},
      {0, decrease, 0, -1},          {12, set, -250, -250},            {12, cancelled_set, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " command " + std::to_string(c.command));
    Unit1::beamlen = c.start;
    // Emptied for each case, so that text found there comes from this command; the cancelled case
    // expects it to be still empty.
    f->StatusBar1->Panels->Items[5]->Text = "";
    switch (c.command) {
      case increase: f->N109Click(f->N109); break;
      case decrease: f->N110Click(f->N110); break;
      case set:
        // This dialog hands its value back in Unit7::cur, so the script sets that variable and not
        // a control.
        platform::queue_modal_answer({mrOk, [v = c.entered] { Unit7::cur = v; }, {}, 0});
        f->N108Click(f->N108);
        break;
      case cancelled_set:
        platform::queue_modal_result(mrCancel);
        f->N108Click(f->N108);
        break;
    }
    EXPECT_EQ(Unit1::beamlen, c.expected);
    EXPECT_EQ(answers.remaining(), 0);
    AnsiString head, tail;
    // The expected text is built from the program's own text table, so the check holds in
    // whichever language is set.
    Lg::GR(514, head);
    Lg::GR(1077, tail);
    const std::string shown = (head + IntToStr(c.expected) + tail).c_str();
    EXPECT_EQ(panel(5), c.command == cancelled_set ? "" : shown);
  }
}

// A colour other than FC under the cursor becomes FC and BC stays. When the pixel already has FC's
// colour, FC and BC change places and a note appears: in the second row 0x123456 moves to BC and
// 0xFFFFFF to FC.
TEST_F(ToolSettingsTest, EyedropperPicksOrExchanges) {
  TForm1* f = form();
  struct Case {
    TColor under, fc, bc;
    TColor expected_fc, expected_bc;
    bool message;
  } cases[] = {
      {0x123456, 0x000000, 0xFFFFFF, 0x123456, 0xFFFFFF, false},
      {0x123456, 0x123456, 0xFFFFFF, 0xFFFFFF, 0x123456, true},
  };
  for (const Case& c : cases) {
    f->SetPica(4, 2, c.under);
    // The cursor is fractional; 4.5, 2.5 falls inside pixel 4, 2 painted just above.
    Unit1::cx = 4.5L;
    Unit1::cy = 2.5L;
    Unit1::FC = c.fc;
    Unit1::BC = c.bc;
    f->StatusBar1->Panels->Items[4]->Text = "";
    f->N20Click(f->N20);
    EXPECT_EQ(Unit1::FC, c.expected_fc);
    EXPECT_EQ(Unit1::BC, c.expected_bc);
    EXPECT_EQ(TColor(f->Shape2->Brush->Color), c.expected_fc);
    EXPECT_EQ(TColor(f->Shape3->Brush->Color), c.expected_bc);
    AnsiString note;
    Lg::GR(48, note);
    EXPECT_EQ(panel(4), c.message ? std::string(note.c_str()) : "");
  }
  // The cursor outside the picture picks nothing.
  Unit1::cx = -3.5L;
  // cy still holds 2.5 from the loop, so only x is out of range; 7 is a value the pick would
  // overwrite.
  Unit1::FC = 7;
  f->N20Click(f->N20);
  EXPECT_EQ(Unit1::FC, 7);
}

TEST_F(ToolSettingsTest, ChoosingTheBrushLeavesItLiftedWithTheCross) {
  support::ModalAnswersGuard answers;
  TForm1* f = form();
  // Starts as if a stroke were under way, so the 0 expected below must come from the handler. The
  // same goes for kist, which SetUp left true.
  Unit1::step = 1;
  Unit1::cx = 9.5L;
  Unit1::cy = 8.5L;
  platform::queue_modal_answer({mrOk, [] { Form5->SpinEdit1->Value = 1; }, {}, 0});
  f->N13Click(f->N13);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit5::curmod, 0);
  EXPECT_EQ(Unit1::Instr, 1);
  EXPECT_EQ(Unit1::lasttool, 1);
  EXPECT_EQ(Unit1::step, 0);
  EXPECT_FALSE(Unit1::kist);
  EXPECT_EQ(Unit1::ocx, 9.5L);
  AnsiString name, hint;
  Lg::TL(1, name);
  Lg::PT(1, hint);
  EXPECT_EQ(f->Label2->Caption.get(), name);
  EXPECT_EQ(panel(4), std::string(hint.c_str()));
  TBitmap* face = f->Image2->Picture->Bitmap;
  // Corner of a 32-pixel square centred in the image, so the sampled points follow the image's
  // size.
  const int l = (f->Image2->Width - 32) / 2, t = (f->Image2->Height - 32) / 2;
  EXPECT_EQ(face->pixel_color(l + 10, t + 10), clRed);    // the thin red line on the diagonal
  EXPECT_EQ(face->pixel_color(l + 11, t + 10), clMaroon); // the wide maroon one beside it

  // The pen carries no cross; its hint panel is empty.
  platform::queue_modal_answer({mrOk, [] { Form5->SpinEdit1->Value = 0; }, {}, 0});
  // The button opens the same picker as the menu item. The red pixel must be gone afterwards,
  // which shows that the face was redrawn for the new tool.
  f->Image2Click(f->Image2);
  EXPECT_EQ(Unit1::Instr, 0);
  EXPECT_EQ(panel(4), "");
  EXPECT_NE(f->Image2->Picture->Bitmap->pixel_color(l + 10, t + 10), clRed);
}

TEST_F(ToolSettingsTest, CancelledPickerKeepsTheToolButRemembersTheIndex) {
  support::ModalAnswersGuard answers;
  TForm1* f = form();
  Unit1::Instr = 5;
  Unit1::lasttool = 5;
  // The script changes the index and then cancels: Instr stays 5, while lasttool still takes the 3
  // left in the spin box.
  platform::queue_modal_answer({mrCancel, [] { Form5->SpinEdit1->Value = 3; }, {}, 0});
  f->Image2Click(f->Image2);
  EXPECT_EQ(Unit1::Instr, 5);
  EXPECT_EQ(Unit1::lasttool, 3);
  // Random drawing takes the picker's value without showing it.
  Form5->SpinEdit1->Value = 10;
  // The handler tells the two uses apart by its sender. Nothing is queued for this call, so the
  // index comes from the value set above.
  f->Image2Click(f->N154);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit1::Instr, 10);
  EXPECT_EQ(Unit1::lasttool, 10);
  AnsiString hint;
  // The hint's number is not the tool's: tool 10 shows hint 2.
  Lg::PT(2, hint);
  EXPECT_EQ(panel(4), std::string(hint.c_str()));
}

TEST_F(ToolSettingsTest, UndoFromTheMenuGivesBackThePicture) {
  TForm1* f = form();
  f->InitUndo(640, 480);
  // Has to precede the pixel change, because undo brings back the state stored here. The expected
  // white is the pixel's colour before the green.
  f->WriteUndo();
  f->SetPica(1, 1, 0x00FF00);
  f->N19Click(f->N19);
  EXPECT_EQ(f->GetPica(1, 1), 0xFFFFFF);
}
}  // namespace

namespace {
TEST_F(ToolSettingsTest, LineTypeFromTheListMenu) {
  support::ModalAnswersGuard answers;
  TForm1* f = form();
  if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
  // The list's chosen row is handed back in L, here row 3. The cancelled call below leaves row 1
  // there, and pstyl must not follow it.
  platform::queue_modal_answer({mrOk, [] { Unit9::L.si = 0, Unit9::L.sp = 3; }, {}, 0});
  EXPECT_TRUE(f->CallLineType());
  EXPECT_EQ(Unit1::pstyl, 3);
  platform::queue_modal_answer({mrCancel, [] { Unit9::L.si = 0, Unit9::L.sp = 1; }, {}, 0});
  EXPECT_FALSE(f->CallLineType());
  EXPECT_EQ(Unit1::pstyl, 3);
  EXPECT_EQ(answers.remaining(), 0);
}
}  // namespace
