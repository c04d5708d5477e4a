// A window hidden and shown again at once is mapped only once the window manager has taken it
// back (ICCCM): here the test plays the manager, holding WM_STATE a while after the hide. Dialogs
// tell the manager what they are: their type, their owner, their fixed size, no minimise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QScreen>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <thread>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/gl_view.h"
#include "platform/modal_script.h"
#include "platform/timer.h"
#include "platform/x11_window.h"
#include "support/program_folder_guard.h"
#include "support/real_dialogs.h"
#include "support/temp_files.h"
#include "support/x11_child.h"

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// Runs only inside the child started below, on a real X server. Both ways the platform hides a
// shown window and maps it again: hidden and shown, and its border changed (Qt hides it for that).
TEST(WindowWithdrawalX11, DISABLED_ChildShownAgainOnlyOnceWithdrawn) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  xcb_connection_t* wm = xcb_connect(nullptr, nullptr);   // the manager's own connection
  ASSERT_FALSE(xcb_connection_has_error(wm));
  const xcb_atom_t state = atom(wm, "WM_STATE");
  struct Row { const char* what; std::function<void(TForm&)> hide_and_show; };
  const Row rows[] = {
      {"hidden and shown", [](TForm& f) { f.Hide(); f.Show(); }},
      {"border changed", [](TForm& f) { f.BorderStyle = bsNone; }},
  };
  for (const Row& row : rows) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    form.Show();
    QCoreApplication::processEvents();
    const auto window = xcb_window_t(form.widget()->window()->winId());
    // Managed, as a window manager marks it; withdrawn 150 ms on, said before it is done.
    const std::uint32_t normal[2] = {1, 0};
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, window, state, state, 32, 2, normal);
    std::free(xcb_get_input_focus_reply(wm, xcb_get_input_focus(wm), nullptr));   // done on the server
    std::atomic<bool> withdrawn{false};
    std::thread manager([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      withdrawn = true;
      xcb_delete_property(wm, window, state);
      xcb_flush(wm);
    });
    row.hide_and_show(form);
    const bool waited = withdrawn;
    manager.join();
    EXPECT_TRUE(waited) << row.what;
    EXPECT_TRUE(form.widget()->window()->isVisible()) << row.what;
    EXPECT_EQ(xcb_window_t(form.widget()->window()->winId()), window) << row.what;   // the same window mapped again
    form.Hide();
  }
  xcb_disconnect(wm);
}

TEST(WindowWithdrawalX11, ShownAgainOnlyOnceWithdrawn) {
  const support::ChildResult r = support::run_under_xvfb("WindowWithdrawalX11.DISABLED_ChildShownAgainOnlyOnceWithdrawn");
  EXPECT_TRUE(r.passed) << r.output;
}
// A property of 32-bit values, empty when missing.
std::vector<std::uint32_t> property(xcb_connection_t* c, xcb_window_t w, const char* name) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  std::vector<std::uint32_t> v;
  if (r && r->format == 32) {
    const auto* p = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    v.assign(p, p + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return v;
}

// What a child test shows its windows from: a shown window, and a connection of its own to the
// server that reads what the window manager would.
struct OverOpener {
  xcb_connection_t* const c = xcb_connect(nullptr, nullptr);
  TForm opener{nullptr};
  OverOpener(int w, int h) {
    opener.SetBounds(10, 10, w, h);
    opener.Show();
  }
  ~OverOpener() { xcb_disconnect(c); }
  // On the X11 platform, with the connection made.
  bool ready() const { return QGuiApplication::platformName() == QStringLiteral("xcb") && !xcb_connection_has_error(c); }
  OverOpener(const OverOpener&) = delete;
  OverOpener& operator=(const OverOpener&) = delete;
};

// Runs only inside the child started below.
TEST(DialogWindowX11, DISABLED_ChildDialogsAreOwnedFixedAndNotMinimised) {
  OverOpener x(300, 200);
  ASSERT_TRUE(x.ready());
  xcb_connection_t* const c = x.c;
  TForm& opener = x.opener;
  QWindow* opener_window = opener.widget()->window()->windowHandle();
  const xcb_atom_t dialog_type = atom(c, "_NET_WM_WINDOW_TYPE_DIALOG");
  const std::uint32_t minimise = 8, maximise = 16;   // Motif functions
  const struct {
    const char* what;
    TFormBorderStyle border;
    TBorderIcons icons;
    bool dialog;
  } rows[] = {
      {"dialog border", bsDialog, TBorderIcons() << biSystemMenu << biMinimize << biMaximize, true},
      {"single border, system menu only", bsSingle, TBorderIcons() << biSystemMenu, true},
      {"single border, no icons", bsSingle, TBorderIcons(), true},
      {"single border, all icons", bsSingle, TBorderIcons() << biSystemMenu << biMinimize << biMaximize, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    opener.BringToFront();   // no window manager gives it the focus back
    ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == opener_window; }, 20000));
    TForm form(nullptr);
    form.BorderStyle = r.border;
    form.BorderIcons = r.icons;
    form.SetBounds(40, 40, 200, 120);
    form.Show();
    QCoreApplication::processEvents();
    const auto w = xcb_window_t(form.widget()->window()->winId());
    const std::vector<std::uint32_t> type = property(c, w, "_NET_WM_WINDOW_TYPE");
    EXPECT_EQ(!type.empty() && type[0] == dialog_type, r.dialog);
    const std::vector<std::uint32_t> owner = property(c, w, "WM_TRANSIENT_FOR");
    if (r.dialog) {
      EXPECT_EQ(owner, std::vector<std::uint32_t>{std::uint32_t(opener_window->winId())});
    }
    const std::vector<std::uint32_t> size = property(c, w, "WM_NORMAL_HINTS");   // flags, x, y, w, h, min w, h, max w, h
    ASSERT_GE(size.size(), 9u);
    EXPECT_TRUE((size[0] & 48) == 48 && size[5] == size[7] && size[6] == size[8]) << "not fixed in size";
    const std::vector<std::uint32_t> motif = property(c, w, "_MOTIF_WM_HINTS");   // flags, functions, ...
    ASSERT_GE(motif.size(), 2u);
    const bool can_minimise = !(motif[0] & 1) || (motif[1] & 1) || (motif[1] & minimise);
    const bool can_maximise = !(motif[0] & 1) || (motif[1] & 1) || (motif[1] & maximise);
    EXPECT_EQ(can_minimise, !r.dialog);
    EXPECT_FALSE(can_maximise && r.dialog);
    form.Hide();
  }
}

