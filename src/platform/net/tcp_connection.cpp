// Client TCP connections over POSIX sockets, and the queued call to the interface thread.
#include "platform/net/tcp_connection.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/base/cp1251.h"

namespace platform {
namespace {
constexpr const char* kCancelled = "Cancelled";

// The C library's words come in UTF-8 (in the interface's language, set_system_texts_language);
// the connection's reasons are the program's text, in its code page.
std::string system_words(const char* utf8) { return cp1251::from_utf8(utf8); }
std::string system_words(int error) { return system_words(std::strerror(error)); }

// Connects fd to address within timeout_ms, or until wake turns readable; the socket is left
// blocking on success.
bool connect_within(int fd, int wake, const addrinfo* a, int timeout_ms, std::string& error) {
  // The old flags are kept for the end: only a successful connect puts them back. On failure the
  // socket stays non-blocking, which does no harm because open() closes it.
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p[2] = {{fd, POLLOUT, 0}, {wake, POLLIN, 0}};
    do rc = ::poll(p, 2, timeout_ms);
    while (rc < 0 && errno == EINTR);
    if (rc == 0) {
      error = system_words(ETIMEDOUT);
      return false;
    }
    // Looked at before the socket's own result, so a cancel wins when both are ready. The wake
    // descriptor is only polled here, not read, so it stays readable for the next address too.
    if (p[1].revents) {
      error = kCancelled;
      return false;
    }
    // Writable only means that the attempt has ended, well or badly; SO_ERROR holds the outcome,
    // for example ECONNREFUSED for a refused connection.
    int so_error = 0;
    socklen_t len = sizeof so_error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len);
    if (rc < 0 || so_error != 0) {
      error = system_words(rc < 0 ? errno : so_error);
      return false;
    }
  } else if (rc != 0) {
    error = system_words(errno);
    return false;
  }
  ::fcntl(fd, F_SETFL, flags);
  return true;
}

// A name lookup cannot be interrupted: it runs on a thread of its own, and whoever waits for it
// may stop waiting; the thread then frees what it finds.
struct Lookup {
  // The lock decides who owns the found list. If done is set first, the waiter takes it; if
  // abandoned is set first, the thread frees it.
  std::mutex lock;
  std::condition_variable done_cv;
  bool done = false;
  bool abandoned = false;
  int rc = 0;
  addrinfo* found = nullptr;
};

// getaddrinfo within timeout_ms, or until cancelled turns true (looked at every 50 ms).
int resolve(const std::string& host, const std::string& service, int timeout_ms, const std::atomic<bool>& cancelled,
            addrinfo** found, bool& gave_up) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  gave_up = false;
  // A numeric address needs no lookup and no thread.
  hints.ai_flags = AI_NUMERICHOST;
  const int numeric = ::getaddrinfo(host.c_str(), service.c_str(), &hints, found);
  // Only EAI_NONAME says that the host is not a numeric address; success and other errors are
  // final here.
  if (numeric != EAI_NONAME) return numeric;
  hints.ai_flags = 0;
  // Shared by the waiter and the detached thread, so it lives until the later of the two lets go.
  // The strings are captured by copy for the same reason.
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, host, service, hints] {
    addrinfo* result = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
    const std::lock_guard<std::mutex> hold(lookup->lock);
    if (lookup->abandoned) {
      if (rc == 0 && result) ::freeaddrinfo(result);
      return;
    }
    lookup->rc = rc;
    lookup->found = result;
    lookup->done = true;
    lookup->done_cv.notify_all();
  }).detach();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::unique_lock<std::mutex> hold(lookup->lock);
  // cancel() does not signal this condition variable, hence the short slices; a finished lookup
  // ends the wait at once.
  while (!lookup->done && !cancelled && std::chrono::steady_clock::now() < deadline)
    lookup->done_cv.wait_for(hold, std::chrono::milliseconds(50));
  if (!lookup->done) {
    lookup->abandoned = true;
    gave_up = true;
    // This code is only a filler: gave_up is what tells the caller that the lookup itself gave no
    // answer.
    return EAI_AGAIN;
  }
  *found = lookup->found;
  return lookup->rc;
}
}  // namespace

