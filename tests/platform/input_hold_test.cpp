// Input held for work that cannot say where it ends: from the first call until the event loop
// waits, keys typed meanwhile stay queued, and they arrive once it waits; a question the work
// opens meanwhile takes none of them. Jobs: what keys, clicks and menu shortcuts do while one
// runs, and the exit that waits for them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/own_process.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"

namespace {

TEST(InputHold, HeldUntilTheLoopWaitsThenTakenAnew) {
  ASSERT_FALSE(Application->input_held());
  Application->hold_input_until_idle();
  Application->hold_input_until_idle();   // one hold, however many calls
  Application->ProcessMessages();
  EXPECT_TRUE(Application->input_held());
  ASSERT_TRUE(support::pump_until([] { return !Application->input_held(); }, 5000));
  {
    // A scoped hold outlives the idle one and is not ended by the loop.
    const TApplication::InputHold scoped;
    Application->hold_input_until_idle();
    EXPECT_FALSE(support::pump_until([] { return false; }, 20));
    EXPECT_TRUE(Application->input_held());
  }
  EXPECT_FALSE(Application->input_held());
  Application->hold_input_until_idle();
  EXPECT_TRUE(Application->input_held());
  ASSERT_TRUE(support::pump_until([] { return !Application->input_held(); }, 5000));
}

// The user's window on a real X server: shown, with the X focus.
void show_focused(TForm& form, QWidget*& window) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  platform::clear_held_keys();
  form.Show();
  window = form.widget()->window();
  ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 20000));
}

// Runs only inside the child started below, on a real X server.
TEST(InputHoldX11, DISABLED_ChildKeyTypedDuringTheWorkArrivesAfterIt) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  platform::clear_held_keys();
  TForm form(nullptr);
  int keys = 0;
  form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    if (key == 'A') ++keys;
  };
  form.Show();
  QWidget* const window = form.widget()->window();
  ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 20000));

  // The work takes the hold and pumps as the progress strip does; Qt has read the key once the
  // later resize is seen.
  Application->hold_input_until_idle();
  ASSERT_TRUE(support::xdotool_read(window, {"key", "a"}));
  EXPECT_EQ(keys, 0);
  EXPECT_FALSE(platform::key_held('A'));

  // The work has ended: the loop waits, and the key acts.
  EXPECT_TRUE(support::pump_until([&] { return keys == 1; }, 20000));
  EXPECT_FALSE(Application->input_held());
}

TEST(InputHoldX11, AKeyTypedDuringTheWorkArrivesAfterIt) {
  const support::ChildResult r = support::run_under_xvfb("InputHoldX11.DISABLED_ChildKeyTypedDuringTheWorkArrivesAfterIt");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below, on a real X server.
TEST(InputHoldX11, DISABLED_ChildQuestionTakesOnlyKeysTypedOnceItShows) {
  TForm form(nullptr);
  QWidget* window = nullptr;
  ASSERT_NO_FATAL_FAILURE(show_focused(form, window));

  // The user presses Escape during the work and holds it; Qt has read the press once the later
  // resize is seen.
  Application->hold_input_until_idle();
  ASSERT_TRUE(support::xdotool_read(window, {"keydown", "Escape"}));

  // The work asks: Escape would cancel the question, A confirms it. Once the question has the
  // keys, Escape goes on repeating for a while; then the user lets it go and types A.
  TForm question(nullptr);
  std::vector<WORD> keys;
  question.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    keys.push_back(key);
    if (key == VK_ESCAPE) question.ModalResult = mrCancel;
    if (key == 'A') question.ModalResult = mrOk;
  };
  QElapsedTimer shown;
  QTimer typist;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    if (!shown.isValid()) {
      if (QGuiApplication::focusWindow() == question.widget()->window()->windowHandle()) shown.start();
      return;
    }
    if (shown.elapsed() < 1500) return;   // past the keyboard's repeat delay
    typist.stop();
    support::xdotool({"keyup", "Escape"});
    support::xdotool({"key", "a"});
  });
  typist.start(20);
  platform::ModalAnswer wait;
  wait.pass = true;
  platform::queue_modal_answer(wait);
  EXPECT_EQ(question.ShowModal(), mrOk);
  EXPECT_EQ(keys, std::vector<WORD>{'A'});
  EXPECT_FALSE(platform::key_held(VK_ESCAPE));
}