TEST(DialogWindowX11, DialogsAreOwnedFixedAndNotMinimised) {
  const support::ChildResult r = support::run_under_xvfb("DialogWindowX11.DISABLED_ChildDialogsAreOwnedFixedAndNotMinimised");
  EXPECT_TRUE(r.passed) << r.output;
}

// What the window manager reads of a window: its type, its owner and the Motif functions.
struct Told {
  bool dialog = false;
  std::uint32_t owner = 0;   // 0: none
  bool can_minimise = false, can_maximise = false;
};
Told told(xcb_connection_t* c, xcb_window_t w) {
  Told t;
  const std::vector<std::uint32_t> type = property(c, w, "_NET_WM_WINDOW_TYPE");
  t.dialog = !type.empty() && type[0] == atom(c, "_NET_WM_WINDOW_TYPE_DIALOG");
  const std::vector<std::uint32_t> owner = property(c, w, "WM_TRANSIENT_FOR");
  if (!owner.empty()) t.owner = owner[0];
  const std::vector<std::uint32_t> motif = property(c, w, "_MOTIF_WM_HINTS");   // flags, functions, ...
  const bool all = motif.size() < 2 || !(motif[0] & 1) || (motif[1] & 1);
  t.can_minimise = all || (motif[1] & 8);
  t.can_maximise = all || (motif[1] & 16);
  return t;
}

xcb_window_t window_of(const TForm& f) { return xcb_window_t(f.widget()->window()->winId()); }

// Runs only inside the child started below. Every window shown modally belongs to the window
// that showed it, a modal one included, whatever its border; its type and its minimise and
// maximise follow its border and icons. Shown without a modal run, a normal window is nobody's.
TEST(ModalWindowX11, DISABLED_ChildModalWindowsBelongToTheirOpener) {
  OverOpener x(400, 300);
  ASSERT_TRUE(x.ready());
  xcb_connection_t* const c = x.c;
  TForm& opener = x.opener;
  QWindow* opener_window = opener.widget()->window()->windowHandle();
  const TBorderIcons all = TBorderIcons() << biSystemMenu << biMinimize << biMaximize;
  const struct {
    const char* what;
    TFormBorderStyle border;
    TBorderIcons icons;
    bool dialog, can_minimise, can_maximise;
  } rows[] = {
      {"sizeable border, all icons", bsSizeable, all, false, true, true},
      {"single border, all icons", bsSingle, all, false, true, true},
      {"single border, system menu and minimise", bsSingle, TBorderIcons() << biSystemMenu << biMinimize, false, true, false},
      {"sizeable border, system menu only", bsSizeable, TBorderIcons() << biSystemMenu, false, false, false},
      {"single border, system menu only", bsSingle, TBorderIcons() << biSystemMenu, true, false, false},
      {"dialog border", bsDialog, all, true, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    opener.BringToFront();   // no window manager gives it the focus back
    ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == opener_window; }, 20000));
    TForm form(nullptr), inner(nullptr);
    for (TForm* f : {&form, &inner}) {
      f->BorderStyle = r.border;
      f->BorderIcons = r.icons;
    }
    form.SetBounds(40, 40, 300, 200);
    inner.SetBounds(60, 60, 200, 120);
    Told outer_told, inner_told;
    platform::queue_modal_answer({mrOk, [&] {
      QCoreApplication::processEvents();
      outer_told = told(c, window_of(form));
      EXPECT_TRUE(support::pump_until([&] { return form.Active(); }, 20000));   // the opener of the next
      platform::queue_modal_answer({mrOk, [&] {
        QCoreApplication::processEvents();
        inner_told = told(c, window_of(inner));
      }, "", 0});
      inner.ShowModal();
    }, "", 0});
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(outer_told.owner, window_of(opener));
    EXPECT_EQ(inner_told.owner, window_of(form));
    for (const Told& t : {outer_told, inner_told}) {
      EXPECT_EQ(t.dialog, r.dialog);
      EXPECT_EQ(t.can_minimise, r.can_minimise);
      EXPECT_EQ(t.can_maximise, r.can_maximise);
    }
    if (!r.dialog) {   // the same window shown without a modal run
      form.Show();
      QCoreApplication::processEvents();
      EXPECT_EQ(told(c, window_of(form)).owner, 0u);
      form.Hide();
    }
  }
  // Qt's file, colour and font dialogs, really shown, belong to the window they are opened from.
  for (const support::RealDialog& d : support::real_dialogs()) {
    SCOPED_TRACE(d.what);
    opener.BringToFront();
    ASSERT_TRUE(support::pump_until([&] { return QGuiApplication::focusWindow() == opener_window; }, 20000));
    std::uint32_t owner = 0;
    support::show_real_dialog(d, [&](QWidget* dialog) {
      const auto w = xcb_window_t(dialog->winId());
      support::pump_until([&] { return (owner = told(c, w).owner) != 0; }, 5000);
    });
    EXPECT_EQ(owner, window_of(opener));
  }
}

