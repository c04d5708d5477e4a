// Runs a test of this program again under Xvfb, and xdotool against that server.
#include "support/x11_child.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>

#include "platform/forms.h"
#include "platform/keyboard.h"

namespace support {
// The child starts from this process's own environment, so settings made before the application
// started, such as LC_ALL and MORLINTA_HOME, reach it too. The result starts as not passed, and
// the early returns only fill in the reason.
ChildResult run_under_xvfb(const std::string& name, const QString& platform, const QStringList& environment) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", platform);
  // Only the first equals sign splits an entry: "A=b=c" sets A to "b=c". Entries go in after the
  // platform, so one naming QT_QPA_PLATFORM overrides it.
  for (const QString& entry : environment) env.insert(entry.section('=', 0, 0), entry.section('=', 1));
  child.setProcessEnvironment(env);
  child.start("xvfb-run", {"-a", "-s", "-screen 0 800x600x24", QCoreApplication::applicationFilePath(),
                           "--gtest_also_run_disabled_tests",
                           QString::fromStdString("--gtest_filter=" + name)});
  ChildResult r;
  if (!child.waitForStarted(10000)) {
    r.output = "xvfb-run is missing (scripts/deps installs it)";
    return r;
  }
  if (!child.waitForFinished(300000)) {
    // The second wait reaps the killed process before child leaves its scope.
    child.kill();
    child.waitForFinished(10000);
    r.output = "the child did not end";
  }
  r.output += (child.readAllStandardOutput() + child.readAllStandardError()).toStdString();
  // Exit code 0 is not enough: gtest also exits with 0 when the filter matches no test, but then
  // reports 0 tests passed.
  r.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
             r.output.find("[  PASSED  ] 1 test") != std::string::npos;
  return r;
}

bool xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool xdotool_read(QWidget* window, const QStringList& input) {
  if (!xdotool(input)) return false;
  // The new width must differ from the present one, or the wait below would end before any resize
  // came.
  const int width = window->width() + 3;
  if (!xdotool({"windowsize", QString::number(window->winId()), QString::number(width),
                QString::number(window->height())}))
    return false;
  QElapsedTimer clock;
  clock.start();
  // The resize comes back after every key sent before it; keys the program holds back for their
  // window are read once they have gone on.
  const auto read = [&] { return window->width() == width && !platform::keys_on_their_way(); };
  while (!read() && clock.elapsed() < 20000) Application->ProcessMessages();
  return read();
}
}  // namespace support
