// TWebView over Qt WebEngine: the only file that includes the engine's headers.
#include "platform/web_view.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QShowEvent>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QUrl>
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

#include "platform/program_folder.h"
#include "platform/qt_bridge.h"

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
QWebEngineProfile* shared_profile() {
  static QWebEngineProfile* profile = nullptr;
  if (!profile) {
    prepare_engine_environment();
    profile = new QWebEngineProfile(QStringLiteral("oxa"), qApp);
    const QString data = QString::fromStdString(program_folder()) + QStringLiteral("oxa_data");
    profile->setPersistentStoragePath(data);
    profile->setCachePath(data);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  }
  return profile;
}

QUrl url_of(const std::string& text) { return QUrl::fromUserInput(QString::fromStdString(text)); }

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
}  // namespace

// The hidden page that a new-window request gets: it never loads anything, it only hands the
// address to the view that asked, which loads it itself.
class WindowCatcher : public QWebEnginePage {
public:
  WindowCatcher(QWebEngineProfile* profile, TWebView* owner) : QWebEnginePage(profile), m_owner(owner) {}

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    TWebView* owner = m_owner;
    const AnsiString address = from_qstring(url.toString());
    deleteLater();
    guarded([&] {
      if (owner->OnNewWindow) owner->OnNewWindow(owner, address);
    }, owner);
    owner->Navigate(address);
    return false;
  }

private:
  TWebView* m_owner;
};

class ViewPage : public QWebEnginePage {
public:
  ViewPage(QWebEngineProfile* profile, TWebView* owner, const bool* silent)
      : QWebEnginePage(profile), m_owner(owner), m_silent(silent) {}

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    const AnsiString address = from_qstring(url.toString());
    guarded([&] {
      if (m_owner->OnBeforeNavigate) m_owner->OnBeforeNavigate(m_owner, address);
    }, m_owner);
    return true;
  }
  QWebEnginePage* createWindow(WebWindowType) override { return new WindowCatcher(profile(), m_owner); }
  void javaScriptAlert(const QUrl& origin, const QString& msg) override {
    if (m_owner->OnAlert) {
      const AnsiString text = from_qstring(msg);
      guarded([&] { m_owner->OnAlert(m_owner, text); }, m_owner);
      return;
    }
    if (!*m_silent) QWebEnginePage::javaScriptAlert(origin, msg);
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
    if (!message.startsWith(kBridgeMark)) return;
    const QString what = message.mid(kBridgeMark.size());
    if (what.startsWith(QStringLiteral("clip:")) && m_owner->clipboard_bridge())
      QGuiApplication::clipboard()->setText(what.mid(5));
    else if (what.startsWith(QStringLiteral("title:")) && m_owner->script_titles()) {
      // From the event loop, in order: a handler may wait for the page, which the engine does
      // not serve while it is inside this call.
      const AnsiString title = from_qstring(what.mid(6));
      TWebView* owner = m_owner;
      QTimer::singleShot(0, this, [owner, title] { fire(owner->OnTitleChange, owner, title); });
    }
    else if (what.startsWith(QStringLiteral("painted:"))) {
      const QStringList wh = what.mid(8).split(QLatin1Char('x'));
      painted_size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
      ++painted;
    }
  }

public:
  int painted = 0;       // paint notices received
  QSize painted_size;    // the page's viewport at the last one
  bool javaScriptConfirm(const QUrl& origin, const QString& msg) override {
    return *m_silent ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result) override {
    return *m_silent ? false : QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
  }

private:
  TWebView* m_owner;
  const bool* m_silent;
};

class WebEngineParts {
public:
  QWebEngineView* view = nullptr;
  ViewPage* page = nullptr;
  bool busy = false;
  bool back = false, forward = false;
  bool silent = true;
  // The engine applies changed settings a moment later, from the event loop: a load asked for
  // before that waits for it, so that it runs with the new settings.
  bool settings_pending = false;
  template <class F>
  void load_after_settings(F&& f) {
    if (!settings_pending) {
      f();
      return;
    }
    settings_pending = false;
    QTimer::singleShot(0, view, std::forward<F>(f));
  }
};

namespace {
// The container starts the engine the first time it shows.
class ViewHost : public Host<QWidget> {
public:
  using Host<QWidget>::Host;
  TWebView* owner = nullptr;

protected:
  void showEvent(QShowEvent* e) override {
    Host<QWidget>::showEvent(e);
    if (owner) owner->engine();
  }
};
}  // namespace
}  // namespace platform

