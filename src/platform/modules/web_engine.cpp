// The web engine module (modules/webengine.so): the only file that includes Qt WebEngine.
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

#include <cstdlib>

#include "platform/net/web_engine.h"

namespace platform {
namespace {
// The engine's renderers refuse to start as root inside their sandbox; tests and CI run as root,
// so only then the sandbox is switched off (a user's normal run keeps it). Read once, when the
// first profile starts, so it is set before that.
void prepare_engine_environment() {
  if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

// One profile for all views: cookies and site data in the program folder, the HTTP cache in
// memory so that the folder does not grow with every page visited.
QWebEngineProfile* shared_profile(const QString& data) {
  static QWebEngineProfile* profile = nullptr;
  if (!profile) {
    prepare_engine_environment();
    profile = new QWebEngineProfile(QStringLiteral("oxa"), qApp);
    profile->setPersistentStoragePath(data);
    profile->setCachePath(data);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  }
  return profile;
}

// Console lines that begin so are the bridge's own messages to the view, not the page's output.
const QString kBridgeMark = QStringLiteral("\x01morlinta-view:");

// The clipboard object of pages run with the bridge: text formats go to the view through the
// console; reading the clipboard is not offered.
const char* const kClipboardScript = R"(
if (!window.clipboardData) {
  window.clipboardData = {
    setData: function(format, text) {
      var f = String(format).toLowerCase();
      if (f != 'text' && f != 'text/plain') return false;
      console.log('\x01morlinta-view:clip:' + String(text));
      return true;
    },
    getData: function(format) { return ''; },
    clearData: function(format) { return false; }
  };
}
)";

// Each title a script sets is told to the view at once, through the page's own title setter.
const char* const kTitleScript = R"(
(function() {
  var d = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
  if (!d || !d.set) return;
  Object.defineProperty(Document.prototype, 'title', {
    configurable: true, enumerable: d.enumerable, get: d.get,
    set: function(v) {
      d.set.call(this, v);
      if (this === window.document) console.log('\x01morlinta-view:title:' + String(v));
    }
  });
})();
)";

// The hidden page that a new-window request gets: it never loads anything, it only hands the
// address to the view that asked.
class WindowCatcher : public QWebEnginePage {
public:
  WindowCatcher(QWebEngineProfile* profile, WebPageEvents* events) : QWebEnginePage(profile), m_events(events) {}

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    deleteLater();
    m_events->new_window(url);
    return false;
  }

private:
  WebPageEvents* m_events;
};

class ViewPage : public QWebEnginePage {
public:
  ViewPage(QWebEngineProfile* profile, WebPageEvents* events) : QWebEnginePage(profile), m_events(events) {}
  bool silent = true;
  int painted = 0;       // paint notices received
  QSize painted_size;    // the page's viewport at the last one

  // The view has a new page: this one says nothing more and goes, with its renderer, as soon as
  // no dialog of its own is on the stack (its box may be up).
  void retire() {
    m_retired = true;
    if (m_in_dialog == 0) go();
  }

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (m_retired) return false;
    m_events->before_navigate(url);
    return true;
  }
  QWebEnginePage* createWindow(WebWindowType) override {
    return m_retired ? nullptr : new WindowCatcher(profile(), m_events);
  }
  void javaScriptAlert(const QUrl& origin, const QString& msg) override {
    const Dialog d(this);
    if (m_retired || m_events->alert(msg)) return;
    if (!silent) QWebEnginePage::javaScriptAlert(origin, msg);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& msg) override {
    const Dialog d(this);
    return silent || m_retired ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result) override {
    const Dialog d(this);
    return silent || m_retired ? false : QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    if (m_retired || !message.startsWith(kBridgeMark)) return;
    const QString what = message.mid(kBridgeMark.size());
    if (what.startsWith(QStringLiteral("clip:"))) m_events->clipboard_text(what.mid(5));
    else if (what.startsWith(QStringLiteral("title:"))) m_events->script_title(what.mid(6));
    else if (what.startsWith(QStringLiteral("painted:"))) {
      const QStringList wh = what.mid(8).split(QLatin1Char('x'));
      painted_size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
      ++painted;
    }
  }

