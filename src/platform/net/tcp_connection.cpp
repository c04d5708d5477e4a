// Client TCP connections over POSIX sockets, and the queued call to the interface thread.
#include "platform/net/tcp_connection.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {
// Connects fd to address within timeout_ms; the socket is left blocking on success.
bool connect_within(int fd, const addrinfo* a, int timeout_ms, std::string& error) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    do rc = ::poll(&p, 1, timeout_ms);
    while (rc < 0 && errno == EINTR);
    if (rc == 0) {
      error = "Connection timed out";
      return false;
    }
    int so_error = 0;
    socklen_t len = sizeof so_error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len);
    if (rc < 0 || so_error != 0) {
      error = std::strerror(rc < 0 ? errno : so_error);
      return false;
    }
  } else if (rc != 0) {
    error = std::strerror(errno);
    return false;
  }
  ::fcntl(fd, F_SETFL, flags);
  return true;
}
}  // namespace

TcpConnection::~TcpConnection() { close(); }

bool TcpConnection::open(const std::string& host, int port, int timeout_ms, std::string& error) {
  close();
  if (port <= 0 || port > 65535) {
    error = "Invalid port " + std::to_string(port);
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    error = std::string("Cannot resolve ") + host + ": " + ::gai_strerror(rc);
    return false;
  }
  error = "No address";
  for (const addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect_within(fd, a, timeout_ms, error)) {
      m_fd = fd;
      break;
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  m_buffer.clear();
  m_dropping = false;
  return m_fd >= 0;
}

std::string TcpConnection::peer_address() const {
  if (m_fd < 0) return {};
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) return {};
  char host[NI_MAXHOST] = {};
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&peer), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
    return {};
  return host;
}

bool TcpConnection::send_all(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(m_send);
  if (m_fd < 0) return false;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += std::size_t(n);
  }
  return true;
}

TcpConnection::Read TcpConnection::read_line(std::string& line, std::size_t cap) {
  for (;;) {
    const std::size_t end = m_buffer.find('\n');
    if (end != std::string::npos) {
      const bool dropped = m_dropping;
      m_dropping = false;
      if (dropped) {
        m_buffer.erase(0, end + 1);
        continue;   // the end of a line already reported as too long
      }
      std::size_t len = end;
      if (len > 0 && m_buffer[len - 1] == '\r') --len;
      if (len > cap) {
        m_buffer.erase(0, end + 1);
        return Read::TooLong;
      }
      line.assign(m_buffer, 0, len);
      m_buffer.erase(0, end + 1);
      return Read::Line;
    }
    // No line end yet: beyond the cap the bytes are dropped, whatever follows.
    if (m_buffer.size() > cap + 1) {
      m_buffer.clear();
      if (!m_dropping) {
        m_dropping = true;
        return Read::TooLong;
      }
    }
    char block[4096];
    ssize_t n;
    do n = ::recv(m_fd, block, sizeof block, 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return Read::Closed;
    m_buffer.append(block, std::size_t(n));
  }
}

void TcpConnection::shut() {
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
}

void TcpConnection::close() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

void post_to_interface(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

}  // namespace platform
