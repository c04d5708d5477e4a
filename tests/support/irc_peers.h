// IRC on 127.0.0.1 for tests: ngircd started on a free port with a configuration written for
// it (stopped at the latest after a bounded time), small scripted peer clients, a fake server
// that sends what a test tells it (support::pump_until runs the interface thread meanwhile).
#pragma once
#include <string>
#include <sys/types.h>

namespace support {

class IrcServer {
public:
  IrcServer();    // fails the test (ADD_FAILURE) when ngircd cannot be started
  ~IrcServer();   // stops it
  IrcServer(const IrcServer&) = delete;
  IrcServer& operator=(const IrcServer&) = delete;
  int port() const { return m_port; }
  bool ready() const { return m_ready; }
  void stop();
private:
  std::string m_folder;
  int m_port = 0;
  pid_t m_pid = -1;
  bool m_ready = false;
};

// A blocking line client: registers with nick, then sends and waits for lines.
class IrcPeer {
public:
  IrcPeer(int port, const std::string& nick);
  ~IrcPeer();
  IrcPeer(const IrcPeer&) = delete;
  IrcPeer& operator=(const IrcPeer&) = delete;
  bool registered() const { return m_registered; }
  void send(const std::string& line);   // CR LF is added
  // The next line that contains text, within timeout_ms; empty when none came. PINGs are
  // answered on the way, and the interface thread's events run meanwhile.
  std::string wait_for(const std::string& text, int timeout_ms = 10000);
private:
  int m_fd = -1;
  bool m_registered = false;
  std::string m_buffer;
};

// Listens on a free port and takes one client; then sends raw bytes to it. Like a real server it
// refuses JOIN and PRIVMSG (451) until it has sent the welcome (001), and the test fails then.
class FakeIrcServer {
public:
  FakeIrcServer();
  ~FakeIrcServer();
  FakeIrcServer(const FakeIrcServer&) = delete;
  FakeIrcServer& operator=(const FakeIrcServer&) = delete;
  int port() const { return m_port; }
  // A receive buffer of about bytes for the next client; call before it connects.
  void narrow_receive_buffer(int bytes);
  bool accept_client(int timeout_ms = 10000);
  void send(const std::string& bytes);
  // What the client sent so far (waits up to timeout_ms for text to appear in it).
  std::string received(const std::string& text, int timeout_ms = 10000);
  // Reads at most step bytes every pause_ms until the client closes its end (or timeout_ms);
  // gives everything received.
  std::string read_slowly(std::size_t step, int pause_ms, int timeout_ms = 20000);
  void close_client();
private:
  void refuse_before_welcome();
  int m_listen = -1;
  int m_client = -1;
  int m_port = 0;
  std::string m_received;
  std::size_t m_checked = 0;   // m_received up to here was looked at for early commands
  bool m_welcomed = false;
};

}  // namespace support