TEST(ModalWindowX11, ModalWindowsBelongToTheirOpener) {
  const support::ChildResult r = support::run_under_xvfb("ModalWindowX11.DISABLED_ChildModalWindowsBelongToTheirOpener");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below. As a modal window closes, before any event is
// handled, the window it was opened from is the active one again: the server's word of the focus
// comes later (with no window manager, never), and the code after the run and the keys it sends
// would find no active window. So for a form's run, one run inside another and Qt's dialogs.
TEST(ModalWindowX11, DISABLED_ChildTheOpenerIsActiveAsSoonAsAModalWindowCloses) {
  OverOpener x(400, 300);
  ASSERT_TRUE(x.ready());
  TForm& opener = x.opener;
  opener.BringToFront();
  ASSERT_TRUE(support::pump_until([&] { return opener.Active(); }, 20000));
  TForm form(nullptr), inner(nullptr);
  form.SetBounds(40, 40, 300, 200);
  inner.SetBounds(60, 60, 200, 120);
  bool form_took_it = false, inner_took_it = false, form_back = false;
  platform::queue_modal_answer({mrOk, [&] {
    form_took_it = support::pump_until([&] { return form.Active(); }, 20000);
    platform::queue_modal_answer({mrOk, [&] { inner_took_it = support::pump_until([&] { return inner.Active(); }, 20000); }, "", 0});
    inner.ShowModal();
    form_back = form.Active();
  }, "", 0});
  form.ShowModal();
  EXPECT_TRUE(opener.Active()) << "the opener is not active after the form's run";
  ASSERT_TRUE(form_took_it && inner_took_it) << "the modal windows never became active";
  EXPECT_TRUE(form_back) << "the outer modal window is not active after the inner one's run";
  for (const support::RealDialog& d : support::real_dialogs()) {
    SCOPED_TRACE(d.what);
    bool took_it = false;
    support::show_real_dialog(d, [&](QWidget* dialog) {
      took_it = support::pump_until([&] { return dialog->isActiveWindow(); }, 20000);
    });
    EXPECT_TRUE(took_it) << "the dialog never became active";
    EXPECT_TRUE(opener.Active()) << "the opener is not active after the dialog";
    opener.BringToFront();   // for the next row, whatever this one did
    ASSERT_TRUE(support::pump_until([&] { return opener.Active(); }, 20000));
  }
}

TEST(ModalWindowX11, TheOpenerIsActiveAsSoonAsAModalWindowCloses) {
  const support::ChildResult r = support::run_under_xvfb("ModalWindowX11.DISABLED_ChildTheOpenerIsActiveAsSoonAsAModalWindowCloses");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below. A border change (the main window's F4 layouts) makes
// the window anew: the one that was active is active again as soon as the change is made, the
// server's word of the focus coming later (with no window manager, never); one that was not
// leaves the activation where it was.
TEST(FrameX11, DISABLED_ChildABorderChangeKeepsTheActiveWindowActive) {
  OverOpener x(400, 300);
  ASSERT_TRUE(x.ready());
  TForm& other = x.opener;
  const struct {
    const char* what;
    TFormBorderStyle from, to;
    bool active;   // the window changed, else the other one
  } rows[] = {
      {"active, to no border", bsSizeable, bsNone, true},
      {"active, from no border", bsNone, bsSizeable, true},
      {"another active", bsSizeable, bsSingle, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TForm form(nullptr);
    form.BorderStyle = r.from;
    form.SetBounds(60, 60, 300, 200);
    form.Show();
    ASSERT_TRUE(support::pump_until([&] { return form.Active(); }, 20000));
    TForm& active = r.active ? form : other;
    active.BringToFront();
    ASSERT_TRUE(support::pump_until([&] { return active.Active(); }, 20000));
    form.BorderStyle = r.to;
    ASSERT_TRUE(form.widget()->window()->isVisible());
    EXPECT_EQ(form.Active(), r.active);
    EXPECT_TRUE(active.Active());
  }
}

TEST(FrameX11, ABorderChangeKeepsTheActiveWindowActive) {
  const support::ChildResult r = support::run_under_xvfb("FrameX11.DISABLED_ChildABorderChangeKeepsTheActiveWindowActive");
  EXPECT_TRUE(r.passed) << r.output;
}

// openbox managing the child's display for as long as it lives, with its files in a folder of
// its own.
class Openbox {
public:
  explicit Openbox(xcb_connection_t* c) : m_c(c) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
      env.insert(v, QString::fromStdString(m_home.path().string()));
    m_process.setProcessEnvironment(env);
    m_process.start("openbox", {"--sm-disable"});
    m_marks.atom = atom(c, "_MORLINTA_TEST_MARK");
    qApp->installNativeEventFilter(&m_marks);
  }
  ~Openbox() {
    qApp->removeNativeEventFilter(&m_marks);
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) m_process.kill();
    m_process.waitForFinished(10000);
  }
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;
  // True once it manages windows: a window shown now is in its list.
  bool managing() {
    if (!m_process.waitForStarted(10000)) return false;
    QWidget probe;
    probe.setGeometry(0, 0, 20, 20);
    probe.show();
    const auto w = xcb_window_t(probe.winId());
    return support::pump_until([&] {
      const std::vector<std::uint32_t> s = stacking();
      return std::find(s.begin(), s.end(), w) != s.end();
    }, 20000);
  }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }
  // The managed windows, bottom first.
  std::vector<std::uint32_t> stacking() const { return property(m_c, root(), "_NET_CLIENT_LIST_STACKING"); }
  // Returns once openbox and the program have each handled what the other asked until now, a few
  // turns deep (a window shown, framed, placed again by its frame, moved there). What is waited
  // for is their answers to the test, which come whatever the program does with its windows: a
  // look after it is the last word, and a fault fails at that look. `window` is one of the
  // program's. False when an answer did not come.
  bool caught_up(xcb_window_t window) {
    for (int turn = 0; turn < 3; ++turn)
      if (!manager_caught_up() || !program_caught_up(window)) return false;
    return true;
  }

private:
  // Whether an event of the test's connection came that `is` knows.
  bool came(const std::function<bool(const xcb_generic_event_t*)>& is) {
    bool seen = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
      seen = seen || is(e);
      std::free(e);
    }
    return seen;
  }
  // openbox has handled the program's requests until now: they are done on the server first, and
  // openbox reads them before the test's request for a window's frame, which it answers.
  bool manager_caught_up() {
    xcb_connection_t* const program = platform::x_connection();
    std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
    const xcb_atom_t extents = atom(m_c, "_NET_FRAME_EXTENTS");
    if (m_probe == XCB_WINDOW_NONE) {   // never mapped: openbox only answers for it
      m_probe = xcb_generate_id(m_c);
      const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_probe, root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_delete_property(m_c, m_probe, extents);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = m_probe;
    ask.type = atom(m_c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(m_c, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(m_c);
    return support::pump_until([&] {
      return came([&](const xcb_generic_event_t* e) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        return (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == m_probe && p->atom == extents &&
               p->state == XCB_PROPERTY_NEW_VALUE;
      });
    }, 20000);
  }
  // The program has handled the events the server sent it until now: a mark the test puts on
  // one of its windows comes to it after them, and what it posted meanwhile runs next.
  bool program_caught_up(xcb_window_t window) {
    const int marks = m_marks.seen + 1;
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, m_marks.atom, XCB_ATOM_CARDINAL, 32, 1, &marks);
    xcb_flush(m_c);
    const bool seen = support::pump_until([&] { return m_marks.seen == marks; }, 20000);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return seen;
  }
  // Counts the marks as the program's event loop reads them.
  struct Marks : QAbstractNativeEventFilter {
    xcb_atom_t atom = XCB_ATOM_NONE;
    int seen = 0;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
      const auto* e = static_cast<const xcb_generic_event_t*>(message);
      if (type == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
          reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom == atom)
        ++seen;
      return false;
    }
  };

  xcb_connection_t* m_c;
  support::TempDir m_home;
  QProcess m_process;
  xcb_window_t m_probe = XCB_WINDOW_NONE;
  Marks m_marks;
};

xcb_window_t window_of(const QWidget* w) { return xcb_window_t(w->window()->winId()); }

// Runs body with a connection of the child's own to the server and openbox managing the display.
void under_openbox(const std::function<void(xcb_connection_t* c, Openbox& wm)>& body) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  xcb_connection_t* const c = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  support::ModalAnswersGuard answers;
  {
    Openbox wm(c);
    ASSERT_TRUE(wm.managing()) << "openbox does not manage the display (scripts/deps installs it)";
    body(c, wm);
  }
  xcb_disconnect(c);
}

