// The windows a modal window blocks take no clicks or keys from the moment its run begins, also
// while its OnShow still pumps messages before it shows: an opener clicked or typed twice shows
// its window once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"

namespace {
// An opener whose button (at the press, so that a double click's second press counts too) and
// F7 show a window modally; the window's OnShow pumps messages before it shows, as the sound
// editor's note input does. The opener runs modally itself, as the sound editor does. Every
// exception of a handler is kept.
struct OpenerOfAModalWindow {
  TExceptionEvent saved_handler = Application->OnException;
  std::vector<std::string> caught;
  TForm opener{nullptr};
  TPanel* const button = new TPanel(&opener);
  TForm window{nullptr};
  TPanel* const ok = new TPanel(&window);
  int opens = 0;                    // the opener's handler ran
  std::vector<int> results;         // of each ShowModal that returned
  std::function<void()> on_show;    // more work of the window's OnShow, before its pump

  OpenerOfAModalWindow() {
    Application->OnException = [this](TObject*, Exception* e) { caught.push_back(e->Message.ToUtf8()); };
    opener.SetBounds(20, 20, 240, 140);
    button->SetBounds(10, 10, 80, 30);
    const auto open = [this] {
      ++opens;
      results.push_back(window.ShowModal());
    };
    button->OnMouseDown = [open](TObject*, TMouseButton, TShiftState, int, int) { open(); };
    opener.OnKeyDown = [open](TObject*, WORD& key, TShiftState) {
      if (key == VK_F7) open();
    };
    window.SetBounds(400, 300, 200, 120);
    ok->SetBounds(10, 10, 80, 30);
    ok->OnClick = [this](TObject*) { window.ModalResult = mrOk; };
    window.OnShow = [this](TObject*) {
      if (on_show) on_show();
      Application->ProcessMessages();
    };
  }
  ~OpenerOfAModalWindow() { Application->OnException = saved_handler; }
  OpenerOfAModalWindow(const OpenerOfAModalWindow&) = delete;
  OpenerOfAModalWindow& operator=(const OpenerOfAModalWindow&) = delete;

  // Runs rows while the opener runs modally.
  void while_opener_runs(const std::function<void()>& rows) {
    bool ran = false;
    platform::queue_modal_answer({mrCancel, [&] {
      rows();
      ran = true;
    }});
    opener.ShowModal();
    EXPECT_TRUE(ran);
  }
  QWidget* opener_window() const { return opener.widget()->window(); }
  bool opener_focused() const { return QGuiApplication::focusWindow() == opener_window()->windowHandle(); }
};

// A click as the program's own input posts it, at the control's corner.
void click(TControl* c) {
  const TPoint at = c->ClientToScreen(TPoint(5, 5));
  SetCursorPos(at.x, at.y);
  platform::mouse_event(platform::kMouseLeftDown | platform::kMouseLeftUp, 0, 0);
}

void press_f7() {
  platform::keybd_event(VK_F7, platform::kKeyEventDown);
  platform::keybd_event(VK_F7, platform::kKeyEventUp);
}

// Both inputs are queued before the first acts; the second comes to the opener during the
// window's OnShow. The window takes its own click, and once its run is over the opener takes
// its clicks again. (Here the second posted click never reaches the opener, blocked or not: the
// keys show the opener run twice; the child below gives it real clicks.)
TEST(BlockedInput, AnOpenerGivenTwoClicksOrKeysShowsItsWindowOnce) {
  support::ModalAnswersGuard answers;
  OpenerOfAModalWindow x;
  const struct {
    const char* what;
    std::function<void()> twice;
  } rows[] = {
      {"two clicks", [&] { click(x.button); click(x.button); }},
      {"two keys", [] { press_f7(); press_f7(); }},
  };
  x.while_opener_runs([&] {
    for (const auto& r : rows) {
      SCOPED_TRACE(r.what);
      ASSERT_TRUE(support::pump_until([&] { return x.opener_focused(); }));
      x.opens = 0;
      x.results.clear();
      platform::queue_modal_answer({mrCancel, [&] { click(x.ok); }});
      r.twice();
      ASSERT_TRUE(support::pump_until([&] { return !x.results.empty(); }));
      QCoreApplication::processEvents();
      EXPECT_EQ(x.opens, 1);
      EXPECT_EQ(x.results, std::vector<int>{mrOk});   // its own button ended it
      EXPECT_EQ(x.caught, std::vector<std::string>{});
    }
    platform::queue_modal_result(mrOk);
    click(x.button);
    EXPECT_TRUE(support::pump_until([&] { return x.results.size() == 2; }));
    EXPECT_EQ(x.opens, 2);
  });
}

// Runs only inside the child started below, on a real X server: the server's input goes through
// Qt's own check of modal windows, which begins only once the window shows. The second click (a
// double click) or key comes while the window's OnShow pumps messages.
TEST(BlockedInputX11, DISABLED_ChildInputDuringTheWindowsShowLeavesTheOpenerAlone) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  platform::clear_held_keys();
  support::ModalAnswersGuard answers;
  OpenerOfAModalWindow x;
  QWidget* const top = x.opener_window();
  x.while_opener_runs([&] {
    const TPoint at = x.button->ClientToScreen(TPoint(5, 5));
    const struct {
      const char* what;
      QStringList input;
    } rows[] = {
        {"a click", {"mousemove", QString::number(at.x), QString::number(at.y), "click", "1"}},
        {"F7", {"key", "F7"}},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.what);
      ASSERT_TRUE(support::pump_until([&] { return x.opener_focused(); }, 20000));
      x.opens = 0;
      x.results.clear();
      bool again = false;
      x.on_show = [&] {
        if (std::exchange(again, true)) return;
        EXPECT_TRUE(support::xdotool_read(top, r.input));   // and this pump has handled it
      };
      platform::queue_modal_result(mrOk);
      ASSERT_TRUE(support::xdotool(r.input));
      ASSERT_TRUE(support::pump_until([&] { return !x.results.empty(); }, 20000));
      EXPECT_TRUE(again);
      EXPECT_EQ(x.opens, 1);
      EXPECT_EQ(x.results, std::vector<int>{mrOk});
      EXPECT_EQ(x.caught, std::vector<std::string>{});
    }
  });
}

TEST(BlockedInputX11, InputDuringTheWindowsShowLeavesTheOpenerAlone) {
  const support::ChildResult r =
      support::run_under_xvfb("BlockedInputX11.DISABLED_ChildInputDuringTheWindowsShowLeavesTheOpenerAlone");
  EXPECT_TRUE(r.passed) << r.output;
}
}  // namespace