TEST(InputHoldX11, AQuestionTheWorkOpensIsNotAnsweredByKeysHeldForTheWork) {
  const support::ChildResult r = support::run_under_xvfb("InputHoldX11.DISABLED_ChildQuestionTakesOnlyKeysTypedOnceItShows");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below, on a real X server. A handler that pumps first (a
// layout shown) and then opens a window: what the user typed meanwhile is typed ahead of that
// window, which takes it; only work that holds the keys (an InputHold, a progress report) makes
// the window a question that takes none of them.
TEST(InputHoldX11, DISABLED_ChildAWindowOpenedAfterAPumpTakesTheKeysTypedAhead) {
  TForm form(nullptr);
  QWidget* window = nullptr;
  ASSERT_NO_FATAL_FAILURE(show_focused(form, window));

  TForm next(nullptr);
  std::vector<WORD> keys;
  next.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    keys.push_back(key);
    if (key == 'A') next.ModalResult = mrOk;
  };
  // Once the window has the focus, a resize asked of the server comes back after every key typed
  // before; with none on its way then, what was typed has arrived, or never will.
  int width = 0;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* const w = next.widget()->window();
    if (!next.Modal() || QGuiApplication::focusWindow() != w->windowHandle()) return;
    if (width == 0) {
      width = w->width() + 3;
      support::xdotool({"windowsize", QString::number(w->winId()), QString::number(width), QString::number(w->height())});
    } else if (w->width() == width && !platform::keys_on_their_way() && next.ModalResult == mrNone) {
      next.ModalResult = mrCancel;
    }
  });
  look.start(20);
  int result = -1;
  bool typed = false;
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {   // a handler run by the event loop
    Application->ProcessMessages();
    typed = support::xdotool_read(window, {"key", "a"});
    platform::ModalAnswer wait;
    wait.pass = true;
    platform::queue_modal_answer(wait);
    result = next.ShowModal();
    loop.quit();
  });
  loop.exec();
  EXPECT_TRUE(typed);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(keys, std::vector<WORD>{'A'});
}

TEST(InputHoldX11, AWindowOpenedAfterAPumpTakesTheKeysTypedAhead) {
  const support::ChildResult r = support::run_under_xvfb("InputHoldX11.DISABLED_ChildAWindowOpenedAfterAPumpTakesTheKeysTypedAhead");
  EXPECT_TRUE(r.passed) << r.output;
}