// Runs only inside the child started below, under openbox, with nothing typed (its focus rules
// keep a new window under the focused one then). A window of the program that stays on top is
// shown: every modal window shown meanwhile (a form's run, one run inside another, Qt's file
// dialog) is above it, also when another such window shows during the run; with none shown, a
// modal window belongs to its opener.
TEST(ModalWindowX11, DISABLED_ChildModalWindowsAreAboveWindowsThatStayOnTop) {
  under_openbox([](xcb_connection_t* c, Openbox& wm) {
    const auto above = [&](xcb_window_t upper, xcb_window_t lower) {
      return support::pump_until([&] {
        const std::vector<std::uint32_t> s = wm.stacking();
        const auto u = std::find(s.begin(), s.end(), upper), l = std::find(s.begin(), s.end(), lower);
        return u != s.end() && l != s.end() && u > l;
      }, 20000);
    };
    TForm opener(nullptr), on_top(nullptr), later_on_top(nullptr), form(nullptr), inner(nullptr);
    opener.SetBounds(10, 10, 500, 400);
    for (TForm* f : {&on_top, &later_on_top}) {
      f->FormStyle = fsStayOnTop;
      f->SetBounds(60, 60, 300, 200);   // over the place of every window below
    }
    form.SetBounds(40, 40, 300, 200);
    inner.SetBounds(50, 50, 200, 150);
    opener.Show();
    on_top.Show();
    ASSERT_TRUE(above(window_of(on_top), window_of(opener)));

    bool form_above = false, inner_above = false, inner_above_form = false, file_dialog_above = false,
         above_later_one = false;
    platform::ModalAnswer outer;
    outer.result = mrOk;
    outer.action = [&] {
      form_above = above(window_of(form), window_of(on_top));
      platform::ModalAnswer in;
      in.result = mrOk;
      in.action = [&] {
        inner_above = above(window_of(inner), window_of(on_top));
        inner_above_form = above(window_of(inner), window_of(form));
      };
      platform::queue_modal_answer(std::move(in));
      inner.ShowModal();
      // Qt's own dialog, really shown: closed once it is seen above.
      platform::ModalAnswer real;
      real.pass = true;
      platform::queue_modal_answer(std::move(real));
      QTimer::singleShot(0, [&] {
        QWidget* dialog = nullptr;
        support::pump_until([&] {
          dialog = QApplication::activeModalWidget();
          return dialog && dialog != form.widget()->window();
        }, 20000);
        if (!dialog || dialog == form.widget()->window()) return;
        file_dialog_above = above(window_of(dialog), window_of(on_top));
        dialog->close();
      });
      TSaveDialog save(nullptr);
      save.Execute();
      later_on_top.Show();
      above_later_one = above(window_of(form), window_of(later_on_top));
    };
    platform::queue_modal_answer(std::move(outer));
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(form_above) << "a modal window is under the window that stays on top";
    EXPECT_TRUE(inner_above) << "a modal window shown from another is under the window that stays on top";
    EXPECT_TRUE(inner_above_form) << "a modal window shown from another is under it";
    EXPECT_TRUE(file_dialog_above) << "the file dialog is under the window that stays on top";
    EXPECT_TRUE(above_later_one) << "a modal window is under a window that stays on top shown during its run";

    // With no window that stays on top shown, a modal window belongs to its opener.
    later_on_top.Hide();
    on_top.Hide();
    opener.BringToFront();
    // Asked again now and then: in loaded full runs openbox at times left the one request, made
    // just after the windows on top were hidden, unanswered.
    int turns = 0;
    ASSERT_TRUE(support::pump_until([&] {
      if (opener.Active()) return true;
      if (++turns % 100 == 0) opener.BringToFront();
      return false;
    }, 20000));
    std::uint32_t plain_owner = 0;
    platform::ModalAnswer plain;
    plain.result = mrOk;
    plain.action = [&] {
      QCoreApplication::processEvents();
      plain_owner = told(c, window_of(form)).owner;
    };
    platform::queue_modal_answer(std::move(plain));
    form.ShowModal();
    EXPECT_EQ(plain_owner, window_of(opener)) << "with no window on top, a modal window is not its opener's";
    opener.Hide();
  });
}

