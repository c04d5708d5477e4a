// The number dialog (layouts, keys that act when they went down in it, the value mirror, the
// digit pad, the Math menu) and the text dialog with its guard, through the main window's drivers.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>

#include <climits>
#include <utility>

#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "platform/edits.h"
#include "platform/modal_script.h"
#include "platform/qt_bridge.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/dialog_driving.h"
#include "ui/form13.h"
#include "ui/form33.h"
#include "ui/form9.h"
#include "ui/lg_menu.h"
#include "ui/math_menu.h"
#include "ui/unit9.h"

using namespace dialogs_test;

namespace {
constexpr int kLo = -2147483645, kHi = 2147483645;   // the limits set at start-up

class NumberDialog : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    made(Unit13::Form13);
    made(Unit33::Form33);
    made(Unit9::Form9);
    for (TSpinEdit* e : {Form13->SpinEdit1, Form13->SpinEdit2}) {
      e->MinValue = kLo;
      e->MaxValue = kHi;
    }
    Unit13::forall = false;
    Unit13::volmode = false;
    Unit1::lastmdsi = Unit1::lastmdsp = 0;
    Unit1::lastmdval = "";
  }
  // Shows the dialog in layout mode; the action runs inside it, then Enter confirms unless the
  // action ended it. Returns the modal result (3 when nothing ended the dialog).
  int show(int mode, const std::function<void()>& action) {
    Unit13::curpos = mode;
    answer(mrAbort, [action] {
      EXPECT_TRUE(active(Form13));
      action();
    });
    return Form13->ShowModal();
  }
  // Answers the list menu with item, then (for items 0..3) the text dialog with operand.
  static void answer_math(int item, const char* operand = nullptr) {
    answer(mrAbort, [item] {
      Unit9::L.si = item;
      Unit9::L.sp = 0;
      Form9->ModalResult = mrOk;
    });
    if (!operand) return;
    answer(mrAbort, [operand] {
      EXPECT_TRUE(active(Form33));
      Form33->RichEdit1->Text = operand;
      tap(VK_RETURN);
    });
  }
  Scope scope;
  support::ModalAnswersGuard answers;
};
}  // namespace

