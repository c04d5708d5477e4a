// ngircd, peers and a fake server on loopback for the IRC tests.
#include "support/irc_peers.h"

#include "support/program_folder_guard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

// Provides both sides of an IRC conversation on loopback: a spawned ngircd, scripted clients that
// talk to a server, and a listening socket that plays the server for a client. The client under
// test runs its events on the thread that calls these helpers, so send_all, wait_for and received
// alternate short polls with processEvents; a plain blocking wait would stop the very client they
// wait for. Received bytes collect in a buffer of each object, because one read may hold part of a
// line or several lines.
extern char** environ;

namespace support {
namespace {
// The port stays 0 in the zeroed address, so the kernel picks a free one, which getsockname reads
// back. The socket does not listen yet: FakeIrcServer does that itself, and IrcServer only wants
// the number.
int bound_socket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

int connect_loopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(std::uint16_t(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    // The helpers that take a descriptor treat -1 as no connection, so a failed connect shows up
    // later as an unregistered peer or an empty answer.
    return -1;
  }
  return fd;
}

// The client under test reads on the interface thread, this one: while its buffers are full
// its events run. A client that takes nothing for kSendLimitMs fails the test instead of
// holding it for ever.
constexpr int kSendLimitMs = 10000;

void send_all(int fd, const std::string& s) {
  std::size_t sent = 0;
  QElapsedTimer stalled;
  stalled.start();
  while (fd >= 0 && sent < s.size()) {
    const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += std::size_t(n);
      // The limit counts from the last progress, not from the start, so a slow client that keeps
      // taking bytes may need longer than kSendLimitMs in total.
      stalled.restart();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
    if (stalled.elapsed() > kSendLimitMs) {
      ADD_FAILURE() << "the client took no bytes for " << kSendLimitMs << " ms; " << s.size() - sent << " unsent";
      return;
    }
    QCoreApplication::processEvents();
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 10);
  }
}

// Reads what is there within timeout_ms into buffer; false on end of data or time-out.
bool read_some(int fd, std::string& buffer, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  if (fd < 0 || ::poll(&p, 1, timeout_ms) <= 0) return false;
  char block[8192];
  const ssize_t n = ::recv(fd, block, sizeof block, 0);
  if (n <= 0) return false;
  buffer.append(block, std::size_t(n));
  return true;
}

std::string ngircd_path() {
  for (const char* p : {"/usr/sbin/ngircd", "/usr/bin/ngircd"})
    if (::access(p, X_OK) == 0) return p;
  return {};
}
}  // namespace

IrcServer::IrcServer() {
  const std::string binary = ngircd_path();
  if (binary.empty()) {
    ADD_FAILURE() << "ngircd is missing: scripts/deps installs it";
    return;
  }
  char pattern[] = "/tmp/mln_ircd_XXXXXX";
  m_folder = ::mkdtemp(pattern);
  // mkdtemp creates the folder for its owner alone; this makes it 0705, so a server running under
  // another user can still reach its configuration.
  std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
  ::close(bound_socket(m_port));   // a free port, handed to the server
  const std::string conf = m_folder + "/ngircd.conf";
  // The stream is a temporary, closed at the end of this statement, so the configuration is
  // completely written before the server is started.
  std::ofstream(conf) << "[Global]\nName = irc.test.example\nInfo = loopback test server\nListen = 127.0.0.1\n"
                         "Ports = " << m_port << "\nMotdPhrase = test\n"
                         "[Limits]\nMaxConnectionsIP = 0\nMaxPenaltyTime = 0\nPingTimeout = 600\nPongTimeout = 600\n"
                         "MaxJoins = 0\nMaxNickLength = 30\nMaxListSize = 1000\n"
                         "[Options]\nDNS = no\nIdent = no\nPAM = no\n";
  // The run time is bounded even if the test dies before the destructor.
  const std::string limit = "600";
  std::vector<std::string> args = {"/usr/bin/timeout", limit, binary, "-n", "-f", conf};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change or go away before posix_spawn
  // has returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (m_folder + "/log").c_str(), O_WRONLY | O_CREAT, 0644);
  if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Up to 400 tries 25 ms apart, about 10 s; a connection that succeeds is the sign that the
  // server is listening.
  for (int i = 0; i < 400 && m_pid > 0 && !m_ready; ++i) {
    const int fd = connect_loopback(m_port);
    if (fd >= 0) {
      ::close(fd);
      m_ready = true;
    } else {
      ::poll(nullptr, 0, 25);   // the server is starting: try again shortly
    }
  }
  if (!m_ready) ADD_FAILURE() << "ngircd did not start on port " << m_port;
}

IrcServer::~IrcServer() {
  // The server has to be gone before its folder, which holds its configuration and log, is
  // removed. A second stop() does nothing, since the first sets m_pid to -1.
  stop();
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
}