// A shown form with a menu (a "File" title and a Ctrl+S item) and a panel, that logs what
// reaches it; keys and clicks come to its window as the window system sends them.
struct LoggingForm {
  TForm form{nullptr};
  TPanel* panel = new TPanel(&form);
  TMainMenu* menu = new TMainMenu(&form);
  std::vector<std::string> log;
  LoggingForm() {
    platform::clear_held_keys();
    auto* file = new TMenuItem(menu);
    file->Caption = "File";
    auto* save = new TMenuItem(menu);
    save->Caption = "Save";
    save->ShortCut = ShortCut('S', TShiftState(ssCtrl));
    save->OnClick = [this](TObject*) { log.push_back("Save"); };
    file->Add(save);
    menu->Items->Add(file);
    form.Menu = menu;
    panel->Parent = &form;
    panel->SetBounds(0, 0, 50, 50);
    panel->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("click"); };
    form.OnKeyDown = [this](TObject*, WORD& key, TShiftState) { log.push_back("down " + std::to_string(key)); };
    form.Show();
  }
  ~LoggingForm() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    platform::clear_held_keys();
  }
  QWindow* window() const { return form.widget()->window()->windowHandle(); }
  void key(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, qt_key, mods);
      QCoreApplication::sendEvent(window(), &e);
    }
  }
  void click_at(QPointF at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent e(type, at, window()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QCoreApplication::sendEvent(window(), &e);
    }
  }
  void click_panel() { click_at(QPointF(panel->widget()->mapTo(form.widget()->window(), QPoint(25, 25)))); }
  bool menu_opens_at_a_click() {
    QMenuBar* bar = form.widget()->window()->findChild<QMenuBar*>();
    QAction* title = bar->actions().at(0);
    click_at(QPointF(bar->mapTo(form.widget()->window(), bar->actionGeometry(title).center())));
    const bool opened = title->menu() && title->menu()->isVisible();
    if (title->menu()) title->menu()->hide();
    return opened;
  }
  // Ctrl+S, A and Escape typed, a click on the panel and one on the menu's title: what acted.
  std::vector<std::string> everything() {
    log.clear();
    key(Qt::Key_S, Qt::ControlModifier);
    key(Qt::Key_A);
    key(Qt::Key_Escape);
    click_panel();
    if (menu_opens_at_a_click()) log.push_back("menu");
    return log;
  }
};

const std::vector<std::string> kAllActs = {"Save", "down 65", "down 27", "click", "menu"};

// What acts in a window opened modally now (a question a job asks, a message the end shows);
// `also` runs there too.
std::vector<std::string> acts_in_a_window_opened_now(const std::function<void()>& also = {}) {
  LoggingForm question;
  std::vector<std::string> acts;
  platform::queue_modal_answer({mrOk, [&] {
    acts = question.everything();
    if (also) also();
  }, {}, 0});
  question.form.Visible = false;
  question.form.ShowModal();
  return acts;
}

TEST(Jobs, WhileOneHoldsTheWindowsNothingButItsEscapeActsNotEvenAMenuShortcut) {
  LoggingForm f;
  ASSERT_EQ(f.everything(), kAllActs);
  const struct {
    platform::JobInput input;
    std::vector<std::string> acts;
  } rows[] = {{platform::JobInput::Wait, {}},
              {platform::JobInput::EscapeOnly, {"down 27"}},
              {platform::JobInput::Free, kAllActs}};
  for (const auto& r : rows) {
    SCOPED_TRACE(int(r.input));
    {
      const platform::Job job(r.input);
      EXPECT_EQ(f.everything(), r.acts);
      // A window the job opens takes its keys and clicks as usual.
      EXPECT_EQ(acts_in_a_window_opened_now(), kAllActs);
      EXPECT_EQ(f.everything(), r.acts);   // and back in the job's window, the job's rule
    }
    EXPECT_EQ(f.everything(), kAllActs);
  }
}

