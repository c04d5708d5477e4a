// Each button or key that opens a tool window, given twice by a user in a hurry (real X input
// through an X server, Xvfb, from xdotool), opens its window once: the second comes while the
// window is being shown (several pump messages in their OnShow) and goes to that window, or a
// click to the window under the pointer, never reaching the crash trap.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "imaging/form3.h"
#include "net/form30.h"
#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "sound/form31.h"
#include "soundsrc/form39.h"
#include "tools/form37.h"
#include "tools/form41.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"
#include "ui/form9.h"

namespace {
bool focused(TForm* f) {
  QWindow* w = f->widget()->window()->windowHandle();
  return support::pump_until([w] { return QGuiApplication::focusWindow() == w; }, 20000);
}

// xdotool's input: a key typed twice, or two clicks on a control, the second past the
// double-click interval (a click acts at the release of a single click) unless quick.
QStringList key_twice(const char* key) { return {"key", "--delay", "150", key, key}; }
QStringList clicks_on(TControl* c, bool quick) {
  const TPoint at = c->ClientToScreen(TPoint(c->Width / 2, c->Height / 2));
  return {"mousemove", QString::number(at.x), QString::number(at.y),
          "click", "--repeat", "2", "--delay", quick ? "80" : "700", "1"};
}

// A user's input into the window, all of it queued before the first part acts (the program is
// busy meanwhile); then the program goes on with it.
void given_while_busy(TForm* into, const QStringList& input) {
  QWidget* const top = into->widget()->window();
  const TApplication::InputHold busy;   // Qt reads the input and holds it
  ASSERT_TRUE(support::xdotool_read(top, input));
}

struct Row {
  const char* what;
  std::function<QStringList()> input;
  std::function<TForm*()> window;   // the window it opens; asked only once it runs
};

// Gives each row's input to the opener; each window's run is answered once and counted. A
// window not made yet is made by its opener, as on its first use in the program.
void check_rows(TForm* opener, const std::vector<Row>& rows, std::vector<std::string>& caught) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    caught.clear();
    ASSERT_TRUE(focused(opener));
    TForm* window = nullptr;
    int runs = 0;
    platform::queue_modal_answer({mrCancel, [&] {
      window = r.window();
      runs += window->Modal() ? 1 : 0;
      // Answered as a user would, once it is there: what was typed after its opening key has
      // reached it by then.
      focused(window);
      support::pump_until([] { return !platform::keys_on_their_way(); }, 20000);
    }});
    given_while_busy(opener, r.input());
    EXPECT_TRUE(support::pump_until([&] { return runs > 0 && !window->Modal(); }, 20000));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(platform::queued_modal_answers(), 0);
    EXPECT_EQ(caught, std::vector<std::string>{});
  }
}

// Runs only inside the child started below.
TEST(OpenerTwiceX11, DISABLED_ChildEachOpenerGivenTwiceOpensItsWindowOnce) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  platform::clear_held_keys();
  support::fresh_main_form();
  app::create_other_forms();   // what the start makes; the rest is made on first use
  const TExceptionEvent trap = Application->OnException;
  std::vector<std::string> caught;   // what would reach the crash trap
  Application->OnException = [&](TObject*, Exception* e) { caught.push_back(e->Message.ToUtf8()); };
  Form1->SetBounds(0, 0, 780, 560);
  Form1->Show();
  check_rows(Form1, {{"the sound editor (Ctrl+Q)", [] { return key_twice("ctrl+q"); }, [] { return (TForm*)Form31; }},
                     {"the palette (Ctrl+,)", [] { return key_twice("ctrl+comma"); },
                      [] { return (TForm*)Unit3::Form3; }},
                     {"the chat settings (Ctrl+I)", [] { return key_twice("ctrl+i"); },
                      [] { return (TForm*)Unit30::Form30; }},
                     {"the painting editor (Ctrl+E)", [] { return key_twice("ctrl+e"); },
                      [] { return (TForm*)Unit37::Form37; }},
                     {"the 3D editor (Ctrl+H)", [] { return key_twice("ctrl+h"); }, [] { return (TForm*)Unit41::Form41; }}},
             caught);

  // The sound editor's own, with its program pane open (F3), as the user found it.
  bool pane = false;
  platform::queue_modal_answer({mrCancel, [&] {
    if (!focused(Form31)) return;
    support::xdotool({"key", "F3"});
    pane = support::pump_until([] { return Form31->Panel30->Showing(); }, 20000);
    if (!pane) return;
    check_rows(Form31,
               {{"note input, two clicks", [] { return clicks_on(Form31->Panel30, false); }, [] { return (TForm*)Form39; }},
                {"note input (Shift+F7)", [] { return key_twice("shift+F7"); }, [] { return (TForm*)Form39; }},
                {"record, two clicks", [] { return clicks_on(Form31->Panel22, false); },
                 [] { return (TForm*)Unit9::Form9; }},
                {"effects (Ctrl+E)", [] { return key_twice("ctrl+e"); }, [] { return (TForm*)Unit9::Form9; }},
                {"open, two quick clicks", [] { return clicks_on(Form31->Panel5, true); },
                 [] { return (TForm*)Unit9::Form9; }}},
               caught);
  }});
  Form31->ShowModal();
  EXPECT_TRUE(pane) << "the sound editor's program pane never showed";
  Application->OnException = trap;
  Form1->Hide();
}

TEST(OpenerTwiceX11, EachOpenerGivenTwiceOpensItsWindowOnce) {
  const support::ChildResult r = support::run_under_xvfb("OpenerTwiceX11.DISABLED_ChildEachOpenerGivenTwiceOpensItsWindowOnce");
  EXPECT_TRUE(r.passed) << r.output;
}
}  // namespace
