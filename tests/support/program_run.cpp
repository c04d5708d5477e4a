/*
 * Runs the program as a child process steered through environment variables, and learns that its
 * window is up from a file the child writes. The constructor does the whole start-up and leaves at
 * the first failure with the reason in m_why, so m_started turns true only at its end. The same
 * ready file later supplies the window title. An exit code has meaning once the child has
 * finished, so terminate() comes before exit_code(). Whatever still runs at destruction is killed.
 */
#include "support/program_run.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>

#include "support/program_folder_guard.h"

namespace support {
struct ProgramRun::Impl {
  QProcess process;
  QString ready;
};

ProgramRun::ProgramRun(const std::string& home, const std::vector<std::string>& args, const std::string& answers)
    : m(std::make_unique<Impl>()) {
  const char* binary = std::getenv("MORLINTA_BINARY");
  if (!binary || !*binary) {
    m_why = "MORLINTA_BINARY is not set (run under ctest)";
    return;
  }
  m->ready = QString::fromStdString(home + "ready");
  // A ready file left by an earlier run in the same home would end the wait below before this
  // child has shown anything.
  QFile::remove(m->ready);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MORLINTA_HOME", QString::fromStdString(home));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("MORLINTA_TEST_READY", m->ready);
  env.insert("MORLINTA_SCRIPTED_MODALS", QString::fromStdString(answers));
  m->process.setProcessEnvironment(env);
  m->process.setProgram(QString::fromLocal8Bit(binary));
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  m->process.setArguments(list);
  m->process.start();
  if (!m->process.waitForStarted(10000)) {
    m_why = "the binary did not start";
    return;
  }
  // The wait also ends when the child stops, so a crash at start-up is reported at once instead of
  // after 30 seconds. The result is not used; the two checks below find out which case it was.
  pump_until([&] { return QFile::exists(m->ready) || m->process.state() == QProcess::NotRunning; }, 30000);
  // Checked before the ready file: a child that wrote the file and then ended still counts as not
  // started.
  if (m->process.state() != QProcess::Running) {
    m_why = "the program ended at start-up: " + m->process.readAllStandardError().toStdString();
    return;
  }
  if (!QFile::exists(m->ready)) {
    m_why = "the main window did not come up";
    return;
  }
  m_started = true;
}

// The wait after kill() reaps the child, so it no longer uses its home folder when the caller
// removes that.
ProgramRun::~ProgramRun() {
  if (m->process.state() != QProcess::NotRunning) {
    m->process.kill();
    m->process.waitForFinished(10000);
  }
}

bool ProgramRun::binary_known() const {
  const char* binary = std::getenv("MORLINTA_BINARY");
  return binary && *binary;
}

std::string ProgramRun::title() const {
  QFile caption(m->ready);
  if (!caption.open(QIODevice::ReadOnly)) return {};
  return caption.readAll().toStdString();
}

// waitForFinished also gives false for a child that had already finished before this call.
bool ProgramRun::terminate() {
  m->process.terminate();
  return m->process.waitForFinished(30000);
}

// A child ended by a signal has no exit code of its own and gives -1.
int ProgramRun::exit_code() const {
  return m->process.exitStatus() == QProcess::NormalExit ? m->process.exitCode() : -1;
}
}  // namespace support