TcpConnection::TcpConnection() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TcpConnection::~TcpConnection() {
  close();
  if (m_wake >= 0) ::close(m_wake);
}

void TcpConnection::cancel() {
  // Set before the write, so that whoever the descriptor wakes already sees the flag. The flag
  // ends the lookup and the loop over addresses, the descriptor ends the poll in connect_within.
  m_cancelled = true;
  if (m_wake >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
  }
}

bool TcpConnection::open(const std::string& host, int port, int timeout_ms, std::string& error, int buffer_bytes) {
  close();
  if (port <= 0 || port > 65535) {
    error = "Invalid port " + std::to_string(port);
    return false;
  }
  addrinfo* found = nullptr;
  bool gave_up = false;
  const int rc = resolve(host, std::to_string(port), timeout_ms, m_cancelled, &found, gave_up);
  // Asked before gave_up, since a cancelled lookup sets that as well. The lookup may also have
  // succeeded just before the cancel, and then its list must be freed here.
  if (m_cancelled) {
    if (rc == 0 && found) ::freeaddrinfo(found);
    error = kCancelled;
    return false;
  }
  if (gave_up) {
    error = "Cannot resolve " + host + ": no answer within " + std::to_string(timeout_ms / 1000) + " s";
    return false;
  }
  if (rc != 0) {
    error = std::string("Cannot resolve ") + host + ": " + system_words(::gai_strerror(rc));
    return false;
  }
  error = "No address";
  // timeout_ms counts anew for each address: with 5000 ms, three silent addresses can take 15 s
  // after the lookup. The error left is that of the last attempt.
  for (const addrinfo* a = found; a && !m_cancelled; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // Set before connecting, because TCP agrees on its window scaling during the handshake.
    if (buffer_bytes > 0) {
      ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer_bytes, sizeof buffer_bytes);
      ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer_bytes, sizeof buffer_bytes);
    }
    if (connect_within(fd, m_wake, a, timeout_ms, error)) {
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

// The lock is held for the whole message, so messages from several threads do not mix. On false,
// part of the bytes may already have gone out.
bool TcpConnection::send_all(std::string_view bytes, const std::function<bool(int stalled_ms)>& give_up) {
  std::lock_guard<std::mutex> lock(m_send);
  if (m_fd < 0) return false;
  constexpr int kSliceMs = 200;
  std::size_t sent = 0;
  int stalled = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{m_fd, POLLOUT, 0};
      const int rc = ::poll(&p, 1, kSliceMs);
      if (rc < 0 && errno != EINTR) return false;
      if (rc == 0) {
        // Only full slices without room count: give_up hears 200, 400, 600 and so on, and any
        // bytes accepted start the count again from 0.
        stalled += kSliceMs;
        if (give_up && give_up(stalled)) return false;
      }
      continue;
    }
    if (n <= 0) return false;
    sent += std::size_t(n);
    stalled = 0;
  }
  return true;
}

void TcpConnection::shut_write() {
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_WR);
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
      // The one byte beyond the cap leaves room for a '\r': with cap 5, "hello\r" still waits for
      // its '\n', while seven bytes without one are dropped. TooLong is reported once; m_dropping
      // then discards the rest of that line.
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
    // An unfinished last line is not handed out.
    if (n <= 0) return Read::Closed;
    m_buffer.append(block, std::size_t(n));
  }
}

void TcpConnection::shut() {
  // The descriptor stays open and m_fd unchanged, so a thread blocked in recv wakes with Closed,
  // and the number cannot be reused under it before close().
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
}

void TcpConnection::close() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

void post_to_interface(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object the call is dropped; otherwise it runs later from the event
  // loop, even when posted from the interface thread itself.
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

}  // namespace platform
