// The text tool's edit takes typed text at once, on its first show and on every later one, and
// Ctrl+Enter confirms by the state of Ctrl when Enter goes down: real key events through an X
// server (Xvfb), typed by xdotool.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"
#include "text/form11.h"
#include "text/text_entry_window.h"
#include "text/unit11.h"
#include "ui/lg_helpers.h"

namespace {

// Shows the window modally and, once it has the X focus, runs typing in it; false when it never
// got the focus. The window then ends with Cancel unless typing ended it.
bool show_and_type(TForm11& form, const std::function<void()>& typing) {
  bool focused = false;
  platform::ModalAnswer answer;
  answer.result = mrCancel;
  answer.action = [&] {
    QWindow* window = form.widget()->window()->windowHandle();
    focused = support::pump_until([&] { return QGuiApplication::focusWindow() == window; }, 20000);
    if (focused) typing();
  };
  platform::queue_modal_answer(std::move(answer));
  form.ShowModal();
  return focused;
}

// Runs only inside the child started below.
TEST(TextToolFocusX11, DISABLED_ChildOnXvfbTypesIntoTheEdit) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  text_test::TextEntryWindow window;
  TForm11& form = window.form;
  for (const char* word : {"abc", "xyz"}) {
    SCOPED_TRACE(word);
    form.RichEdit1->Text = "";
    std::string typed;
    EXPECT_TRUE(show_and_type(form, [&] {
      if (!support::xdotool({"type", "--delay", "20", word})) return;
      support::pump_until([&] { return AnsiString(form.RichEdit1->Text).str() == word; }, 20000);
      typed = AnsiString(form.RichEdit1->Text).str();
    })) << "the window never got the X focus";
    EXPECT_EQ(typed, word);
  }
}

TEST(TextToolFocusX11, TypedTextReachesTheEditOnEveryShow) {
  const support::ChildResult r = support::run_under_xvfb("TextToolFocusX11.DISABLED_ChildOnXvfbTypesIntoTheEdit");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below.
TEST(TextToolKeysX11, DISABLED_ChildOnXvfbTellsCtrlEnterByEntersPress) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  struct Case {
    const char* name;
    std::vector<QStringList> steps;
    bool confirms;
  };
  const Case cases[] = {
      {"Ctrl let go a moment before Enter",
       {{"keydown", "ctrl"}, {"keydown", "Return"}, {"keyup", "ctrl"}, {"keyup", "Return"}}, true},
      {"Ctrl pressed while Enter is held",
       {{"keydown", "Return"}, {"keydown", "ctrl"}, {"keyup", "Return"}, {"keyup", "ctrl"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text_test::TextEntryWindow window;
    TForm11& form = window.form;
    form.RichEdit1->Text = "abc";
    bool typed = true;
    EXPECT_TRUE(show_and_type(form, [&] {
      for (const QStringList& step : c.steps) typed = support::xdotool(step) && typed;
      support::pump_until([] { return !platform::key_held(VK_RETURN) && !platform::key_held(VK_CONTROL); }, 20000);
      support::pump_until([] { return !Unit11::EditMode; }, c.confirms ? 20000 : 200);
    })) << "the window never got the X focus";
    EXPECT_TRUE(typed);
    EXPECT_EQ(!Unit11::EditMode, c.confirms) << (c.confirms ? "Ctrl+Enter did not confirm the text"
                                                             : "Enter confirmed the text as Ctrl+Enter");
  }
}

TEST(TextToolKeysX11, CtrlAtEntersPressDecides) {
  const support::ChildResult r = support::run_under_xvfb("TextToolKeysX11.DISABLED_ChildOnXvfbTellsCtrlEnterByEntersPress");
  EXPECT_TRUE(r.passed) << r.output;
}

}  // namespace