TWebView::TWebView(TComponent* AOwner) : TWinControl(AOwner) {
  auto* host = new platform::ViewHost();
  host->owner = this;
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  host->pass_mouse_to_qt = true;
  host->setFocusPolicy(Qt::StrongFocus);
  TabStop.set_quietly(true);
  attach(host);
}

TWebView::~TWebView() {
  if (m_engine) {
    // The page goes before its profile's users are torn down; the view owns it through Qt.
    delete m_engine->view;
    delete m_engine;
  }
}

platform::WebEngineParts& TWebView::engine() {
  if (m_engine) return *m_engine;
  using namespace platform;
  QWebEngineProfile* profile = shared_profile();
  m_engine = new WebEngineParts();
  m_engine->silent = m_silent;
  auto* view = new QWebEngineView(m_widget);
  auto* page = new ViewPage(profile, this, &m_engine->silent);
  view->setPage(page);
  page->setParent(view);
  m_widget->layout()->addWidget(view);
  m_widget->setFocusProxy(view);
  m_engine->view = view;
  m_engine->page = page;
  if (!m_agent.empty()) profile->setHttpUserAgent(QString::fromStdString(m_agent));
  SetSwitches(m_images, m_scripts, m_silent);
  install_page_scripts();
  m_engine->settings_pending = false;   // the page has loaded nothing yet

  QObject::connect(page, &QWebEnginePage::loadStarted, view, [this] {
    m_engine->busy = true;
    platform::fire(OnCommandStateChange, this, -1, true);
  });
  QObject::connect(page, &QWebEnginePage::titleChanged, view, [this](const QString& title) {
    if (m_script_titles) return;   // told by the page's setter instead
    const AnsiString t = platform::from_qstring(title);
    platform::fire(OnTitleChange, this, t);
  });
  QObject::connect(page, &QWebEnginePage::loadProgress, view,
                   [this](int p) { platform::fire(OnProgressChange, this, p, 100); });
  QObject::connect(page, &QWebEnginePage::loadFinished, view, [this](bool) {
    m_engine->busy = false;
    QWebEngineHistory* h = m_engine->page->history();
    if (h->canGoForward() != m_engine->forward) {
      m_engine->forward = h->canGoForward();
      platform::fire(OnCommandStateChange, this, 1, m_engine->forward);
    }
    if (h->canGoBack() != m_engine->back) {
      m_engine->back = h->canGoBack();
      platform::fire(OnCommandStateChange, this, 2, m_engine->back);
    }
    platform::fire(OnDocumentComplete, this);
    platform::fire(OnCommandStateChange, this, -1, false);
  });
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, view,
                   [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                     if (status == QWebEnginePage::NormalTerminationStatus) return;
                     m_engine->busy = false;
                     const char* how = status == QWebEnginePage::KilledTerminationStatus ? "was killed" : "crashed";
                     const AnsiString message = "The page renderer " + AnsiString(how) + " (code " + IntToStr(code) + ")";
                     // Reported from the event loop, not from inside the engine's signal: the
                     // handler may free and rebuild this very view.
                     QTimer::singleShot(0, qApp, [message] { platform::guarded([&] { throw Exception(message); }); });
                   });
  if (!m_pending.empty()) {
    const QUrl url = QUrl(QString::fromStdString(m_pending));
    m_pending.clear();
    page->load(url);
  }
  return *m_engine;
}

void TWebView::SetSwitches(bool images, bool scripts, bool silent) {
  m_images = images;
  m_scripts = scripts;
  m_silent = silent;
  if (!m_engine) return;
  m_engine->settings_pending = true;
  m_engine->silent = silent;
  QWebEngineSettings* s = m_engine->page->settings();
  s->setAttribute(QWebEngineSettings::AutoLoadImages, images);
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
}

void TWebView::SetUserAgent(const std::string& agent) {
  m_agent = agent;
  if (m_engine && !agent.empty()) m_engine->page->profile()->setHttpUserAgent(QString::fromStdString(agent));
}

void TWebView::Navigate(const AnsiString& address) {
  const QUrl url = platform::url_of(platform::to_qstring(address).toStdString());
  if (!m_engine) {
    m_pending = url.toString(QUrl::FullyEncoded).toStdString();
    if (m_widget->isVisible()) engine();
    return;
  }
  m_engine->load_after_settings([page = m_engine->page, url] { page->load(url); });
}

