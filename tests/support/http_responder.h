// A web server on 127.0.0.1 for tests: answers GET requests on a port of its own with the
// bodies it was given by path, and with a small HTML error page (status 404) for any other
// path, until it is destroyed. closed_port() gives a port where nothing listens.
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace support {
class HttpResponder {
public:
  explicit HttpResponder(std::map<std::string, std::string> bodies);   // "/mlnupd.ini" -> body
  ~HttpResponder();
  HttpResponder(const HttpResponder&) = delete;
  HttpResponder& operator=(const HttpResponder&) = delete;
  int port() const { return m_port; }
  std::string root() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
  int requests() const { return m_requests; }
  static int closed_port();
private:
  void serve();
  void answer(int client);
  std::map<std::string, std::string> m_bodies;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  std::thread m_thread;
};
}  // namespace support