TEST(ModalWindowX11, ModalWindowsAreAboveWindowsThatStayOnTop) {
  const support::ChildResult r = support::run_under_xvfb("ModalWindowX11.DISABLED_ChildModalWindowsAreAboveWindowsThatStayOnTop");
  EXPECT_TRUE(r.passed) << r.output;
}

bool in_state(xcb_connection_t* c, xcb_window_t w, const char* state) {
  const std::vector<std::uint32_t> states = property(c, w, "_NET_WM_STATE");
  return std::find(states.begin(), states.end(), atom(c, state)) != states.end();
}

// Runs only inside the child started below, under openbox. A window whose OpenGL view makes its
// native window anew at its first show (the 3D editor's) is, shown modally, its opener's and
// modal to the window manager, as every modal window is.
TEST(ModalWindowX11, DISABLED_ChildAWindowMadeAnewByItsViewStaysOwnedAndModal) {
  under_openbox([](xcb_connection_t* c, Openbox&) {
    TForm opener(nullptr);
    opener.SetBounds(10, 10, 500, 400);
    opener.Show();
    ASSERT_TRUE(support::pump_until([&] { return opener.Active(); }, 20000));
    TForm form(nullptr);
    form.BorderStyle = bsSingle;
    form.SetBounds(40, 40, 400, 300);
    auto* view = new TGLView(&form);
    view->Parent = &form;
    view->SetBounds(0, 0, 300, 200);
    const xcb_window_t first = window_of(form);
    xcb_window_t shown = first;
    Told seen;
    bool modal = false;
    platform::queue_modal_answer({mrOk, [&] {
      support::pump_until([&] {
        shown = window_of(form);
        seen = told(c, shown);
        modal = in_state(c, shown, "_NET_WM_STATE_MODAL");
        return shown != first && seen.owner == window_of(opener) && modal;
      }, 20000);
    }, "", 0});
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_NE(shown, first) << "the view made no native window anew: nothing was tested";
    EXPECT_EQ(seen.owner, window_of(opener)) << "the window made anew belongs to no window";
    EXPECT_TRUE(modal) << "the window made anew is not modal to the window manager";
    opener.Hide();
  });
}