void TWebView::NavigateFile(const std::string& path) {
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  if (!m_engine) {
    m_pending = url.toString(QUrl::FullyEncoded).toStdString();
    if (m_widget->isVisible()) engine();
    return;
  }
  m_engine->load_after_settings([page = m_engine->page, url] { page->load(url); });
}

void TWebView::Stop() {
  if (m_engine) m_engine->page->triggerAction(QWebEnginePage::Stop);
}

void TWebView::Reload() {
  if (m_engine) m_engine->load_after_settings([page = m_engine->page] { page->triggerAction(QWebEnginePage::Reload); });
}

void TWebView::GoBack() {
  if (m_engine) m_engine->page->triggerAction(QWebEnginePage::Back);
}

void TWebView::GoForward() {
  if (m_engine) m_engine->page->triggerAction(QWebEnginePage::Forward);
}

bool TWebView::Busy() const { return m_engine && m_engine->busy; }

AnsiString TWebView::LocationURL() const {
  if (!m_engine) return AnsiString::FromUtf8(m_pending);
  return platform::from_qstring(m_engine->page->url().toString());
}

AnsiString TWebView::LocationName() const {
  if (!m_engine) return AnsiString::FromUtf8(m_pending);
  const QString title = m_engine->page->title();
  return platform::from_qstring(title.isEmpty() ? m_engine->page->url().toString() : title);
}

// In the engine's own world, so that it also runs while the page's scripts are switched off.
void TWebView::ExecScript(const std::string& script) {
  engine().page->runJavaScript(QString::fromStdString(script), QWebEngineScript::ApplicationWorld);
}

void TWebView::CaptureTo(TBitmap* bmp) {
  QWidget* w = engine().view;
  platform::assign_qimage(*bmp, w->grab().toImage());
}

void TWebView::SetClipboardBridge(bool on) {
  m_clipboard = on;
  install_page_scripts();
}

void TWebView::SetScriptTitles(bool on) {
  m_script_titles = on;
  install_page_scripts();
}

void TWebView::install_page_scripts() {
  if (!m_engine) return;
  QWebEngineScriptCollection& scripts = m_engine->page->scripts();
  const struct {
    const char* name;
    const char* source;
    bool on;
  } rows[] = {{"morlinta-clipboard", platform::kClipboardScript, m_clipboard},
              {"morlinta-titles", platform::kTitleScript, m_script_titles}};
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

// Two animation frames after a request the page's changes so far have been painted; a view
// just resized reaches the renderer some frames later, and a frame reaches the view a moment
// after it was drawn: three times in a row at the view's size.
bool TWebView::WaitForPaint(int max_ms) {
  platform::WebEngineParts& e = engine();
  const QSize want = e.view->size();
  QElapsedTimer clock;
  clock.start();
  // One frame of the page: false when none came in time.
  const auto frame = [&] {
    const int before = e.page->painted;
    e.page->runJavaScript(QStringLiteral("requestAnimationFrame(function() { requestAnimationFrame(function() {"
                                         " console.log('\\x01morlinta-view:painted:' + innerWidth + 'x' +"
                                         " innerHeight); }); });"),
                          QWebEngineScript::ApplicationWorld);
    while (e.page->painted == before && clock.elapsed() < max_ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return e.page->painted != before;
  };
  int good = 0;
  while (good < 3 && clock.elapsed() < max_ms) {
    if (!frame()) break;
    good = e.page->painted_size == want ? good + 1 : 0;
  }
  if (good < 3) return false;
  // The page has drawn, but its frames reach the view later when the machine is busy: wait a
  // little until what the view shows stays the same from one page frame to the next. Briefly,
  // since the page's own timers go on meanwhile (an animation draws its next frame).
  const qint64 settle_until = clock.elapsed() + 300;
  QImage shown = e.view->grab().toImage();
  while (clock.elapsed() < std::min<qint64>(settle_until, max_ms)) {
    if (!frame()) break;
    QImage now = e.view->grab().toImage();
    if (now == shown) return true;
    shown = std::move(now);
  }
  return true;
}

long long TWebView::RendererProcessId() const { return m_engine ? m_engine->page->renderProcessPid() : 0; }

std::string platform::file_url(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}
