// The on-screen digit pad types into the focused field and clears only that one.
#include "ui/digit_pad.h"

#include <gtest/gtest.h>

#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"

namespace {
// A shown form with twelve pad keys and two fields. The controls get the form as owner, and the
// fixture deletes none of them itself.
struct PadWindow {
  TForm form{nullptr};
  ui::DigitPad pad{};
  PadWindow() {
    // The loop variable is a reference to the pointer, so the new panels land in pad.keys itself.
    for (TPanel*& k : pad.keys) k = new TPanel(&form);
    pad.first = new TSpinEdit(&form);
    pad.second = new TSpinEdit(&form);
    pad.second->Top = 50;
    form.Show();
  }
  // Takes the index of a key, not its digit: index 1 types 2, index 9 types 0, 10 is Backspace and
  // 11 clears.
  void press(int key) { ui::digit_pad_up(pad, pad.keys[key]); }
};
}  // namespace

TEST(DigitPad, TypesDigitsAndBackspaceIntoTheFocusedField) {
  PadWindow w;
  w.pad.first->Text = "7";
  w.pad.second->Text = "";
  w.pad.second->SetFocus();
  ASSERT_TRUE(support::pump_until([&] { return w.pad.second->Focused(); }));
  w.press(1);   // "2"
  w.press(9);   // "0"
  w.press(4);   // "5"
  // Typed keys take effect through the event loop, so the text is awaited, not read at once.
  ASSERT_TRUE(support::pump_until([&] { return w.pad.second->Text.get() == "205"; }));
  w.press(10);  // Backspace
  ASSERT_TRUE(support::pump_until([&] { return w.pad.second->Text.get() == "20"; }));
  EXPECT_EQ(w.pad.first->Text.get(), "7");
}

TEST(DigitPad, ClearEmptiesOnlyTheFocusedField) {
  PadWindow w;
  w.pad.first->Text = "640";
  w.pad.second->Text = "480";
  w.pad.second->SetFocus();
  ASSERT_TRUE(support::pump_until([&] { return w.pad.second->Focused(); }));
  w.press(11);
  // Clearing has already happened when the call returns, so no pumping is needed here.
  EXPECT_EQ(w.pad.second->Text.get(), "");
  EXPECT_EQ(w.pad.first->Text.get(), "640");
  ui::digit_pad_up(w.pad, &w.form);   // not a pad key: nothing
  EXPECT_EQ(w.pad.first->Text.get(), "640");
}
