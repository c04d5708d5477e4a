// The run of a test program: the locale, the application, the tests, the end of the process.
#include "support/test_run.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/forms.h"
#include "platform/modal_script.h"
#include "platform/net/web_view.h"
#include "support/test_watchdog.h"

namespace {
// The offscreen platform cannot raise windows and says so for every shown form: not news.
void quiet_messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support raise()"))) return;
  qt_message_output(type, context, message);
}

// A fresh folder under the temporary folder from a mkdtemp pattern; the process ends without one.
std::string temp_folder(const char* pattern) {
  std::string path = (std::filesystem::temp_directory_path() / pattern).string();
  if (!mkdtemp(path.data())) {
    std::perror("test_main: cannot make the process's folders");
    std::_Exit(1);
  }
  return path;
}

// A modal window the test queued no answer for would wait for a user until ctest gives up: it
// fails the test with what it shows and ends as cancelled.
void fail_unanswered_modal(const std::string& what) {
  ADD_FAILURE() << "a modal window came that the test did not answer: " << what;
}

// A test that switches the interface's language switches the C library's texts with it (the
// system's reasons messages quote): each test leaves them in the language the process began
// with, so the next one reads the reasons it expects.
class SystemTextsKept : public testing::EmptyTestEventListener {
public:
  SystemTextsKept() : m_messages(std::setlocale(LC_MESSAGES, nullptr)) {}
  void OnTestEnd(const testing::TestInfo&) override { std::setlocale(LC_MESSAGES, m_messages.c_str()); }

private:
  std::string m_messages;
};
// A suite runs the same from a desktop's terminal as from a text console or CI: what the caller's
// session would hand it is taken away before the application starts. Offscreen, Qt takes the GL of
// the X server that DISPLAY names (a window over a web or GL view then crashes in its flush); the
// session bus leads to the user's own keyring and session manager; the desktop's theme, style,
// scaling and input method change what windows show and how keys arrive. A child under Xvfb on
// the X11 platform (support/x11_child.h) keeps the display its xvfb-run gave it.
void leave_callers_session() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool own_x_server = platform && std::string(platform) == "xcb";
  for (const char* variable : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER",
                               "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "XDG_SESSION_TYPE", "DESKTOP_SESSION",
                               "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
                               "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                               "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                               "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_IM_MODULE", "XMODIFIERS"})
    unsetenv(variable);
  if (!own_x_server) {
    unsetenv("DISPLAY");
    unsetenv("XAUTHORITY");
  }
}
}  // namespace

namespace support {

void run_tests(int argc, char** argv, void (*set_up)()) {
  qInstallMessageHandler(quiet_messages);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  leave_callers_session();
  // A pinned locale, whatever the machine's: numbers shown follow it (the application sets the
  // C library's from it too). MORLINTA_TEST_LOCALE picks another one for a run.
  // Qt reads the system locale once, possibly from a static initialiser before main, so a
  // changed LC_ALL takes effect only in a fresh image of the process: start it again.
  const char* asked = std::getenv("MORLINTA_TEST_LOCALE");
  const std::string locale = asked && *asked ? asked : "C.UTF-8";
  const char* now = std::getenv("LC_ALL");
  if (!now || locale != now) {
    setenv("LC_ALL", locale.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::perror("test_main: cannot start again under the pinned locale");
    std::_Exit(1);
  }
  // A test that reaches the program folder without a folder of its own writes into one made for
  // this process and removed at its end, never into the user's own (platform/base/program_folder.h).
  std::string own_folder, user_folder;
  if (const char* home = std::getenv("MORLINTA_HOME"); !home || !*home) {
    own_folder = temp_folder("morlinta-tests-XXXXXX");
    setenv("MORLINTA_HOME", own_folder.c_str(), 1);
    // What Qt and the libraries keep for a user (the file dialog's history, the web engine's
    // default profile, caches, the sound server's runtime folder) goes to another one made for
    // this process, never into the user's home; a child test process finds both in its
    // environment, and this process removes them.
    user_folder = temp_folder("morlinta-tests-user-XXXXXX");
    const struct {
      const char* variable;
      const char* folder;
    } kinds[] = {{"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "/cache"},
                 {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& k : kinds) {
      const std::string folder = user_folder + k.folder;
      std::filesystem::create_directory(folder);
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all);   // as a runtime folder must be
      setenv(k.variable, folder.c_str(), 1);
    }
    platform::set_web_data_folder_for_test(user_folder + "/web");
  }
  platform::start_application(argc, argv);
  platform::set_unanswered_modal_handler(fail_unanswered_modal);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new SystemTextsKept);
  start_test_watchdog();
  if (set_up) set_up();
  const int result = RUN_ALL_TESTS();
  // The results are out; the libraries' own teardown at exit is not under test, and the web
  // engine's can crash there when its threads are still winding down (seen on two cores).
  std::fflush(nullptr);
  std::error_code ec;
  for (const std::string& folder : {own_folder, user_folder})
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  std::_Exit(result);
}

}  // namespace support
