// TWebView: the control and its events here; the engine itself in modules/webengine.so.
#include "platform/net/web_view.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

#include "platform/base/file_read.h"
#include "platform/base/late_library.h"
#include "platform/base/program_folder.h"
#include "platform/qt_bridge.h"
#include "platform/net/web_engine.h"

// Qt's own (exported by Qt GUI), set by whoever makes the application-wide context.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {
namespace {
const QString kHtml1251 = QStringLiteral("text/html;charset=windows-1251");

QUrl url_of(const std::string& text) { return QUrl::fromUserInput(QString::fromStdString(text)); }

// The engine applies changed settings a moment later, from the event loop: a load asked for
// before that waits for it, so that it runs with the new settings.
void after_settings(WebEngineParts& e, const std::function<void()>& load) {
  if (!e.settings_pending) return load();
  e.settings_pending = false;
  QTimer::singleShot(0, e.view(), load);
}

// The engine shares its textures with the windows' OpenGL through one application-wide context,
// which must exist before the engine loads. Linked into the program, the engine made it while
// the application started, loading the OpenGL driver on every start; asked for before the
// application exists, Qt does the same. Made here instead, on the engine's first use.
void prepare_shared_context() {
  if (QOpenGLContext::globalShareContext()) return;
  auto* context = new QOpenGLContext(qApp);
  context->setFormat(QSurfaceFormat::defaultFormat());
  context->create();
  qt_gl_set_global_share_context(context);
  // Views made from now on share with it. Qt warns that this is late; the only views that need
  // to share, the engine's, all come after.
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where, const QString& text) {
    if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")) && previous) previous(type, where, text);
  });
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qInstallMessageHandler(previous);
}

// The module's entry point, loaded once; throws when the module is missing or broken.
MakeWebEngine engine_maker() {
  static MakeWebEngine make = nullptr;
  if (make) return make;
  std::string error;
  prepare_shared_context();
  void* module = late_module("webengine", &error);
  if (module) late_bind(module, kMakeWebEngine, make, &error);
  if (!make) throw Exception(AnsiString::FromUtf8("The web engine cannot be loaded: " + error));
  return make;
}

std::string& web_data_folder_for_test() {
  static std::string* folder = new std::string;
  return *folder;
}

// The container starts the engine the first time it shows.
class ViewHost : public Host<QWidget> {
public:
  using Host<QWidget>::Host;
  TWebView* owner = nullptr;

protected:
  void showEvent(QShowEvent* e) override {
    Host<QWidget>::showEvent(e);
    if (owner) guarded([&] { owner->engine(); }, owner);
  }
};
}  // namespace

// The page's notices become the view's events.
class ViewEvents : public WebPageEvents {
public:
  explicit ViewEvents(TWebView* view) : m_view(view) {}
  void before_navigate(const QUrl& url) override {
    const AnsiString address = from_qstring(url.toString());
    guarded([&] {
      if (m_view->OnBeforeNavigate) m_view->OnBeforeNavigate(m_view, address);
    }, m_view);
  }
  void new_window(const QUrl& url) override {
    const AnsiString address = from_qstring(url.toString());
    guarded([&] {
      if (m_view->OnNewWindow) m_view->OnNewWindow(m_view, address);
    }, m_view);
    m_view->Navigate(address);
  }
  bool alert(const QString& text) override {
    if (!m_view->OnAlert) return false;
    const AnsiString t = from_qstring(text);
    guarded([&] { m_view->OnAlert(m_view, t); }, m_view);
    return true;
  }
  void clipboard_text(const QString& text) override {
    if (m_view->clipboard_bridge()) QGuiApplication::clipboard()->setText(text);
  }
  void script_title(const QString& text) override {
    if (m_view->script_titles()) m_view->queue_script_title(from_qstring(text));
  }
  void load_started() override {
    m_view->engine().busy = true;
    fire(m_view->OnCommandStateChange, m_view, -1, true);
  }
  void title_changed(const QString& title) override {
    if (m_view->script_titles()) return;   // told by the page's setter instead
    const AnsiString t = from_qstring(title);
    fire(m_view->OnTitleChange, m_view, t);
  }
  void load_progress(int percent) override { fire(m_view->OnProgressChange, m_view, percent, 100); }
  void load_finished() override {
    WebEngineParts& e = m_view->engine();
    e.busy = false;
    if (e.can_go_forward() != e.forward) {
      e.forward = e.can_go_forward();
      fire(m_view->OnCommandStateChange, m_view, 1, e.forward);
    }
    if (e.can_go_back() != e.back) {
      e.back = e.can_go_back();
      fire(m_view->OnCommandStateChange, m_view, 2, e.back);
    }
    fire(m_view->OnDocumentComplete, m_view);
    fire(m_view->OnCommandStateChange, m_view, -1, false);
  }
  void renderer_ended(bool killed, int code) override {
    m_view->engine().busy = false;
    const char* how = killed ? "was killed" : "crashed";
    const AnsiString message = "The page renderer " + AnsiString(how) + " (code " + IntToStr(code) + ")";
    // Reported from the event loop, not from inside the engine's signal: the handler may free
    // and rebuild this very view.
    QTimer::singleShot(0, qApp, [message] { guarded([&] { throw Exception(message); }); });
  }

private:
  TWebView* m_view;
};

