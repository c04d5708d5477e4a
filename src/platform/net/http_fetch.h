// src/platform/net/http_fetch.h: the program's one HTTP service (Qt Network, only behind it, in
// modules/http.so loaded on the first request: http_client.h): a short blocking GET for the update
// check, and downloads read in blocks (over http and https on a socket of their own, their
// answers read by http_body.h). Without the module, requests fail as unreachable ones do, with the
// reason as a Network failure's text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
// Reads at most limit bytes of the body at url, whatever the answer's status (an error page
// is a body too), waiting up to timeout_ms. Events keep running meanwhile (a local loop that
// ignores user input). No connection, a refused address, a time-out or a missing module give an
// empty string.
// Redirects are followed only when they do not go from HTTPS to plain HTTP. The system's proxy
// settings apply, except to the computer itself.
std::string http_get_head(const std::string& url, std::size_t limit, const std::string& user_agent,
                          int timeout_ms = 20000);

// One download. While it waits for the network, all events run (the window's Cancel too);
// stop() is asked after each of them and ends the wait. A server that sends nothing for
// kDownloadStallMs (no head, or no further bytes) fails the download: open() gives one that is
// not opened, read() -1.
inline constexpr int kDownloadStallMs = 60000;

// Why a download gave no file (or stopped early), for the user to act on.
struct DownloadFailure {
  enum class Kind {
    None,
    Network,            // text: the system's words (a refused connection, an unknown host, TLS)
    Status,             // status and text: the server's answer and its reason phrase
    TooManyRedirects,   // more than kMaxRedirects in a row
    NoAnswer,           // nothing came for the stall limit
    Cut,                // the connection ended before the data did
    Malformed,          // the answer's head or its chunks are not HTTP
  };
  Kind kind = Kind::None;
  int status = 0;
  std::string text;
};
inline constexpr int kMaxRedirects = 20;

class HttpDownload {
public:
  virtual ~HttpDownload() = default;
  // The answer arrived with a success status (or a scheme without statuses, such as file:).
  virtual bool opened() const = 0;
  virtual int status() const = 0;            // the HTTP status; 0 when there was none
  virtual std::int64_t length() const = 0;   // the announced length; -1 when none
  // Why it did not open, or why a read gave -1; kind None otherwise (also when stopped).
  virtual DownloadFailure failure() const = 0;
  // Up to size bytes; 0 at the end of the data or once stop() holds; -1 when reading failed
  // (the connection broke, the body ended before its announced length or its last chunk, or
  // its chunks were framed wrongly).
  virtual std::int64_t read(char* buffer, std::int64_t size, const std::function<bool()>& stop) = 0;
};

class HttpService {
public:
  virtual ~HttpService() = default;
  // Opens url with user_agent, redirects and proxies as for http_get_head; returns once the
  // answer's head arrived, the request failed, or stop() holds. Never nullptr.
  virtual std::unique_ptr<HttpDownload> open(const std::string& url, const std::string& user_agent,
                                             const std::function<bool()>& stop) = 0;
};
HttpService& http_service();
// Tests put their own service in; nullptr gives back the real one.
void set_http_service_for_test(std::unique_ptr<HttpService> service);
// Tests shorten the stall limit of the real service; 0 gives back kDownloadStallMs.
void set_download_stall_limit_for_test(int ms);
// Tests: the real service from another module from now on (a missing one shows it missing).
void use_http_module_for_test(const std::string& module);
}  // namespace platform