TEST(ModalWindowX11, AWindowMadeAnewByItsViewStaysOwnedAndModal) {
  const support::ChildResult r = support::run_under_xvfb("ModalWindowX11.DISABLED_ChildAWindowMadeAnewByItsViewStaysOwnedAndModal");
  EXPECT_TRUE(r.passed) << r.output;
}

// Where the window lies on the screen with the frame the window manager told, and whether the
// frame was told.
struct OnScreen {
  QRect outer;
  bool framed = false;
};
OnScreen on_screen(xcb_connection_t* c, xcb_window_t w) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
  OnScreen o;
  if (g && t) {
    const std::vector<std::uint32_t> f = property(c, w, "_NET_FRAME_EXTENTS");   // left, right, top, bottom
    o.framed = f.size() == 4 && f[2] > 0;
    const int l = o.framed ? int(f[0]) : 0, r = o.framed ? int(f[1]) : 0, top = o.framed ? int(f[2]) : 0,
              b = o.framed ? int(f[3]) : 0;
    o.outer = QRect(t->dst_x - l, t->dst_y - top, g->width + l + r, g->height + top + b);
  }
  std::free(g);
  std::free(t);
  return o;
}

// Runs only inside the child started below, under openbox. A window centred on the screen is
// centred with the frame the window manager gives it, as learnt from the windows it framed
// before, not with a guess of its size: a sizeable window and a fixed dialog each.
TEST(FrameX11, DISABLED_ChildACentredWindowIsCentredWithItsRealFrame) {
  under_openbox([](xcb_connection_t* c, Openbox& wm) {
    struct Kind {
      const char* what;
      TFormBorderStyle border;
      TBorderIcons icons;
    };
    const Kind kinds[] = {{"sizeable window", bsSizeable, TBorderIcons() << biSystemMenu << biMinimize << biMaximize},
                          {"fixed dialog", bsSingle, TBorderIcons() << biSystemMenu}};
    // Framed, and its bounds are the window's with that frame (the program has read it).
    const auto framed_and_told = [&](TForm& f) {
      if (!wm.caught_up(window_of(f))) return false;
      const OnScreen o = on_screen(c, window_of(f));
      return o.framed && QRect(f.Left, f.Top, f.Width, f.Height) == o.outer;
    };
    // Windows of both kinds framed first, as the program's first windows are.
    for (const Kind& k : kinds) {
      TForm first(nullptr);
      first.BorderStyle = k.border;
      first.BorderIcons = k.icons;
      first.SetBounds(10, 10, 300, 200);
      first.Show();
      EXPECT_TRUE(framed_and_told(first)) << k.what << ": its bounds are not the window's with its frame";
      first.Hide();
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.what);
      TForm form(nullptr);
      form.BorderStyle = k.border;
      form.BorderIcons = k.icons;
      form.Position = poScreenCenter;
      form.ClientWidth = 401;
      form.ClientHeight = 301;
      form.Show();
      EXPECT_TRUE(framed_and_told(form)) << "its bounds are not the window's";
      const QRect outer = on_screen(c, window_of(form)).outer;
      EXPECT_LE(std::abs(outer.left() - area.left() - (area.right() - outer.right())), 1) << "not centred across";
      EXPECT_LE(std::abs(outer.top() - area.top() - (area.bottom() - outer.bottom())), 1) << "not centred down";
      form.Hide();
    }
  });
}

TEST(FrameX11, ACentredWindowIsCentredWithItsRealFrame) {
  const support::ChildResult r = support::run_under_xvfb("FrameX11.DISABLED_ChildACentredWindowIsCentredWithItsRealFrame");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below, under openbox. The first window the program shows
// (the language question, in the message box every later box reuses) is centred before any frame
// is known: once the window manager has framed it, it is centred by that frame, and so again at
// its next showing.
TEST(FrameX11, DISABLED_ChildTheFirstCentredWindowIsCentredOnceFramed) {
  under_openbox([](xcb_connection_t* c, Openbox& wm) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TForm box(nullptr);
    box.BorderStyle = bsSingle;
    box.BorderIcons = TBorderIcons() << biSystemMenu;
    box.Position = poScreenCenter;
    box.ClientWidth = 463;
    box.ClientHeight = 142;
    for (const char* showing : {"first showing", "second showing"}) {
      SCOPED_TRACE(showing);
      box.Show();
      ASSERT_TRUE(wm.caught_up(window_of(box)));
      const OnScreen o = on_screen(c, window_of(box));
      EXPECT_TRUE(o.framed);
      EXPECT_TRUE(QRect(box.Left, box.Top, box.Width, box.Height) == o.outer)
          << "its bounds are not the window's: " << box.Left << "," << box.Top << " " << box.Width << "x" << box.Height
          << " against " << o.outer.x() << "," << o.outer.y() << " " << o.outer.width() << "x" << o.outer.height();
      EXPECT_LE(std::abs(o.outer.left() - area.left() - (area.right() - o.outer.right())), 1) << "not centred across";
      EXPECT_LE(std::abs(o.outer.top() - area.top() - (area.bottom() - o.outer.bottom())), 1) << "not centred down";
      box.Hide();
    }
  });
}