void set_web_data_folder_for_test(const std::string& folder) { web_data_folder_for_test() = folder; }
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
    delete m_engine->view();
    delete m_engine;
  }
  delete m_events;
}

platform::WebEngineParts& TWebView::engine() {
  if (m_engine) return *m_engine;
  using namespace platform;
  const MakeWebEngine make = engine_maker();
  if (!m_events) m_events = new ViewEvents(this);
  const std::string& fixed = web_data_folder_for_test();
  const QString data = QString::fromStdString(fixed.empty() ? program_folder() + "oxa_data" : fixed);
  m_engine = make(m_widget, m_events, &data);
  QWidget* view = m_engine->view();
  m_widget->layout()->addWidget(view);
  m_widget->setFocusProxy(view);
  if (!m_agent.empty()) m_engine->set_user_agent(QString::fromStdString(m_agent));
  SetSwitches(m_images, m_scripts, m_silent);
  install_page_scripts();
  m_engine->settings_pending = false;   // the page has loaded nothing yet
  if (!m_pending.empty()) {
    const QUrl url = QUrl(QString::fromStdString(m_pending));
    m_pending.clear();
    if (m_pending_html.empty()) m_engine->load(url);
    else m_engine->load_content(QByteArray::fromStdString(std::exchange(m_pending_html, {})), kHtml1251, url);
  }
  return *m_engine;
}

void TWebView::form_showing() {
  // The engine's view draws with OpenGL through a widget of its own that comes with its first
  // load, whenever that is: a hidden one of ours gives the window its kind before it is mapped.
  if (m_widget->findChild<QOpenGLWidget*>(QStringLiteral("surface kind"))) return;
  platform::prepare_shared_context();
  const QOpenGLContext* gl = QOpenGLContext::globalShareContext();
  if (!gl || !gl->isValid()) return;   // no OpenGL here: the engine draws without it
  auto* kind = new QOpenGLWidget(m_widget);
  kind->setObjectName(QStringLiteral("surface kind"));
  kind->hide();
}

void TWebView::SetSwitches(bool images, bool scripts, bool silent) {
  m_images = images;
  m_scripts = scripts;
  m_silent = silent;
  if (!m_engine) return;
  m_engine->settings_pending = true;
  m_engine->set_switches(images, scripts, silent);
}

void TWebView::SetUserAgent(const std::string& agent) {
  m_agent = agent;
  // Empty gives the engine's own back, as when the crawler switch goes off.
  if (m_engine) m_engine->set_user_agent(QString::fromStdString(agent));
}

void TWebView::load_url(const std::string& encoded) {
  if (!m_engine) {
    m_pending = encoded;
    m_pending_html.clear();
    if (m_widget->isVisible()) engine();
    return;
  }
  const QUrl url(QString::fromStdString(encoded));
  platform::after_settings(*m_engine, [e = m_engine, url] { e->load(url); });
}

void TWebView::Navigate(const AnsiString& address) {
  load_url(platform::url_of(platform::to_qstring(address).toStdString()).toString(QUrl::FullyEncoded).toStdString());
}

bool TWebView::NavigateFile(const std::string& path, std::string* why) {
  // Mended: the engine opens the file itself, and a pipe under the name kept one of its threads
  // waiting for good, the page blank. The name is looked at here first, as every name the
  // program opens.
  std::string refused;
  if (!platform::readable_file(path, refused)) {
    if (why) *why = refused;
    return false;
  }
  load_url(platform::file_url(path));
  return true;
}

void TWebView::NavigateHtml(const AnsiString& html, const std::string& path) {
  const std::string base = platform::file_url(path);
  if (!m_engine) {
    m_pending = base;
    m_pending_html = html.str();
    if (m_widget->isVisible()) engine();
    return;
  }
  const QUrl url(QString::fromStdString(base));
  platform::after_settings(*m_engine, [e = m_engine, data = QByteArray::fromStdString(html.str()), url] {
    e->load_content(data, platform::kHtml1251, url);
  });
}

void TWebView::Stop() {
  if (m_engine) m_engine->act(platform::WebEngineParts::Stop);
}

