// The keyring session: the process's dbus-daemon, started once, and a gnome-keyring-daemon for
// each session, started and ended here.
#include "support/keyring_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/devices/secret_store.h"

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

// Waits a bounded time (5 s) for the keyring service to be there or gone.
bool await_service(const std::string& address, bool there) {
  for (int i = 0; i < 100; ++i) {
    if (has_service(address) == there) return true;
    usleep(50000);
  }
  return false;
}

// The process's session bus: a child that the kernel ends when this process ends, however it
// ends, so no bus outlives the tests. Its address, or empty when it could not be started.
std::string start_bus() {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    if (out[1] == 3) fcntl(3, F_SETFD, 0);   // open across exec, as a duplicate would be
    else dup2(out[1], 3);
    const char* argv[] = {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=3", nullptr};
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  close(out[1]);
  std::string address;
  char c;
  while (child > 0 && read(out[0], &c, 1) == 1 && c != '\n') address += c;
  close(out[0]);
  return address;
}

const std::string& bus_address() {
  static const std::string* address = new std::string(start_bus());   // lives with the process
  return *address;
}
}  // namespace

KeyringSession::KeyringSession() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morlinta-keyring-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
  m_home = buf.data();
  m_address = bus_address();
  if (m_address.empty()) {
    ADD_FAILURE() << "dbus-daemon did not start";
    return;
  }
  if (!await_service(m_address, false)) {
    ADD_FAILURE() << "the keyring of an earlier session is still on the bus";
    return;
  }
  const std::string env = "DBUS_SESSION_BUS_ADDRESS='" + m_address + "' HOME='" + m_home + "' XDG_DATA_HOME='" +
                          m_home + "' XDG_RUNTIME_DIR='" + m_home + "' ";
  // The login keyring is made with this password and stays unlocked.
  run("printf pw | " + env + "gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null 2>&1");
  if (!await_service(m_address, true)) {
    ADD_FAILURE() << "gnome-keyring-daemon did not start";
    return;
  }
  // The daemon's own process, as the bus knows it (not any other session's daemon).
  const std::string pid = run("dbus-send --bus='" + m_address +
                              "' --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                              "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets");
  const std::size_t at = pid.find("uint32 ");
  if (at != std::string::npos) m_keyring = pid_t(std::atoi(pid.c_str() + at + 7));
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
    m_had_address = true;
    m_old_address = a;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
  platform::forget_keyring_for_test();   // the service of an earlier session's daemon is gone
  m_ready = m_keyring > 0;
  if (!m_ready) ADD_FAILURE() << "the keyring daemon's process is unknown";
}

KeyringSession::~KeyringSession() {
  if (m_ready) {
    platform::forget_keyring_for_test();
    if (m_had_address) setenv("DBUS_SESSION_BUS_ADDRESS", m_old_address.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  if (m_keyring > 0) {
    kill(m_keyring, SIGTERM);
    // Gone from the bus before the next session starts its own.
    if (!await_service(m_address, false)) ADD_FAILURE() << "the keyring daemon did not end";
  }
  std::error_code ec;
  std::filesystem::remove_all(m_home, ec);
}
}  // namespace support