TEST(FrameX11, TheFirstCentredWindowIsCentredOnceFramed) {
  const support::ChildResult r = support::run_under_xvfb("FrameX11.DISABLED_ChildTheFirstCentredWindowIsCentredOnceFramed");
  EXPECT_TRUE(r.passed) << r.output;
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool seen = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(r);
  return seen;
}

// ICCCM: 1 normal, 3 iconic; 0 without the property.
std::uint32_t wm_state(xcb_connection_t* c, xcb_window_t w) {
  const std::vector<std::uint32_t> v = property(c, w, "WM_STATE");
  return v.empty() ? 0 : v[0];
}

// Runs only inside the child started below, under openbox, which offers a minimise button on
// every window whatever the window asks: a dialog with the system menu only comes back when it
// is minimised so (as its button does, ICCCM's request to the window manager); a window with a
// minimise button stays minimised.
TEST(DialogWindowX11, DISABLED_ChildADialogWithoutMinimiseComesBackWhenMinimised) {
  under_openbox([](xcb_connection_t* c, Openbox&) {
    TForm opener(nullptr);
    opener.SetBounds(10, 10, 400, 300);
    opener.Show();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const struct {
      const char* what;
      TBorderIcons icons;
      bool comes_back;
    } rows[] = {{"dialog with the system menu only", TBorderIcons() << biSystemMenu, true},
                {"window with a minimise button", TBorderIcons() << biSystemMenu << biMinimize, false}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.what);
      TForm form(nullptr);
      form.BorderStyle = bsSingle;
      form.BorderIcons = r.icons;
      form.SetBounds(40, 40, 200, 120);
      form.Show();
      const xcb_window_t w = window_of(form);
      // Shown and active: an activation still on its way would bring it back from the manager.
      ASSERT_TRUE(support::pump_until([&] { return wm_state(c, w) == 1 && viewable(c, w) && form.Active(); }, 20000));
      // The window manager's answers as they come: a window given back at once may be seen
      // iconic by no look at it, but its state changed twice.
      const std::uint32_t properties = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &properties);
      const xcb_atom_t state = atom(c, "WM_STATE");
      int changes = 0;
      bool iconic = false;
      const auto minimised = [&] {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
          const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
          if ((ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == w && p->atom == state) ++changes;
          std::free(ev);
        }
        iconic = iconic || wm_state(c, w) == 3;
        return iconic || changes >= 2;
      };
      xcb_client_message_event_t e{};
      e.response_type = XCB_CLIENT_MESSAGE;
      e.format = 32;
      e.window = w;
      e.type = atom(c, "WM_CHANGE_STATE");
      e.data.data32[0] = 3;
      xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&e));
      xcb_flush(c);
      ASSERT_TRUE(support::pump_until(minimised, 20000)) << "the window manager did not minimise it";
      if (r.comes_back) {
        EXPECT_TRUE(support::pump_until([&] { return wm_state(c, w) == 1 && viewable(c, w); }, 10000))
            << "it stays minimised";
      } else {
        EXPECT_TRUE(support::pump_until([&] { return form.widget()->window()->isMinimized(); }, 10000));
        EXPECT_EQ(wm_state(c, w), 3u);
        form.widget()->window()->showNormal();
      }
      form.Hide();
    }
    opener.Hide();
  });
}

TEST(DialogWindowX11, ADialogWithoutMinimiseComesBackWhenMinimised) {
  const support::ChildResult r = support::run_under_xvfb("DialogWindowX11.DISABLED_ChildADialogWithoutMinimiseComesBackWhenMinimised");
  EXPECT_TRUE(r.passed) << r.output;
}

// The test as the window manager, on a connection of its own: it does what the program's
// windows ask (map, move, size), but passes over the first map requests of one window, as a
// manager still busy with that window's last hide loses them.
class LosingManager {
public:
  LosingManager() : m_c(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(m_c)) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* e = xcb_request_check(m_c, xcb_change_window_attributes_checked(m_c, root, XCB_CW_EVENT_MASK, &mask));
    m_managing = e == nullptr;   // another manager would hold the redirect
    std::free(e);
    // Events that a reply's wait read off the socket wake no notifier: looked at on a tick too.
    m_tick.callOnTimeout([this] { handle(); });
    m_tick.start(10);
  }
  ~LosingManager() { xcb_disconnect(m_c); }
  LosingManager(const LosingManager&) = delete;
  LosingManager& operator=(const LosingManager&) = delete;
  bool managing() const { return m_managing; }
  void lose(xcb_window_t w, int count) {
    m_lost = w;
    m_to_lose = count;
  }
  int requests(xcb_window_t w) const { return int(std::count(m_requests.begin(), m_requests.end(), w)); }

