// src/platform/net/tcp_connection.h: a client TCP connection over POSIX sockets, read line by
// line, and the queued call that hands work from another thread to the interface thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class TcpConnection {
public:
  TcpConnection();
  ~TcpConnection();
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  // Resolves host within timeout_ms, then connects to port within timeout_ms (each address in
  // turn). False with a short reason in error when no address answers or cancel() was called,
  // in the program's code page (1251), the system's words among it converted; an open
  // connection is closed first. buffer_bytes > 0 narrows the socket's send and receive
  // buffers to about that size.
  bool open(const std::string& host, int port, int timeout_ms, std::string& error, int buffer_bytes = 0);
  // Any thread: an open() under way, or the next one, gives up at once.
  void cancel();
  bool is_open() const { return m_fd >= 0; }
  // The numeric address the open connection reached ("192.0.2.7", "2001:db8::1"); empty when
  // not open.
  std::string peer_address() const;
  // Sends every byte or fails; callable from any thread while another one reads. While the peer
  // takes nothing, give_up is asked now and then how long that has lasted (ms): true ends it.
  bool send_all(std::string_view bytes, const std::function<bool(int stalled_ms)>& give_up = {});
  // No more sending: the peer reads the end after what was sent. Reading goes on.
  void shut_write();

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
  int m_wake = -1;            // readable once cancel() was called
  std::atomic<bool> m_cancelled{false};
  std::mutex m_send;
  std::string m_buffer;       // bytes read past the last line
  bool m_dropping = false;    // inside an over-long line: skip to its end
};

// Runs fn on the interface thread at its next turn of the event loop; callable from any thread.
void post_to_interface(std::function<void()> fn);

}  // namespace platform