TEST_F(NumberDialog, LayoutsSetTextsFieldsAndFocus) {
  Unit13::s1 = "Cap", Unit13::s2 = "Head", Unit13::s3 = "Hint", Unit13::s4 = "First", Unit13::s5 = "Second";
  struct Row { int mode; const char* caption; const char* second; bool second_label, second_value, first_enabled, focus_second; };
  const Row rows[] = {
      {8, "Cap", "Second", true, true, true, false},
      {0, "Set cursor coords", "Y =", true, true, true, false},   // mode 0 after mode 8
      {1, "Set frame delay", "", false, false, true, false},
      {2, "Set loop count", "", false, false, true, false},
      {4, "Shift/copy frames", "will be", true, true, false, true},
      {5, "Freeze frame", "to", true, true, false, true},
      {6, "Frame number", "", true, false, true, false},
      {7, "Cap", "", true, false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    EXPECT_EQ(show(r.mode, [&] {
      EXPECT_EQ(Form13->Caption.get().ToUtf8(), r.caption);
      EXPECT_EQ(Form13->Label3->Caption.get().ToUtf8(), r.second);
      EXPECT_EQ(bool(Form13->Label3->Visible), r.second_label);
      EXPECT_EQ(bool(Form13->SpinEdit2->Visible), r.second_value);
      EXPECT_EQ(bool(Form13->Panel17->Visible), r.second_value);
      EXPECT_EQ(bool(Form13->SpinEdit1->Enabled), r.first_enabled);
      EXPECT_EQ(Form13->ActiveControl.get(), r.focus_second ? Form13->SpinEdit2 : Form13->SpinEdit1);
      tap(VK_RETURN);
    }), mrOk);
  }
  Unit13::forall = true;
  show(1, [] {
    EXPECT_EQ(Form13->Caption.get().ToUtf8(), "Set common delay");
    tap(VK_ESCAPE);
  });
}

TEST_F(NumberDialog, MathKeysActOnlyWhenPressedHereEnterAndEscapeAlwaysAndCtrlEnterSetsForAll) {
  // A W or E release whose key went down in another window (the shortcut that opened the
  // dialog) does nothing, also after the keyboard repeated the held key here: the dialog stays
  // and the Math menu does not open. Enter and Escape act on any release.
  struct Row { WORD key; bool repeated; int result; };
  const Row rows[] = {{VK_RETURN, false, mrOk}, {VK_ESCAPE, false, mrCancel}, {'W', false, mrAbort},
                      {'E', false, mrAbort}, {'E', true, mrAbort}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.key << (r.repeated ? " repeated" : ""));
    EXPECT_EQ(show(8, [r] {
      platform::queue_modal_result(mrCancel);   // the list menu's answer, if it opens
      if (r.repeated) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"), true);
        QCoreApplication::sendEvent(Form13->widget()->window()->windowHandle(), &repeat);
      }
      up(r.key);
      EXPECT_EQ(platform::queued_modal_answers(), 1);
      platform::clear_modal_answers();
    }), r.result);
  }
  EXPECT_EQ(show(1, [] { tap(VK_RETURN); }), mrOk);
  EXPECT_EQ(show(1, [] { tap(VK_ESCAPE); }), mrCancel);
  EXPECT_FALSE(Unit13::forall);
  EXPECT_EQ(show(0, [] {
    Scope::hold({VK_CONTROL});
    tap(VK_RETURN);
    Scope::hold({VK_CONTROL}, false);
  }), mrOk);
  EXPECT_TRUE(Unit13::forall);
}

TEST_F(NumberDialog, MathKeysOnlyActOnShownEnabledFields) {
  struct Row { int mode; WORD key; bool opens; };
  const Row rows[] = {{1, 'E', false}, {2, 'E', false}, {6, 'E', false}, {7, 'E', false},
                      {4, 'W', false}, {5, 'W', false}, {0, 'W', true},  {8, 'E', true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << " key " << char(r.key));
    show(r.mode, [&] {
      platform::queue_modal_result(mrCancel);   // the list menu's answer, if it opens
      tap(r.key);
      EXPECT_EQ(platform::queued_modal_answers(), r.opens ? 0 : 1);
      platform::clear_modal_answers();
      tap(VK_ESCAPE);
    });
  }
}

TEST_F(NumberDialog, MirrorAndDigitPad) {
  Unit13::volmode = true;
  show(8, [] {
    Form13->SpinEdit1->Text = "55";
    EXPECT_EQ(Form13->SpinEdit2->Text.get(), "55");
    tap(VK_ESCAPE);
  });
  Unit13::volmode = false;
  Form13->SpinEdit1->Value = 7;
  show(4, [] {   // the second field has the focus
    Form13->SpinEdit2->Value = 12;
    click(Form13->Panel14);   // Clear
    EXPECT_EQ(Form13->SpinEdit2->Text.get(), "");
    EXPECT_EQ(int(Form13->SpinEdit2->Value), kLo);
    EXPECT_EQ(int(Form13->SpinEdit1->Value), 7);
    click(Form13->Panel5);    // "3"
    click(Form13->Panel12);   // "0"
    click(Form13->Panel13);   // Backspace
    click(Form13->Panel4);    // "2"
    EXPECT_EQ(Form13->SpinEdit2->Text.get(), "32");
    tap('A');                 // letters are not typed into a field
    EXPECT_EQ(Form13->SpinEdit2->Text.get(), "32");
    tap(VK_RETURN);
  });
  EXPECT_EQ(int(Form13->SpinEdit2->Value), 32);
}

