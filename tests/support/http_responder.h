// A web server on 127.0.0.1 for tests: answers GET requests on a port of its own with the
// bodies it was given by path, and with a small HTML error page (status 404) for any other
// path, until it is destroyed. closed_port() gives a port where nothing listens. A raw answer
// is sent as it stands (a server that lies about lengths, or sends chunks), and may keep the
// connection open until the client goes. Paths ending
// in ".htm" are sent as HTML, ".png" as PNG, anything else as plain text; paths() is the log
// of the paths asked for (query included), in order.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <vector>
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
  // Set before the request comes.
  void set_raw_answer(const std::string& path, std::string bytes, bool hold_open = false);
  // Sends head, then block again and again without end, until the client goes away (or the
  // server stops).
  void set_endless_answer(const std::string& path, std::string head, std::string block);
  // The request line and headers of the last request.
  std::string last_request() const;
  std::vector<std::string> paths() const;
  int requests_for(const std::string& path) const;
  static int closed_port();
private:
  void serve();
  void answer(int client);
  std::map<std::string, std::string> m_bodies;
  struct Raw {
    std::string bytes;
    bool hold = false;
    std::string endless;   // sent over and over after bytes, when not empty
  };
  std::map<std::string, Raw> m_raw;
  mutable std::mutex m_lock;   // guards m_raw and m_last
  std::string m_last;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  mutable std::mutex m_log_mutex;
  std::vector<std::string> m_log;
  std::thread m_thread;
};
}  // namespace support
