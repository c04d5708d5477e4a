// The text tool's edit takes typed text at once, on its first show and on every later one:
// real key events through an X server (Xvfb), typed by xdotool.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <string>

#include "platform/forms.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"
#include "text/form11.h"
#include "text/text_entry_window.h"
#include "text/unit11.h"
#include "ui/lg_helpers.h"

namespace {

// Runs only inside the child started below.
TEST(TextToolFocusX11, DISABLED_ChildOnXvfbTypesIntoTheEdit) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  text_test::TextEntryWindow window;
  TForm11& form = window.form;
  for (const char* word : {"abc", "xyz"}) {
    SCOPED_TRACE(word);
    form.RichEdit1->Text = "";
    std::string typed;
    bool focused = false;
    platform::ModalAnswer answer;
    answer.result = mrCancel;
    answer.action = [&] {
      QWindow* window = form.widget()->window()->windowHandle();
      focused = support::pump_until([&] { return QGuiApplication::focusWindow() == window; }, 20000);
      if (!focused) return;
      if (!support::xdotool({"type", "--delay", "20", word})) return;
      support::pump_until([&] { return AnsiString(form.RichEdit1->Text).str() == word; }, 20000);
      typed = AnsiString(form.RichEdit1->Text).str();
    };
    platform::queue_modal_answer(std::move(answer));
    form.ShowModal();
    EXPECT_TRUE(focused) << "the window never got the X focus";
    EXPECT_EQ(typed, word);
  }
}

TEST(TextToolFocusX11, TypedTextReachesTheEditOnEveryShow) {
  const support::ChildResult r = support::run_under_xvfb("TextToolFocusX11.DISABLED_ChildOnXvfbTypesIntoTheEdit");
  EXPECT_TRUE(r.passed) << r.output;
}

}  // namespace