TEST_F(NumberDialog, MathMenuPreviewsAndResults) {
  struct Row { int v; int item; const char* operand; int out; };
  const Row rows[] = {
      {37, 12, nullptr, 18},   {-37, 12, nullptr, -18}, {kHi, 21, nullptr, kHi}, {kLo, 21, nullptr, kLo},
      {10, 0, "2,5", 4},       {10, 0, "0", 0},         {10, 0, "abc", 10},      {10, 1, "-1.5", -15},
      {10, 2, "5", 15},        {10, 3, "20", -10},      {kHi, 2, "100", kHi},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.v << " item " << r.item);
    Form13->SpinEdit1->Value = r.v;
    show(0, [&] {
      answer_math(r.item, r.operand);
      click(Form13->Panel16);
      tap(VK_RETURN);
    });
    EXPECT_EQ(int(Form13->SpinEdit1->Value), r.out);
    EXPECT_EQ(Unit1::lastmdsi, r.item);
  }
  EXPECT_EQ(Unit1::lastmdval, "100");
  Form13->SpinEdit1->Value = 37;
  show(0, [] {
    platform::queue_modal_result(mrCancel);
    tap('W');
    tap(VK_ESCAPE);
  });
  EXPECT_EQ(Lg2::calcstrs[8], " (18)");
  EXPECT_EQ(Lg2::calcstrs[0], " (3)");
  EXPECT_EQ(Lg2::calcstrs[17], " (370)");
  EXPECT_EQ(int(Form13->SpinEdit1->Value), 37);
}

TEST_F(NumberDialog, MathMenuKeepsCommaOperandAsPointText) {
  Form13->SpinEdit1->Value = 10;
  show(0, [] {
    answer_math(0, "2,5");
    click(Form13->Panel16);
    tap(VK_ESCAPE);
  });
  EXPECT_EQ(Unit1::lastmdval, "2.5");
  EXPECT_EQ(Form33->RichEdit1->Text(), "2.5");
}

// A field without limits (both 0) clamps a result beyond the integer range instead of wrapping.
TEST_F(NumberDialog, UnlimitedFieldClampsAtTheIntegerRange) {
  TSpinEdit* f = Form13->SpinEdit2;
  f->MinValue = 0;
  f->MaxValue = 0;
  f->Value = kHi;
  show(0, [] {
    answer_math(21);
    tap('E');
    tap(VK_ESCAPE);
  });
  EXPECT_EQ(int(f->Value), INT_MAX);
  EXPECT_EQ(Lg2::calcstrs[17], " (" + IntToStr(INT_MAX) + ")");
}

TEST_F(NumberDialog, DriversFillTheLayoutAndReportOk) {
  answer(mrAbort, [] {
    EXPECT_TRUE(active(Form13));
    EXPECT_EQ(Form13->Caption.get(), "T");
    EXPECT_EQ(Form13->Label1->Caption.get(), "H");
    EXPECT_EQ(Form13->Label4->Caption.get(), "S");
    EXPECT_EQ(Form13->Label2->Caption.get(), "V");
    EXPECT_EQ(int(Form13->SpinEdit2->Value), 0);
    tap(VK_RETURN);
  });
  EXPECT_TRUE(Form1->InputNumber(5, "T", "H", "S", "V"));
  EXPECT_EQ(int(Form13->SpinEdit1->Value), 5);
  answer(mrAbort, [] {
    EXPECT_TRUE(active(Form13));
    EXPECT_EQ(Form13->Label3->Caption.get(), "W2");
    EXPECT_TRUE(Form13->SpinEdit2->Visible);
    tap(VK_ESCAPE);
  });
  EXPECT_FALSE(Form1->InputNumbers(3, 4, "T", "H", "S", "W1", "W2"));
  EXPECT_EQ(int(Form13->SpinEdit2->Value), 4);
}