// The exit asks every job to stop and waits until the loop the jobs began in waits again; work
// that starts meanwhile is asked to stop at once.
TEST(Jobs, WhatWaitsForThemRunsOnceTheyHaveReturnedToTheirLoop) {
  int ran = 0;
  platform::after_jobs(platform::jobs_loop_depth(), [&ran] { ++ran; });
  EXPECT_EQ(ran, 1);   // nothing runs: at once

  int stops = 0;
  std::optional<platform::Job> download(std::in_place, platform::JobInput::Free, [&stops] { ++stops; });
  std::optional<platform::Job> effect(std::in_place, platform::JobInput::Wait);
  platform::after_jobs(platform::jobs_loop_depth(), [&ran] { ++ran; });
  EXPECT_EQ(stops, 1);
  {
    int late_stops = 0;
    const platform::Job late(platform::JobInput::Free, [&late_stops] { ++late_stops; });
    EXPECT_EQ(late_stops, 1);
  }
  download.reset();
  // A loop further in (a window the effect opened) waits: the effect has not returned yet.
  QEventLoop inner;
  QTimer::singleShot(30, &inner, &QEventLoop::quit);
  inner.exec();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(support::pump_until([&ran] { return ran == 2; }, 50));
  effect.reset();
  EXPECT_TRUE(support::pump_until([&ran] { return ran == 2; }));
  EXPECT_FALSE(support::pump_until([&ran] { return ran > 2; }, 50));   // once
}
// Once the program's end has begun nothing typed, clicked or due acts in the windows there then:
// a key, a menu shortcut, a click on a control or a menu title, a timer's tick. A window the end
// opens (its message about a file it could not write) takes its keys and clicks as usual, while
// the timers stay stopped. The gate stays closed: in a process of its own.
TEST(EndOfInput, OnceTheEndHasBegunNoKeyClickShortcutOrTimerActs) {
  support::in_own_process([] {
    LoggingForm f;
    int ticks = 0;
    TTimer timer(nullptr);
    timer.Interval = 1;
    timer.OnTimer = [&ticks](TObject*) { ++ticks; };
    // Whether the timer ticks before a Qt timer due later than its first tick fires.
    const auto ticks_meanwhile = [&ticks] {
      ticks = 0;
      bool later = false;
      QTimer::singleShot(20, [&later] { later = true; });
      EXPECT_TRUE(support::pump_until([&later] { return later; }));
      return ticks;
    };
    ASSERT_EQ(f.everything(), kAllActs);
    ASSERT_GT(ticks_meanwhile(), 0);

    platform::close_input();
    EXPECT_EQ(f.everything(), std::vector<std::string>{});
    EXPECT_EQ(ticks_meanwhile(), 0);
    EXPECT_TRUE(platform::input_closed());

    int ticks_there = -1;
    EXPECT_EQ(acts_in_a_window_opened_now([&] { ticks_there = ticks_meanwhile(); }), kAllActs);
    EXPECT_EQ(ticks_there, 0) << "a timer ticked in the window the end opened";
    EXPECT_EQ(f.everything(), std::vector<std::string>{});
  });
}

// Runs only inside the child started below, on a real X server, where Qt offers a key with Alt
// to its own shortcuts (the menu bar's accelerators) before the window has it: once the end has
// begun, Alt alone or with a title's letter opens no menu. The gate stays closed: the child runs
// this test alone.
TEST(EndOfInputX11, DISABLED_ChildAltOpensNoMenuOnceTheEndHasBegun) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  platform::clear_held_keys();
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(menu);
  file->Caption = "&File";
  auto* save = new TMenuItem(menu);
  save->Caption = "Save";
  file->Add(save);
  menu->Items->Add(file);
  form.Menu = menu;
  form.SetBounds(10, 10, 300, 200);
  form.Show();
  QWidget* const window = form.widget()->window();
  ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 20000));
  // Whether the keys open a menu; Qt has handled them once the later resize is seen.
  const auto opens = [&](const char* keys) {
    EXPECT_TRUE(support::xdotool_read(window, {"key", keys}));
    const bool opened = QApplication::activePopupWidget() != nullptr;
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    return opened;
  };
  for (const char* keys : {"alt+f", "alt"}) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(opens(keys)) << "no menu opens even before the end";
  }
  platform::close_input();
  for (const char* keys : {"alt+f", "alt"}) {
    SCOPED_TRACE(keys);
    EXPECT_FALSE(opens(keys));
  }
  platform::clear_held_keys();
}

TEST(EndOfInputX11, AltOpensNoMenuOnceTheEndHasBegun) {
  const support::ChildResult r = support::run_under_xvfb("EndOfInputX11.DISABLED_ChildAltOpensNoMenuOnceTheEndHasBegun");
  EXPECT_TRUE(r.passed) << r.output;
}
}  // namespace
