// The message box: results of each routine, keys at key-up only when they went down in the box.
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
// Creates the box once and keeps it for the later tests in the same process. The window therefore
// still carries whatever the previous box left in it.
void ensure_box() {
  if (!Unit12::Form12) Unit12::Form12 = new TForm12(Application);
}

// Answers the next box with key events fed to the window's own handlers, as the key filter does.
void answer_with_keys(std::vector<std::pair<WORD, bool>> keys) {
  platform::ModalAnswer a;
  // The keys are captured by copy, because the action runs after this function has returned.
  a.action = [keys] {
    for (auto [vk, down] : keys) {
      // The handlers get a variable of their own, as VCL key handlers take the key by reference
      // and may change it.
      WORD k = vk;
      if (down) Form12->FormKeyDown(Form12, k, TShiftState());
      else Form12->FormKeyUp(Form12, k, TShiftState());
    }
  };
  platform::queue_modal_answer(a);
}
}  // namespace

// The wanted numbers are the Windows results: 1 is IDOK, 6 is IDYES and 7 is IDNO. An empty key
// list closes the box without any key. In the row with only a key-up, Enter must be ignored; if it
// acted, the result would be 6 instead of the 7 that closing gives.
TEST(MessageBox, ResultsByKeysAndClose) {
  ensure_box();
  struct Row { const char* what; int routine; std::vector<std::pair<WORD, bool>> keys; int want; };
  // routine: 0 MsgBox, 1 MsgBoxStop, 2 MsgBoxExcl, 3 MsgBoxYesNo, 4 MsgBoxLang
  const Row rows[] = {
      {"message, Enter", 0, {{VK_RETURN, true}, {VK_RETURN, false}}, 1},
      {"message, Escape", 0, {{VK_ESCAPE, true}, {VK_ESCAPE, false}}, 1},
      {"stop, Space", 1, {{VK_SPACE, true}, {VK_SPACE, false}}, 1},
      {"warning, closed", 2, {}, 1},
      {"question, Space is yes", 3, {{VK_SPACE, true}, {VK_SPACE, false}}, 6},
      {"question, Enter is yes", 3, {{VK_RETURN, true}, {VK_RETURN, false}}, 6},
      {"question, Escape is no", 3, {{VK_ESCAPE, true}, {VK_ESCAPE, false}}, 7},
      {"question, closed is no", 3, {}, 7},
      {"question, Enter released without going down here, then closed", 3, {{VK_RETURN, false}}, 7},
      {"language, Enter is Russian", 4, {{VK_RETURN, true}, {VK_RETURN, false}}, 6},
      {"language, closed is English", 4, {}, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    answer_with_keys(r.keys);
    // No row wants 0, so a routine number missing from the switch can't pass.
    int got = 0;
    switch (r.routine) {
      case 0: got = Unit1::MsgBox("text", "caption"); break;
      case 1: got = Unit1::MsgBoxStop("text", "caption"); break;
      case 2: got = Unit1::MsgBoxExcl("text", "caption"); break;
      case 3: got = Unit1::MsgBoxYesNo("text", "caption"); break;
      case 4: got = Unit1::MsgBoxLang(); break;
    }
    EXPECT_EQ(got, r.want);
    // The box must have used up its answer; one left over would be taken by the next row's box.
    EXPECT_EQ(platform::queued_modal_answers(), 0);
  }
}

// All routines share one window, so each must set everything the one before may have changed. The
// order here matters: the stop box follows a question and has to hide the second button and the
// question's picture, and the language box then has to bring the second button back.
TEST(MessageBox, EachRoutineConfiguresTheWholeWindow) {
  ensure_box();
  Lg::CurLang = Lg2::CurLang = 1;
  // The queued result ends the modal call without any input, and the window's properties can still
  // be read afterwards.
  platform::queue_modal_result(mrCancel);
  Unit1::MsgBoxYesNo("Do it?", "Question");
  EXPECT_EQ(AnsiString(Form12->Caption), "Question");
  EXPECT_EQ(AnsiString(Form12->Label1->Caption), "Do it?");
  EXPECT_TRUE(Form12->Panel2->Visible);
  EXPECT_EQ(AnsiString(Form12->Panel2->Caption), "Yes (ENTER)");
  EXPECT_EQ(AnsiString(Form12->Panel1->Caption), "No (ESC)");
  EXPECT_TRUE(Form12->Image2->Visible);
  EXPECT_FALSE(Form12->Image1->Visible);

  platform::queue_modal_result(mrCancel);
  Unit1::MsgBoxStop("Bad", "Stop");
  EXPECT_FALSE(Form12->Panel2->Visible);
  EXPECT_TRUE(Form12->Image3->Visible);
  EXPECT_FALSE(Form12->Image2->Visible);
  EXPECT_EQ(AnsiString(Form12->Panel1->Caption), "Ok (ENTER)");

  Lg::CurLang = Lg2::CurLang = 0;
  platform::queue_modal_result(mrCancel);
  Unit1::MsgBoxLang();
  EXPECT_EQ(AnsiString(Form12->Caption), "Язык/Language"_a);
  EXPECT_EQ(AnsiString(Form12->Panel2->Caption), "Русский (ENTER)"_a);
  EXPECT_EQ(AnsiString(Form12->Panel1->Caption), "English (ESC)");
  EXPECT_EQ(AnsiString(Form12->Label1->Caption), "Выберите язык интерфейса\rSelect interface language"_a);
}
