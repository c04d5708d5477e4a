// A key that acts at its release acts with the modifiers of the chord it was typed in, whether
// its keys come slowly or all at once (Ctrl let go a moment before C).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/keyboard.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"

namespace {
struct Event {
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers mods;   // held before the event, as X gives them (Qt flips a modifier key's own)
};
constexpr QEvent::Type kDown = QEvent::KeyPress, kUp = QEvent::KeyRelease;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier, kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier;

std::string shift_text(TShiftState s) {
  std::string out;
  if (s.Contains(ssShift)) out += "Shift+";
  if (s.Contains(ssCtrl)) out += "Ctrl+";
  if (s.Contains(ssAlt)) out += "Alt+";
  return out;
}

struct KeyUpLog {
  TForm form{nullptr};
  std::vector<std::string> ups;   // each key-up as "Ctrl+67"
  KeyUpLog() {
    platform::clear_held_keys();
    form.OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) { ups.push_back(shift_text(shift) + std::to_string(key)); };
    form.Show();
  }
  ~KeyUpLog() {
    form.Hide();
    platform::clear_held_keys();
  }
};
}  // namespace

TEST(KeyChord, AReleaseKeepsTheModifiersHeldAtItsPress) {
  struct Row {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> ups;
  };
  const Row rows[] = {
      {"slowly", {{kDown, Qt::Key_Control, kNone}, {kDown, Qt::Key_C, kCtrl}, {kUp, Qt::Key_C, kCtrl}, {kUp, Qt::Key_Control, kCtrl}},
       {"Ctrl+67", "17"}},
      {"Ctrl let go first", {{kDown, Qt::Key_Control, kNone}, {kDown, Qt::Key_C, kCtrl}, {kUp, Qt::Key_Control, kCtrl}, {kUp, Qt::Key_C, kNone}},
       {"17", "Ctrl+67"}},
      {"the next plain C is plain",
       {{kDown, Qt::Key_Control, kNone}, {kDown, Qt::Key_C, kCtrl}, {kUp, Qt::Key_Control, kCtrl}, {kUp, Qt::Key_C, kNone},
        {kDown, Qt::Key_C, kNone}, {kUp, Qt::Key_C, kNone}},
       {"17", "Ctrl+67", "67"}},
      {"a release whose press went elsewhere is plain",
       {{kDown, Qt::Key_Control, kNone}, {kDown, Qt::Key_C, kCtrl}, {kUp, Qt::Key_C, kCtrl}, {kUp, Qt::Key_Control, kCtrl},
        {kUp, Qt::Key_C, kNone}},
       {"Ctrl+67", "17", "67"}},
      {"Ctrl pressed while C is held", {{kDown, Qt::Key_C, kNone}, {kDown, Qt::Key_Control, kNone}, {kUp, Qt::Key_C, kCtrl}, {kUp, Qt::Key_Control, kCtrl}},
       {"Ctrl+67", "17"}},
      {"Shift let go first, then Delete", {{kDown, Qt::Key_Shift, kNone}, {kDown, Qt::Key_Delete, kShift}, {kUp, Qt::Key_Shift, kShift}, {kUp, Qt::Key_Delete, kNone}},
       {"16", "Shift+46"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    KeyUpLog log;
    QWindow* win = log.form.widget()->window()->windowHandle();
    ASSERT_NE(win, nullptr);
    for (const Event& e : r.events) {
      QKeyEvent ke(e.type, e.key, e.mods);
      QCoreApplication::sendEvent(win, &ke);
    }
    EXPECT_EQ(log.ups, r.ups);
  }
}

// A press the application never saw (it lost the focus meanwhile) leaves no chord behind.
TEST(KeyChord, FocusLossForgetsTheChord) {
  KeyUpLog log;
  QWindow* win = log.form.widget()->window()->windowHandle();
  ASSERT_NE(win, nullptr);
  for (const Event& e : {Event{kDown, Qt::Key_Control, kNone}, Event{kDown, Qt::Key_C, kCtrl}}) {
    QKeyEvent ke(e.type, e.key, e.mods);
    QCoreApplication::sendEvent(win, &ke);
  }
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &deactivate);
  QKeyEvent up(kUp, Qt::Key_C, kNone);
  QCoreApplication::sendEvent(win, &up);
  EXPECT_EQ(log.ups, std::vector<std::string>{"67"});
}

// Runs only inside the child started below: real key events from the X server, a chord sent
// all at once by xdotool (Ctrl goes up before C) and the same keys one at a time.
TEST(KeyChordX11, DISABLED_ChildOnXvfbTypesCtrlC) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  KeyUpLog log;
  QWindow* win = log.form.widget()->window()->windowHandle();
  ASSERT_TRUE(support::pump_until([win] { return QGuiApplication::focusWindow() == win; }, 20000))
      << "the window never got the X focus";
  const auto typed = [&log](const QStringList& args, std::size_t ups) {
    log.ups.clear();
    if (!support::xdotool(args)) return std::string("xdotool failed");
    support::pump_until([&log, ups] { return log.ups.size() >= ups; }, 20000);
    std::string all;
    for (const std::string& u : log.ups) all += u + " ";
    return all;
  };
  EXPECT_EQ(typed({"key", "ctrl+c"}, 2), "17 Ctrl+67 ");
  EXPECT_EQ(typed({"keydown", "ctrl", "key", "c", "keyup", "ctrl"}, 2), "Ctrl+67 17 ");
  EXPECT_EQ(typed({"key", "c"}, 1), "67 ");
}

TEST(KeyChordX11, ACtrlCTypedAtOnceIsCtrlC) {
  const support::ChildResult r = support::run_under_xvfb("KeyChordX11.DISABLED_ChildOnXvfbTypesCtrlC");
  EXPECT_TRUE(r.passed) << r.output;
}
