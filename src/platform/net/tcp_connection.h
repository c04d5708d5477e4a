// src/platform/net/tcp_connection.h: a client TCP connection over POSIX sockets, read line by
// line, and the queued call that hands work from another thread to the interface thread.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class TcpConnection {
public:
  TcpConnection() = default;
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // Resolves host and connects to port within timeout_ms (each address in turn). False with a
  // short reason in error when no address answers; an open connection is closed first.
  bool open(const std::string& host, int port, int timeout_ms, std::string& error);
  bool is_open() const { return m_fd >= 0; }
  // The numeric address the open connection reached ("192.0.2.7", "2001:db8::1"); empty when
  // not open.
  std::string peer_address() const;
  // Sends every byte or fails; callable from any thread while another one reads.
  bool send_all(std::string_view bytes);

  enum class Read { Line, TooLong, Closed };
  // Blocks until a line ends (LF, a CR before it dropped) and puts its bytes in line. A line
  // longer than cap bytes gives TooLong once; its bytes up to its end are dropped. Closed: the
  // peer closed, reading failed, or shut() was called. One thread reads at a time.
  Read read_line(std::string& line, std::size_t cap);
  // Ends the connection both ways: a blocked read_line returns Closed. Any thread.
  void shut();
  // Frees the socket; call once no thread reads any more.
  void close();

private:
  int m_fd = -1;
  std::mutex m_send;
  std::string m_buffer;       // bytes read past the last line
  bool m_dropping = false;    // inside an over-long line: skip to its end
};

// Runs fn on the interface thread at its next turn of the event loop; callable from any thread.
void post_to_interface(std::function<void()> fn);

}  // namespace platform
