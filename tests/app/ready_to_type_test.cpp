// The windows meant for typing open with their first input focused (a field's text selected), so
// that what is typed goes there at once, without a click or Tab first.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "net/form30.h"
#include "platform/edits.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "soundsrc/form43.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form13.h"
#include "ui/form33.h"

namespace {
// Runs each window through one scripted modal session: the queued action samples focus and
// selection while the window is open, and the checks follow once the opening call has returned.
TEST(ReadyToType, EachTypingWindowOpensWithItsFirstInputFocused) {
  support::fresh_main_form();
  app::create_forms();
  support::ModalAnswersGuard answers;
  const struct {
    const char* window;
    // The getters are called only when a row runs, so the table holds no window pointers of its
    // own.
    std::function<TForm*()> form;
    std::function<TWinControl*()> first;
    std::function<void()> open;
  } rows[] = {
      {"new picture (Ctrl+N)", [] { return (TForm*)Form2; }, [] { return Form2->SpinEdit1; },
       [] { Form2->ShowModal(); }},
      {"number dialog", [] { return (TForm*)Unit13::Form13; }, [] { return Unit13::Form13->SpinEdit1; },
       [] { Unit1::Form1->InputNumber(2, "X", "X", "", ""); }},
      {"text input", [] { return (TForm*)Unit33::Form33; }, [] { return Unit33::Form33->RichEdit1; },
       [] { Unit1::Form1->InputText("T", "T", "", false); }},
      {"speech", [] { return (TForm*)Form43; }, [] { return Form43->test; }, [] { Form43->ShowModal(); }},
      {"IRC settings", [] { return (TForm*)Unit30::Form30; }, [] { return Unit30::Form30->Edit1; },
       [] { Unit30::Form30->ShowModal(); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.window);
    bool focused = false;
    std::string selected, text;
    platform::ModalAnswer a;
    a.result = mrCancel;
    a.action = [&] {
      // Focus may arrive only after events are processed, so it is polled rather than read once.
      focused = support::pump_until([&] { return r.first()->Focused(); });
      if (auto* edit = dynamic_cast<TEdit*>(r.first())) {
        text = AnsiString(edit->Text).str();
        // With text "100", SelStart 0 and SelLength 3 give "100"; a bare caret gives "" and fails
        // the comparison below.
        selected = text.substr(std::size_t(int(edit->SelStart)), std::size_t(int(edit->SelLength)));
      }
    };
    // Queued before the window opens, because the opening call is modal and returns only once
    // answered.
    platform::queue_modal_answer(std::move(a));
    r.open();
    EXPECT_TRUE(focused);
    // For an input that is not a TEdit both strings stay empty, so only the focus check counts
    // there.
    EXPECT_EQ(selected, text);
    EXPECT_FALSE(r.form()->Visible);
  }
}
}  // namespace