private:
  void handle() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
      const int kind = e->response_type & 0x7f;
      if (kind == XCB_MAP_REQUEST) {
        const xcb_window_t w = reinterpret_cast<xcb_map_request_event_t*>(e)->window;
        m_requests.push_back(w);
        if (w == m_lost && m_to_lose > 0) --m_to_lose;
        else xcb_map_window(m_c, w);
      } else if (kind == XCB_CONFIGURE_REQUEST) {
        const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(e);
        std::uint32_t values[7];
        int n = 0;
        if (r->value_mask & XCB_CONFIG_WINDOW_X) values[n++] = std::uint32_t(std::int32_t(r->x));
        if (r->value_mask & XCB_CONFIG_WINDOW_Y) values[n++] = std::uint32_t(std::int32_t(r->y));
        if (r->value_mask & XCB_CONFIG_WINDOW_WIDTH) values[n++] = r->width;
        if (r->value_mask & XCB_CONFIG_WINDOW_HEIGHT) values[n++] = r->height;
        if (r->value_mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[n++] = r->border_width;
        if (r->value_mask & XCB_CONFIG_WINDOW_SIBLING) values[n++] = r->sibling;
        if (r->value_mask & XCB_CONFIG_WINDOW_STACK_MODE) values[n++] = r->stack_mode;
        xcb_configure_window(m_c, r->window, r->value_mask, values);
      }
      std::free(e);
    }
    xcb_flush(m_c);
  }
  xcb_connection_t* m_c;
  bool m_managing = false;
  QTimer m_tick;
  std::vector<xcb_window_t> m_requests;
  xcb_window_t m_lost = XCB_WINDOW_NONE;
  int m_to_lose = 0;
};

// Runs only inside the child started below. A modal window the window system does not show in
// time is shown anew, and the run goes on as usual once it is seen; one it never shows ends its
// run unanswered, the user told through the program's handler, rather than take every key and
// click unseen.
TEST(ModalWindowX11, DISABLED_ChildAModalWindowNeverShownIsShownAnewOrEnds) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  xcb_connection_t* const c = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  support::ModalAnswersGuard answers;
  std::vector<TForm*> told;
  platform::set_window_not_shown_handler([&](TForm* f) { told.push_back(f); });
  {
    LosingManager wm;
    ASSERT_TRUE(wm.managing());
    TForm opener(nullptr);
    opener.SetBounds(10, 10, 400, 300);
    opener.Show();

    TForm late(nullptr);
    late.SetBounds(40, 40, 200, 120);
    const xcb_window_t w = window_of(late);
    wm.lose(w, 1);
    bool seen = false;
    platform::queue_modal_answer({mrOk, [&] { seen = support::pump_until([&] { return viewable(c, w); }, 20000); }});
    EXPECT_EQ(late.ShowModal(), mrOk);
    EXPECT_TRUE(seen) << "the window whose map request was lost is not shown";
    EXPECT_EQ(wm.requests(w), 2);
    EXPECT_TRUE(told.empty());

    TForm never(nullptr);
    never.SetBounds(40, 40, 200, 120);
    const xcb_window_t n = window_of(never);
    wm.lose(n, 1000);
    TTimer failsafe(nullptr);   // without the check the run would wait unseen; this ends it otherwise
    failsafe.Interval = 30000;
    failsafe.OnTimer = [&](TObject*) { never.ModalResult = mrAbort; };
    platform::ModalAnswer wait;   // left to the user, who cannot see it
    wait.pass = true;
    platform::queue_modal_answer(wait);
    EXPECT_EQ(never.ShowModal(), mrCancel);
    EXPECT_EQ(told, std::vector<TForm*>{&never});
    EXPECT_EQ(wm.requests(n), 2);
    opener.Hide();
  }
  platform::set_window_not_shown_handler(nullptr);
  xcb_disconnect(c);
}

TEST(ModalWindowX11, AModalWindowNeverShownIsShownAnewOrEnds) {
  const support::ChildResult r = support::run_under_xvfb("ModalWindowX11.DISABLED_ChildAModalWindowNeverShownIsShownAnewOrEnds");
  EXPECT_TRUE(r.passed) << r.output;
}

// Runs only inside the child started below, under openbox. A window whose place lies wholly off
// the screens (left on a screen since gone, or where a window manager moved it) is shown modally
// on the screen: its run takes every key and click, so it must be seen.
TEST(ModalWindowX11, DISABLED_ChildAModalWindowPlacedOffTheScreensIsShownOnTheScreen) {
  under_openbox([](xcb_connection_t* c, Openbox&) {
    TForm opener(nullptr);
    opener.SetBounds(10, 10, 400, 300);
    opener.Show();
    const struct {
      const char* where;
      int left, top;
    } rows[] = {{"left of the screens", -3000, 40}, {"below them", 40, 5000}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.where);
      TForm form(nullptr);
      form.SetBounds(r.left, r.top, 200, 120);
      bool seen = false;
      platform::queue_modal_answer({mrOk, [&] { seen = support::pump_until([&] { return viewable(c, window_of(form)); }, 20000); }});
      EXPECT_EQ(form.ShowModal(), mrOk);
      EXPECT_TRUE(seen) << "the modal window is not on the screen";
    }
    opener.Hide();
  });
}

TEST(ModalWindowX11, AModalWindowPlacedOffTheScreensIsShownOnTheScreen) {
  const support::ChildResult r = support::run_under_xvfb("ModalWindowX11.DISABLED_ChildAModalWindowPlacedOffTheScreensIsShownOnTheScreen");
  EXPECT_TRUE(r.passed) << r.output;
}
}  // namespace
