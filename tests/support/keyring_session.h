// A private keyring for keyring tests: an unlocked keyring daemon of its own in a temporary home,
// on a session bus of the test program's own; the process's bus address points at it while it
// lives. libsecret keeps its connection to the first bus it meets for the whole process, so the
// bus is one for the process (started with the first session, ended with the process) and each
// session brings a fresh daemon onto it.
#pragma once
#include <string>
#include <sys/types.h>

namespace support {
class KeyringSession {
public:
  KeyringSession();    // fails the test (ADD_FAILURE) when the bus or the daemon cannot be started
  ~KeyringSession();   // stops the daemon, with everything it kept, and restores the bus address
  KeyringSession(const KeyringSession&) = delete;
  KeyringSession& operator=(const KeyringSession&) = delete;
  bool ready() const { return m_ready; }
private:
  std::string m_home;
  std::string m_address;
  std::string m_old_address;
  bool m_had_address = false;
  pid_t m_keyring = -1;
  bool m_ready = false;
};
}  // namespace support
