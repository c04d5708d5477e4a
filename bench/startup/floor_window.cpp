// The floor of any start-up on this toolkit: a Qt Widgets program that shows one window with a
// menu bar and says so, the way the editor says it, and nothing else: MORLINTA_TEST_READY at the
// first turn of the event loop, MORLINTA_TEST_PAINTED once the window's first paint is handled
// and the window system has done what it asked.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

namespace {
void say(const char* variable) {
  QFile ready(QString::fromLocal8Bit(qgetenv(variable)));
  if (ready.open(QIODevice::WriteOnly)) ready.write("floor");
}

class Floor : public QApplication {
public:
  using QApplication::QApplication;
  QWidget* window = nullptr;
  bool notify(QObject* receiver, QEvent* e) override {
    const bool exposed = e->type() == QEvent::Expose;
    const bool r = QApplication::notify(receiver, e);
    if (exposed && !painted && window && receiver == window->windowHandle()) {
      painted = true;
      if (!qEnvironmentVariableIsEmpty("MORLINTA_TEST_PAINTED")) {
        QGuiApplication::sync();
        say("MORLINTA_TEST_PAINTED");
      }
    }
    return r;
  }

private:
  bool painted = false;
};
}  // namespace

int main(int argc, char** argv) {
  Floor app(argc, argv);
  QMainWindow window;
  app.window = &window;
  window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
  window.setCentralWidget(new QLabel(QStringLiteral("floor")));
  window.resize(1024, 740);
  window.show();
  QTimer::singleShot(0, [] { say("MORLINTA_TEST_READY"); });
  return app.exec();
}
