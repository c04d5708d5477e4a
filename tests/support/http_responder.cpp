// The loopback web server of the tests.
#include "support/http_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace support {
namespace {
// Serves HTTP on loopback from one background thread, which takes a connection, reads one request,
// answers it and closes it before taking the next. The constructor starts the thread once the port
// listens, and the destructor sets m_stop and joins it, which is why the thread's loops poll with
// time limits. Tests register raw answers and read the log from their own thread under two
// mutexes; m_bodies needs none, because nothing changes it once the thread runs. A raw answer for
// a path takes precedence over a body.
int listening_socket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

bool ends_with(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string content_type(const std::string& path) {
  if (ends_with(path, ".htm")) return "text/html";
  if (ends_with(path, ".png")) return "image/png";
  return "text/plain";
}

void send_all(int fd, const std::string& s) {
  std::size_t sent = 0;
  while (sent < s.size()) {
    // Gives up silently on an error or when the send limit set in serve() runs out; MSG_NOSIGNAL
    // keeps a closed connection from ending the test program with SIGPIPE.
    const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += std::size_t(n);
  }
}
}  // namespace

HttpResponder::HttpResponder(std::map<std::string, std::string> bodies) : m_bodies(std::move(bodies)) {
  m_fd = listening_socket(m_port);
  ::listen(m_fd, 8);
  m_thread = std::thread([this] { serve(); });
}

HttpResponder::~HttpResponder() {
  m_stop = true;
  // The join has to come before the close, because serve() polls and accepts on m_fd until it sees
  // m_stop.
  m_thread.join();
  ::close(m_fd);
}

void HttpResponder::set_raw_answer(const std::string& path, std::string bytes, bool hold_open) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_raw[path] = Raw{std::move(bytes), hold_open, {}};
}

void HttpResponder::set_endless_answer(const std::string& path, std::string head, std::string block) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_raw[path] = Raw{std::move(head), false, std::move(block)};
}

std::string HttpResponder::last_request() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_last;
}

std::vector<std::string> HttpResponder::paths() const {
  std::lock_guard<std::mutex> lock(m_log_mutex);
  return m_log;
}

int HttpResponder::requests_for(const std::string& path) const {
  int n = 0;
  for (const std::string& p : paths()) n += p == path;
  return n;
}

int HttpResponder::closed_port() {
  int port = 0;
  ::close(listening_socket(port));   // bound, never listened, closed: connections are refused
  return port;
}

void HttpResponder::serve() {
  while (!m_stop) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;   // wakes up to notice m_stop
    const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // A client that stops reading cannot hold the server (and the test's end, which joins it).
    const timeval send_limit{10, 0};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
    answer(client);
    ::close(client);
  }
}

void HttpResponder::answer(int client) {
  std::string request;
  char buf[1024];
  // Ends at the blank line after the headers or once 16384 bytes are held; the last read can take
  // it to 16383 + 1024 = 17407. A client that closes early or is silent for 5 s gets no answer and
  // is not logged.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    const ssize_t n = ::recv(client, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, std::size_t(n));
  }
  // For "GET /a.png HTTP/1.1" the first space is at 3, so start is 4; the next is at 10, which
  // gives 6 characters, "/a.png".
  const std::size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  {
    std::lock_guard<std::mutex> lock(m_log_mutex);
    m_log.push_back(path);
  }
  Raw raw;
  bool is_raw = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_last = request;
    const auto r = m_raw.find(path);
    if (r != m_raw.end()) {
      // Copied under the lock and sent after its release, so an endless answer does not block
      // set_raw_answer() or last_request().
      raw = r->second;
      is_raw = true;
    }
  }
  // Counted before anything is sent, so a client that has its answer is already in requests(), the
  // log and last_request().
  ++m_requests;
  if (is_raw) {
    send_all(client, raw.bytes);
    // Endless: a send waits for room at most 20 ms at a time, so that a stop is noticed.
    std::size_t at = 0;   // where the block goes on
    while (!raw.endless.empty() && !m_stop) {
      pollfd p{client, POLLOUT, 0};
      if (::poll(&p, 1, 20) == 0) continue;
      if (p.revents & (POLLERR | POLLHUP)) break;
      const ssize_t n = ::send(client, raw.endless.data() + at, raw.endless.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
      // A partial send resumes in mid-block: with a 10-byte block and at = 4, sending 6 more gives
      // (4 + 6) % 10 = 0, the start again.
      if (n > 0) at = (at + std::size_t(n)) % raw.endless.size();
    }
    // Held open: wait until the client goes away (or the server stops).
    while (raw.hold && !m_stop) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && ::recv(client, buf, sizeof buf, 0) <= 0) break;
    }
    return;
  }
  const auto it = m_bodies.find(path);
  const bool found = it != m_bodies.end();
  const std::string body = found ? it->second : "<html><body><h1>404 Not Found</h1></body></html>";
  send_all(client, std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                       "\r\nContent-Type: " + content_type(path) + "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n\r\n" + body);
}
}  // namespace support
