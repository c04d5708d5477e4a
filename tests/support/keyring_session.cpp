// The keyring session: dbus-daemon and gnome-keyring-daemon, both started and ended here.
#include "support/keyring_session.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace support {
namespace {
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

bool has_service(const std::string& address) {
  const std::string names = run("dbus-send --bus='" + address +
                                "' --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                                "org.freedesktop.DBus.ListNames 2>/dev/null");
  return names.find("org.freedesktop.secrets") != std::string::npos;
}
}  // namespace

KeyringSession::KeyringSession() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morlinta-keyring-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
  m_home = buf.data();
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
    m_had_address = true;
    m_old_address = a;
  }
  const std::string bus = run("dbus-daemon --session --fork --print-address=1 --print-pid=1");
  const std::size_t nl = bus.find('\n');
  if (nl == std::string::npos) {
    ADD_FAILURE() << "dbus-daemon did not start";
    return;
  }
  const std::string address = bus.substr(0, nl);
  m_bus = pid_t(std::atoi(bus.c_str() + nl + 1));
  const std::string env = "DBUS_SESSION_BUS_ADDRESS='" + address + "' HOME='" + m_home + "' XDG_DATA_HOME='" + m_home +
                          "' XDG_RUNTIME_DIR='" + m_home + "' ";
  // The login keyring is made with this password and stays unlocked.
  run("printf pw | " + env + "gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null 2>&1");
  for (int i = 0; i < 100 && !has_service(address); ++i) usleep(50000);
  if (!has_service(address)) {
    ADD_FAILURE() << "gnome-keyring-daemon did not start";
    return;
  }
  // The daemon's own process, as the bus knows it (not any other session's daemon).
  const std::string pid = run("dbus-send --bus='" + address +
                              "' --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                              "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets");
  const std::size_t at = pid.find("uint32 ");
  if (at != std::string::npos) m_keyring = pid_t(std::atoi(pid.c_str() + at + 7));
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  m_ready = true;
}

KeyringSession::~KeyringSession() {
  if (m_had_address) setenv("DBUS_SESSION_BUS_ADDRESS", m_old_address.c_str(), 1);
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (m_keyring > 0) kill(m_keyring, SIGTERM);
  if (m_bus > 0) kill(m_bus, SIGTERM);
  std::error_code ec;
  std::filesystem::remove_all(m_home, ec);
}
}  // namespace support
