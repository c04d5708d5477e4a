// What end-to-end runs read of the program: the main form's caption once it is ready or first
// painted, and every shown window's captions on SIGUSR1.
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <string>

#include "platform/com_controls.h"
#include "platform/forms/form_window.h"
#include "platform/std_controls.h"

namespace platform {
// Writes the main form's caption (UTF-8) to the file the environment variable names, if any: at
// once, or once the events now queued are handled. Written aside and renamed, so that a watcher
// never reads it half-written.
void report_to_test_file(const char* variable, bool at_once) {
  const QByteArray name = qgetenv(variable);
  if (name.isEmpty()) return;
  const auto write = [name] {
    QSaveFile f(QString::fromLocal8Bit(name));
    if (f.open(QIODevice::WriteOnly)) {
      const TForm* main = Application ? Application->MainForm() : nullptr;
      f.write(main ? main->Caption->ToUtf8().c_str() : "");
      f.commit();
    }
  };
  if (at_once) write();
  else QTimer::singleShot(0, write);
}

// For start-up measures: the first time the main form's window is exposed, it is painted once
// the expose is handled, and on screen once the window system has done what that asked.
void note_exposed(QObject* receiver) {
  static bool painted = false;
  if (painted || !Application || !Application->MainForm()) return;
  const QWidget* client = Application->MainForm()->widget();
  if (!client || receiver != client->window()->windowHandle()) return;
  painted = true;
  if (qEnvironmentVariableIsEmpty("MORLINTA_TEST_PAINTED")) return;
  QGuiApplication::sync();
  report_to_test_file("MORLINTA_TEST_PAINTED", true);
}

namespace {
// The caption of a control that shows one, if it is shown.
bool shown_caption(TComponent* c, AnsiString& out) {
  auto* control = dynamic_cast<TControl*>(c);
  if (!control || !control->Showing()) return false;
  if (auto* p = dynamic_cast<TPanel*>(c)) out = p->Caption;
  else if (auto* l = dynamic_cast<TLabel*>(c)) out = l->Caption;
  else if (auto* g = dynamic_cast<TGroupBox*>(c)) out = g->Caption;
  else if (auto* b = dynamic_cast<TButton*>(c)) out = b->Caption;
  else if (auto* k = dynamic_cast<TCheckBox*>(c)) out = k->Caption;
  else if (auto* t = dynamic_cast<TTabSheet*>(c)) out = t->Caption;
  else return false;
  return true;
}
}  // namespace

void add_captions(TComponent* owner, std::string& text) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* c = owner->Components(i);
    AnsiString caption;
    if (shown_caption(c, caption) && !caption.IsEmpty()) {
      std::string line = caption.ToUtf8();
      std::replace(line.begin(), line.end(), '\n', ' ');
      std::replace(line.begin(), line.end(), '\r', ' ');
      text += "\t" + line + "\n";
    }
    add_captions(c, text);
  }
}

// For end-to-end runs, which read what the user reads: with MORLINTA_TEST_CAPTIONS naming a
// file, SIGUSR1 writes there every shown window's caption ("window" and a tab before it) and
// under it the captions of its shown controls (a tab before each), UTF-8.
void write_captions() {
  const QByteArray name = qgetenv("MORLINTA_TEST_CAPTIONS");
  if (name.isEmpty()) return;
  std::string text;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<TForm*>(TControl::from_widget(top));
    if (!form || !top->isVisible()) continue;
    text += "window\t" + form->Caption->ToUtf8() + "\n";
    add_captions(form, text);
  }
  QSaveFile f(QString::fromLocal8Bit(name));
  if (f.open(QIODevice::WriteOnly)) {
    f.write(text.data(), qint64(text.size()));
    f.commit();
  }
}
}  // namespace platform
