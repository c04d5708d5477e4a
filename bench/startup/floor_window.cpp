// The floor of any start-up on this toolkit: a Qt Widgets program that shows one window with a
// menu bar and says so, the way the editor says it (MORLINTA_TEST_READY), and nothing else.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
  window.setCentralWidget(new QLabel(QStringLiteral("floor")));
  window.resize(1024, 740);
  window.show();
  QTimer::singleShot(0, [] {
    QFile ready(QString::fromLocal8Bit(qgetenv("MORLINTA_TEST_READY")));
    if (ready.open(QIODevice::WriteOnly)) ready.write("floor");
  });
  return app.exec();
}