private:
  // A page dialog's call: its box runs an event loop, inside which the page may be retired.
  struct Dialog {
    explicit Dialog(ViewPage* p) : page(p) { ++page->m_in_dialog; }
    ~Dialog() {
      if (--page->m_in_dialog == 0 && page->m_retired) page->go();
    }
    ViewPage* page;
  };
  // From the event loop, whichever runs (deleteLater waits for the loop that asked, and a
  // program's own wait may pump messages without one).
  void go() {
    QTimer::singleShot(0, qApp, [page = QPointer<ViewPage>(this)] { delete page.data(); });
  }
  WebPageEvents* m_events;
  bool m_retired = false;
  int m_in_dialog = 0;
};

class Engine : public WebEngineParts {
public:
  Engine(QWidget* parent, WebPageEvents* events, const QString& data) : m_events(events) {
    m_profile = shared_profile(data);
    m_view = new QWebEngineView(parent);
    make_page();
  }

  QWidget* view() override { return m_view; }
  void set_switches(bool images, bool scripts, bool silent) override {
    m_page->silent = silent;
    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, images);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  }
  void set_user_agent(const QString& agent) override { m_page->profile()->setHttpUserAgent(agent); }
  void load(const QUrl& url) override { m_page->load(url); }
  void load_content(const QByteArray& data, const QString& mime, const QUrl& base) override {
    m_page->setContent(data, mime, base);
  }
  void act(Action a) override {
    static const QWebEnginePage::WebAction actions[] = {QWebEnginePage::Stop, QWebEnginePage::Reload,
                                                        QWebEnginePage::Back, QWebEnginePage::Forward};
    m_page->triggerAction(actions[a]);
  }
  QUrl url() const override { return m_page->url(); }
  QString title() const override { return m_page->title(); }
  bool can_go_back() const override { return m_page->history()->canGoBack(); }
  bool can_go_forward() const override { return m_page->history()->canGoForward(); }
  void run_script(const QString& script) override { m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld); }
  void set_page_scripts(bool clipboard, bool titles) override {
    QWebEngineScriptCollection& scripts = m_page->scripts();
    const struct {
      const char* name;
      const char* source;
      bool on;
    } rows[] = {{"morlinta-clipboard", kClipboardScript, clipboard}, {"morlinta-titles", kTitleScript, titles}};
    for (const auto& r : rows) {
      for (const QWebEngineScript& old : scripts.find(QString::fromLatin1(r.name))) scripts.remove(old);
      if (!r.on) continue;
      QWebEngineScript script;
      script.setName(QString::fromLatin1(r.name));
      script.setSourceCode(QString::fromUtf8(r.source));
      script.setInjectionPoint(QWebEngineScript::DocumentCreation);
      script.setWorldId(QWebEngineScript::MainWorld);
      script.setRunsOnSubFrames(false);
      scripts.insert(script);
    }
  }
  void request_paint_notice() override {
    run_script(QStringLiteral("requestAnimationFrame(function() { requestAnimationFrame(function() {"
                              " console.log('\\x01morlinta-view:painted:' + innerWidth + 'x' +"
                              " innerHeight); }); });"));
  }
  int painted() const override { return m_page->painted; }
  QSize painted_size() const override { return m_page->painted_size; }
  long long renderer_pid() const override { return m_page->renderProcessPid(); }
  void renew_page() override {
    ViewPage* old = m_page;
    QObject::disconnect(old, nullptr, m_view, nullptr);
    old->setParent(nullptr);   // else the view deletes it at once, maybe under its own dialog
    make_page();
    old->retire();
  }

private:
  void make_page() {
    WebPageEvents* events = m_events;
    m_page = new ViewPage(m_profile, events);
    m_view->setPage(m_page);
    m_page->setParent(m_view);
    QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [events] { events->load_started(); });
    QObject::connect(m_page, &QWebEnginePage::titleChanged, m_view,
                     [events](const QString& title) { events->title_changed(title); });
    QObject::connect(m_page, &QWebEnginePage::loadProgress, m_view, [events](int p) { events->load_progress(p); });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [events](bool) { events->load_finished(); });
    QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
                     [events](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                       if (status == QWebEnginePage::NormalTerminationStatus) return;
                       events->renderer_ended(status == QWebEnginePage::KilledTerminationStatus, code);
                     });
  }

  WebPageEvents* m_events;
  QWebEngineProfile* m_profile;
  QWebEngineView* m_view;
  ViewPage* m_page = nullptr;
};
}  // namespace
}  // namespace platform

// data: the folder for the shared profile's cookies and site data.
extern "C" __attribute__((visibility("default"))) platform::WebEngineParts* morlinta_make_web_engine(
    QWidget* parent, platform::WebPageEvents* events, const QString* data) {
  return new platform::Engine(parent, events, *data);
}