void TWebView::Reload() {
  if (m_engine) platform::after_settings(*m_engine, [e = m_engine] { e->act(platform::WebEngineParts::Reload); });
}

void TWebView::GoBack() {
  if (m_engine) m_engine->act(platform::WebEngineParts::Back);
}

void TWebView::GoForward() {
  if (m_engine) m_engine->act(platform::WebEngineParts::Forward);
}

bool TWebView::Busy() const { return m_engine && m_engine->busy; }

AnsiString TWebView::LocationURL() const {
  if (!m_engine) return AnsiString::FromUtf8(m_pending);
  return platform::from_qstring(m_engine->url().toString());
}

AnsiString TWebView::LocationName() const {
  if (!m_engine) return AnsiString::FromUtf8(m_pending);
  const QString title = m_engine->title();
  return platform::from_qstring(title.isEmpty() ? m_engine->url().toString() : title);
}

void TWebView::ExecScript(const std::string& script) { engine().run_script(QString::fromStdString(script)); }

void TWebView::CaptureTo(TBitmap* bmp) { platform::assign_qimage(*bmp, engine().view()->grab().toImage()); }

void TWebView::SetClipboardBridge(bool on) {
  m_clipboard = on;
  install_page_scripts();
}

void TWebView::SetScriptTitles(bool on) {
  m_script_titles = on;
  install_page_scripts();
}

void TWebView::install_page_scripts() {
  if (m_engine) m_engine->set_page_scripts(m_clipboard, m_script_titles);
}

// Two animation frames after a request the page's changes so far have been painted; a view
// just resized reaches the renderer some frames later, and a frame reaches the view a moment
// after it was drawn: three times in a row at the view's size.
bool TWebView::WaitForPaint(int max_ms) {
  platform::WebEngineParts& e = engine();
  QWidget* view = e.view();
  const QSize want = view->size();
  const int page = m_page_number;
  const std::weak_ptr<char> alive = m_life;
  QElapsedTimer clock;
  clock.start();
  // One frame of the page: false when none came in time, or the page went meanwhile.
  const auto frame = [&] {
    const int before = e.painted();
    e.request_paint_notice();
    while (e.painted() == before && clock.elapsed() < max_ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
      if (alive.expired() || page != m_page_number) return false;
    }
    return e.painted() != before;
  };
  int good = 0;
  while (good < 3 && clock.elapsed() < max_ms) {
    if (!frame()) break;
    good = e.painted_size() == want ? good + 1 : 0;
  }
  if (good < 3) return false;
  // The page has drawn, but its frames reach the view later when the machine is busy: wait a
  // little until what the view shows stays the same from one page frame to the next. Briefly,
  // since the page's own timers go on meanwhile (an animation draws its next frame).
  const qint64 settle_until = clock.elapsed() + 300;
  QImage shown = view->grab().toImage();
  while (clock.elapsed() < std::min<qint64>(settle_until, max_ms)) {
    if (!frame()) return !alive.expired() && page == m_page_number;
    QImage now = view->grab().toImage();
    if (now == shown) return true;
    shown = std::move(now);
  }
  return true;
}

long long TWebView::RendererProcessId() const { return m_engine ? m_engine->renderer_pid() : 0; }

void TWebView::Renew() {
  m_titles.clear();
  if (!m_engine) return;   // no page yet
  ++m_page_number;
  m_engine->renew_page();
  m_engine->busy = m_engine->back = m_engine->forward = false;
  SetSwitches(m_images, m_scripts, m_silent);
  install_page_scripts();
}

// A page that floods titles (a script in a loop) stays within this many waiting; the rest go.
constexpr std::size_t kMaxWaitingTitles = 1 << 16;

void TWebView::queue_script_title(const AnsiString& title) {
  if (m_titles.size() < kMaxWaitingTitles) m_titles.push_back(title);
  ask_title_report();
}

// From the event loop: a handler may wait for the page, which the engine does not serve while
// it is inside its notice.
void TWebView::ask_title_report() {
  if (m_title_due || m_in_title || m_titles.empty()) return;
  m_title_due = true;
  QTimer::singleShot(0, engine().view(), [this] { report_title(); });
}

// Mended: each title was reported in a handler of its own, and a handler that let messages run
// (a frame capture, the progress) took the next titles inside it, one within another, until a
// page that set titles fast nested them hundreds deep and nothing else was answered.
void TWebView::report_title() {
  m_title_due = false;
  if (m_in_title || m_titles.empty()) return;
  const AnsiString title = std::move(m_titles.front());
  m_titles.pop_front();
  const std::weak_ptr<char> alive = m_life;
  m_in_title = true;
  platform::fire(OnTitleChange, this, title);
  if (alive.expired()) return;
  m_in_title = false;
  ask_title_report();
}

std::string platform::file_url(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}