void IrcServer::stop() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);   // timeout passes it on to the server
  int status = 0;
  ::waitpid(m_pid, &status, 0);
  m_pid = -1;
  m_ready = false;
}

IrcPeer::IrcPeer(int port, const std::string& nick) {
  m_fd = connect_loopback(port);
  send("NICK " + nick);
  send("USER peer 0 * :scripted peer");
  m_registered = !wait_for(" 001 ").empty();
}

IrcPeer::~IrcPeer() {
  if (m_fd >= 0) ::close(m_fd);
}

void IrcPeer::send(const std::string& line) { send_all(m_fd, line + "\r\n"); }

// Takes lines out of the buffer until one matches. Lines before the match are dropped, so wait for
// texts in the order they arrive; lines after it stay for the next call, as does an incomplete
// one. "PING :x" is answered with "PONG :x", even when it is the matching line.
std::string IrcPeer::wait_for(const std::string& text, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    std::size_t end;
    while ((end = m_buffer.find('\n')) != std::string::npos) {
      std::string line = m_buffer.substr(0, end);
      m_buffer.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("PING ", 0) == 0) send("PONG " + line.substr(5));
      if (line.find(text) != std::string::npos) return line;
    }
    // The client under test answers from the interface thread: keep its events running.
    QCoreApplication::processEvents();
    if (clock.elapsed() >= timeout_ms) return {};
    pollfd p{m_fd, POLLIN, 0};
    if (m_fd < 0) return {};
    // Data was already reported by poll, so false from read_some means that the server closed the
    // connection or the read failed, not a time-out.
    if (::poll(&p, 1, 10) > 0 && !read_some(m_fd, m_buffer, 0)) return {};
  }
}

FakeIrcServer::FakeIrcServer() {
  m_listen = bound_socket(m_port);
  ::listen(m_listen, 1);
}

FakeIrcServer::~FakeIrcServer() {
  close_client();
  ::close(m_listen);
}

// Set on the listening socket because accepted sockets inherit its buffer size, and the window
// offered to a client is settled while it connects.
void FakeIrcServer::narrow_receive_buffer(int bytes) {
  ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

// Limits the rate: a step of 1000 and a pause of 50 ms take at most 20000 bytes a second. Unlike
// received(), it runs no events and does not look for early commands; the next received() checks
// those lines.
std::string FakeIrcServer::read_slowly(std::size_t step, int pause_ms, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  std::vector<char> block(step);
  while (m_client >= 0 && clock.elapsed() < timeout_ms) {
    pollfd p{m_client, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    const ssize_t n = ::recv(m_client, block.data(), step, 0);
    if (n <= 0) break;
    m_received.append(block.data(), std::size_t(n));
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  }
  return m_received;
}

bool FakeIrcServer::accept_client(int timeout_ms) {
  // The client connects from the interface thread, so the events run while we wait.
  pump_until([this] {
    pollfd p{m_listen, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }, timeout_ms);
  pollfd p{m_listen, POLLIN, 0};
  // The wait may have ended by time-out, and accept4 would then block, so the socket is asked once
  // more.
  if (::poll(&p, 1, 0) <= 0) return false;
  m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
  return m_client >= 0;
}

void FakeIrcServer::send(const std::string& bytes) {
  // Noticed only when " 001 ", with both spaces, is within a single call's bytes.
  if (bytes.find(" 001 ") != std::string::npos) m_welcomed = true;
  send_all(m_client, bytes);
}

// Looks at each complete line once and leaves an unfinished one for the next call. A command
// counts as early by the state at this moment, so call received() before sending the welcome if
// early commands are to be caught.
void FakeIrcServer::refuse_before_welcome() {
  std::size_t end;
  while ((end = m_received.find('\n', m_checked)) != std::string::npos) {
    const std::string line = m_received.substr(m_checked, end - m_checked);
    m_checked = end + 1;
    const std::string command = line.substr(0, line.find(' '));
    if (m_welcomed || (command != "JOIN" && command != "PRIVMSG")) continue;
    ADD_FAILURE() << "sent before the server's welcome, which a real server refuses: " << line;
    send_all(m_client, ":fake.example.org 451 * :Connection not registered\r\n");
  }
}

std::string FakeIrcServer::received(const std::string& text, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  // m_received is never emptied, so text that came before an earlier call matches at once. On a
  // time-out the caller still gets everything so far and has to check for the text itself.
  while (m_received.find(text) == std::string::npos && m_client >= 0 && clock.elapsed() < timeout_ms) {
    QCoreApplication::processEvents();   // the client writes from the interface thread
    pollfd p{m_client, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0 && !read_some(m_client, m_received, 0)) break;
  }
  refuse_before_welcome();
  return m_received;
}

void FakeIrcServer::close_client() {
  if (m_client >= 0) ::close(m_client);
  m_client = -1;
}

}  // namespace support
