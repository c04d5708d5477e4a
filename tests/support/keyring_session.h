// A private desktop session for keyring tests: a session bus and an unlocked keyring daemon of
// its own, in a temporary home; the process's bus address points at it while it lives.
#pragma once
#include <string>
#include <sys/types.h>

namespace support {
class KeyringSession {
public:
  KeyringSession();    // fails the test (ADD_FAILURE) when either daemon cannot be started
  ~KeyringSession();   // stops both and restores the bus address
  KeyringSession(const KeyringSession&) = delete;
  KeyringSession& operator=(const KeyringSession&) = delete;
  bool ready() const { return m_ready; }
private:
  std::string m_home;
  std::string m_old_address;
  bool m_had_address = false;
  pid_t m_bus = -1;
  pid_t m_keyring = -1;
  bool m_ready = false;
};
}  // namespace support
