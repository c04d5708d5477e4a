// The web engine's side of TWebView. The engine (Qt WebEngine, with its OpenGL) lives in a
// module of its own, modules/webengine.so, loaded the first time a view starts its engine:
// linked into the program it cost every start a fifth of a second and more. Only Qt types
// cross, through virtual calls both ways, so the module needs nothing of the program's code.
#pragma once
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QUrl>

class QWidget;

namespace platform {
// What a page tells its view.
class WebPageEvents {
public:
  virtual ~WebPageEvents() = default;
  virtual void before_navigate(const QUrl& url) = 0;
  // The page asked for a new window at url; no window opens.
  virtual void new_window(const QUrl& url) = 0;
  // alert(text): true when the view took it; else the engine shows its own box unless silent.
  virtual bool alert(const QString& text) = 0;
  virtual void clipboard_text(const QString& text) = 0;   // through window.clipboardData
  virtual void script_title(const QString& title) = 0;    // a title a script set
  virtual void load_started() = 0;
  virtual void title_changed(const QString& title) = 0;
  virtual void load_progress(int percent) = 0;
  virtual void load_finished() = 0;
  virtual void renderer_ended(bool killed, int code) = 0;   // abnormally
};

// One view's engine.
class WebEngineParts {
public:
  virtual ~WebEngineParts() = default;
  virtual QWidget* view() = 0;   // owned by the parent it was made under
  virtual void set_switches(bool images, bool scripts, bool silent) = 0;
  virtual void set_user_agent(const QString& agent) = 0;
  virtual void load(const QUrl& url) = 0;
  // data of the given MIME type as the page at base (at most 2 MB).
  virtual void load_content(const QByteArray& data, const QString& mime, const QUrl& base) = 0;
  enum Action { Stop, Reload, Back, Forward };
  virtual void act(Action a) = 0;
  virtual QUrl url() const = 0;
  virtual QString title() const = 0;
  virtual bool can_go_back() const = 0;
  virtual bool can_go_forward() const = 0;
  // In the engine's own world: runs also while the page's scripts are switched off.
  virtual void run_script(const QString& script) = 0;
  // The page scripts run at each document's creation from the next load on.
  virtual void set_page_scripts(bool clipboard, bool titles) = 0;
  // Asks the page for a notice two animation frames on; painted() counts the notices,
  // painted_size() is the page's viewport at the last one.
  virtual void request_paint_notice() = 0;
  virtual int painted() const = 0;
  virtual QSize painted_size() const = 0;
  virtual long long renderer_pid() const = 0;
  // A fresh, blank page in the view (settings and page scripts to be set again); the old one
  // goes with its renderer, however busy its scripts are.
  virtual void renew_page() = 0;

  // Kept by the view.
  bool busy = false;
  bool back = false, forward = false;
  // The engine applies changed settings a moment later, from the event loop: a load asked for
  // before that waits for it, so that it runs with the new settings.
  bool settings_pending = false;
};

// The module's one entry point: a new engine whose view is a child of parent; data is the folder
// of the one profile's cookies and site data (read when the first engine starts).
using MakeWebEngine = WebEngineParts* (*)(QWidget* parent, WebPageEvents* events, const QString* data);
inline constexpr const char* kMakeWebEngine = "morlinta_make_web_engine";
}  // namespace platform