// Each value label shows its whole text in its own font, right before its field, and covers
// nothing: short labels leave the fields where they stand, long ones move them to the right.
TEST_F(NumberDialog, ValueLabelsFitTheirTextsBeforeTheirFields) {
  struct Row { const char* first; const char* second; bool fields_stay; };
  const Row rows[] = {
      {"X =", "Y =", true},
      {"Samples:", "End:", true},
      {"L, отсчетов:", "Конец:", true},
      {"Количество отсчетов в начале:", "Количество отсчетов в конце:", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.first);
    answer(mrAbort, [&] {
      const TForm13* f = Form13;
      for (auto [label, field] : {std::pair{f->Label2, f->SpinEdit1}, std::pair{f->Label3, f->SpinEdit2}}) {
        const QFontMetrics fm(platform::to_qfont(*label->Font));
        EXPECT_GE(int(label->Width), fm.horizontalAdvance(platform::to_qstring(label->Caption)));
        EXPECT_EQ(label->Left + label->Width + 4, field->Left);
      }
      EXPECT_GE(int(f->Label2->Left), 8);
      EXPECT_GE(int(f->Label3->Left), f->Panel16->Left + f->Panel16->Width + 4);
      EXPECT_EQ(f->SpinEdit1->Left == 132 && f->SpinEdit2->Left == 412, r.fields_stay);
      EXPECT_EQ(f->Panel16->Left, f->SpinEdit1->Left + 121);
      EXPECT_EQ(f->Panel17->Left, f->SpinEdit2->Left + 121);
      tap(VK_ESCAPE);
    });
    Form1->InputNumbers(1, 2, "T", "H", "S", AnsiString::FromUtf8(r.first), AnsiString::FromUtf8(r.second));
  }
}

TEST_F(NumberDialog, TextDialogWaitsForEnterAndKeepsItsGuard) {
  Scope::hold({VK_RETURN});
  QTimer::singleShot(0, [] { Scope::hold({VK_RETURN}, false); });
  bool shown_released = false;
  answer(mrAbort, [&] {
    EXPECT_TRUE(active(Form33));
    shown_released = !platform::key_held(VK_RETURN);
    EXPECT_EQ(Form33->Caption.get(), "Title");
    EXPECT_EQ(Form33->Label1->Caption.get(), "Head");
    up(VK_RETURN);   // went down before the dialog: ignored
    EXPECT_EQ(int(Form33->ModalResult), mrNone);
    tap(VK_RETURN);  // inserts no line break, confirms
  });
  EXPECT_TRUE(Form1->InputText("Title", "Head", "abc", true));
  EXPECT_TRUE(shown_released);
  EXPECT_EQ(Form33->RichEdit1->Text(), "abc");

  answer(mrAbort, [] {
    EXPECT_TRUE(active(Form33));
    EXPECT_EQ(Form33->RichEdit1->Text(), "abc");   // kept without the preset
    up(VK_ESCAPE);
    tap(VK_ESCAPE);
  });
  EXPECT_FALSE(Form1->InputText("Title", "Head", "other", false));
}

// The new-picture dialog offers the same Math menu on its two unlimited size fields.
TEST_F(NumberDialog, NewPictureDialogMathButtonsUseTheMenu) {
  struct Row { bool height; int v, item; int out; };
  const Row rows[] = {{false, 640, 12, 320}, {true, 480, 13, 960}, {false, kHi, 21, INT_MAX}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.v << " item " << r.item);
    TSpinEdit* field = r.height ? Form2->SpinEdit2 : Form2->SpinEdit1;
    ASSERT_EQ(int(field->MinValue), 0);
    ASSERT_EQ(int(field->MaxValue), 0);
    field->Value = r.v;
    answer_math(r.item);
    Form2->Panel16MouseDown(r.height ? Form2->Panel17 : Form2->Panel16, mbLeft, TShiftState(), 0, 0);
    EXPECT_EQ(int(field->Value), r.out);
  }
}
