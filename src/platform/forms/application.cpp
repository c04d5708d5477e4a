// The application object: the Qt application under it, whose event dispatch traps exceptions,
// the forms in their creation order, the main loop.
#include "platform/forms.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

#include "platform/focus_rule.h"
#include "platform/keyboard.h"
#include "platform/forms/form_window.h"
#include "platform/screen.h"

TApplication* Application = nullptr;

namespace platform {
namespace {
class TrappingApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* e) override {
    try {
      if (auto same = platform::press_keeping_focus(receiver, e)) {   // see focus_rule.h
        const bool r = QApplication::notify(receiver, same.get());
        e->setAccepted(same->isAccepted());
        return r;
      }
      if (e->type() != QEvent::Expose) return QApplication::notify(receiver, e);
      const bool r = QApplication::notify(receiver, e);
      note_exposed(receiver);
      return r;
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
      return false;
    }
  }
};
}  // namespace

TApplication* start_application(int argc, char** argv) {
  static int kept_argc = 0;   // Qt holds a reference to it for the application's lifetime
  kept_argc = argc;
  // Menus stay in their windows, whose layouts count their height: a desktop's global menu
  // would take them out. Not asking for one also makes the first menu bar several times quicker
  // to create.
  if (!qApp) QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  if (!qApp) {
    start_reading_font_configuration();
    new TrappingApplication(kept_argc, argv);
    wait_for_font_configuration();
  }
  // Before any control is made: a label measured before the stand-ins for the program's font
  // names exist would keep the size of another font than the one it is drawn in.
  install_font_substitutions();
  if (!Application) new TApplication();
  if (!Screen) Screen = new TScreen();
  return Application;
}
}  // namespace platform

// ---- TApplication

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  // Title is the program's caption only: Qt's application name names folders (the web engine's
  // under the user's data folder), so it stays the executable's name whatever the title shows.
  platform::install_key_filter();
  platform::watch_windows_on_top();
}

TApplication::~TApplication() {
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::form_created(TForm* f) {
  m_forms.push_back(f);
  if (!m_main_form && !m_main_form_deferred) m_main_form = f;
}

void TApplication::form_destroyed(TForm* f) {
  std::erase(m_forms, f);
  if (m_main_form == f) m_main_form = nullptr;
}

void TApplication::Run() {
  if (m_main_form && !m_terminated) m_main_form->Show();
  if (m_terminated) return;
  platform::close_main_form_on_signals();
  platform::report_to_test_file("MORLINTA_TEST_READY", false);
  QApplication::exec();
}

// A wait inside work that holds the input keeps holding it.
void TApplication::HandleMessage() {
  QCoreApplication::processEvents(input_held() ? QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents
                                               : QEventLoop::WaitForMoreEvents);
}

void TApplication::HandleException(TObject* Sender) {
  auto deliver = [&](Exception& e) {
    try {
      if (OnException) OnException(Sender, &e);
      else ShowException(&e);
    } catch (...) {
      std::fprintf(stderr, "exception in the exception handler\n");
    }
  };
  try {
    throw;
  } catch (Exception& e) {
    deliver(e);
  } catch (const std::exception& e) {
    Exception wrapped(AnsiString::FromUtf8(e.what()));
    deliver(wrapped);
  } catch (...) {
    Exception wrapped(AnsiString("Unknown exception"));
    deliver(wrapped);
  }
}

void TApplication::ShowException(Exception* E) {
  std::fprintf(stderr, "%s\n", E->Message.ToUtf8().c_str());
}

void TApplication::Minimize() {
  for (TForm* f : m_forms) {
    if (f->Visible) f->widget()->window()->showMinimized();
  }
}

void TApplication::Restore() {
  for (TForm* f : m_forms) {
    if (f->Visible) f->widget()->window()->showNormal();
  }
}

void TApplication::BringToFront() {
  if (m_main_form) m_main_form->BringToFront();
}

AnsiString TApplication::ExeName() const {
  std::error_code ec;
  return AnsiString::FromUtf8(std::filesystem::read_symlink("/proc/self/exe", ec).string());
}
