// The HTTP module (modules/http.so): the service over Qt Network, the only file that includes it.
// Downloads over http and https read the answer themselves (http_body.h), so that a body cut
// short or framed wrongly is an error; other schemes (file:, data:, qrc:) go through Qt's access
// manager.
#include "platform/base/http_body.h"
#include "platform/net/http_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <utility>

namespace platform {
namespace {
constexpr qint64 kReadBuffer = 1 << 20;   // what Qt may hold ahead of the reader

// The system's proxy settings (http_proxy and the like), never for the computer itself.
QNetworkProxy system_proxy(const QUrl& address) {
  const bool loopback = address.host() == QLatin1String("localhost") || QHostAddress(address.host()).isLoopback();
  const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address));
  return loopback || proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

void use_system_proxy(QNetworkAccessManager& manager, const QUrl& address) { manager.setProxy(system_proxy(address)); }

QNetworkRequest make_request(const QUrl& address, const std::string& user_agent) {
  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(user_agent));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  return request;
}

using Failure = DownloadFailure::Kind;

DownloadFailure failure_of(Failure kind, int status = 0, std::string text = {}) {
  return DownloadFailure{kind, status, std::move(text)};
}

void wait_for_events() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50); }

class QtDownload : public HttpDownload {
public:
  QtDownload(const std::string& url, const std::string& user_agent, const std::function<bool()>& stop, int stall_limit)
      : m_stall_limit(stall_limit) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty()) return;
    use_system_proxy(m_manager, address);
    m_reply.reset(m_manager.get(make_request(address, user_agent)));
    m_reply->setReadBufferSize(kReadBuffer);
    m_quiet_since.start();
    bool head = false;
    QObject::connect(m_reply.get(), &QNetworkReply::metaDataChanged, [&head] { head = true; });
    while (!head && !m_reply->isFinished() && m_reply->bytesAvailable() == 0 && !stop() && !stalled()) wait_for_events();
    QObject::disconnect(m_reply.get(), &QNetworkReply::metaDataChanged, nullptr, nullptr);
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    m_status = code.isValid() ? code.toInt() : 0;
    const bool failed = m_reply->isFinished() && m_reply->error() != QNetworkReply::NoError && m_reply->bytesAvailable() == 0;
    const bool bad_status = m_status != 0 && (m_status < 200 || m_status > 299);
    m_opened = (head || m_reply->bytesAvailable() > 0 || m_reply->isFinished()) && !failed && !bad_status;
    if (bad_status)
      m_failure = failure_of(Failure::Status, m_status,
                             m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString());
    else if (m_timed_out)
      m_failure = failure_of(Failure::NoAnswer);
    else if (failed)
      m_failure = failure_of(Failure::Network, 0, m_reply->errorString().toStdString());
    if (!m_opened) return;
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid()) m_length = announced.toLongLong();
  }
  ~QtDownload() override {
    if (m_reply && !m_reply->isFinished()) m_reply->abort();
  }
  bool opened() const override { return m_opened; }
  int status() const override { return m_status; }
  std::int64_t length() const override { return m_length; }
  DownloadFailure failure() const override { return m_failure; }
  std::int64_t read(char* buffer, std::int64_t size, const std::function<bool()>& stop) override {
    if (!m_opened) return -1;
    while (m_reply->bytesAvailable() == 0 && !m_reply->isFinished() && !stop() && !stalled()) wait_for_events();
    const qint64 got = m_reply->read(buffer, size);
    if (got > 0) {
      m_received += got;
      m_quiet_since.start();
      return got;
    }
    if (m_timed_out) return fail(failure_of(Failure::NoAnswer));
    if (!m_reply->isFinished()) return 0;   // stopped
    if (m_reply->error() != QNetworkReply::NoError) return fail(failure_of(Failure::Network, 0, m_reply->errorString().toStdString()));
    if (m_length >= 0 && m_received < m_length) return fail(failure_of(Failure::Cut));   // the body ended early
    return 0;
  }

private:
  // A server that sends nothing for the stall limit ends the download as a failure.
  bool stalled() {
    if (m_quiet_since.elapsed() < m_stall_limit) return false;
    m_timed_out = true;
    m_reply->abort();
    return true;
  }

  std::int64_t fail(DownloadFailure f) {
    m_failure = std::move(f);
    return -1;
  }

  QNetworkAccessManager m_manager;
  QElapsedTimer m_quiet_since;   // since the request went out or the last bytes came
  int m_stall_limit;
  bool m_timed_out = false;
  DownloadFailure m_failure;
  std::unique_ptr<QNetworkReply> m_reply;
  bool m_opened = false;
  int m_status = 0;
  std::int64_t m_length = -1;
  std::int64_t m_received = 0;
};

bool is_web(const QUrl& address) { return address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"); }

// A download over http or https on a socket of its own, one request per connection
// ("Connection: close"): the answer's head read by parse_http_head, its body by its length, by
// ChunkedDecoder, or up to the close when it has neither. Redirects are followed as Qt's
// NoLessSafeRedirectPolicy does (never from https to http), up to kMaxRedirects.
class SocketDownload : public HttpDownload {
public:
  SocketDownload(QUrl address, const std::string& user_agent, const std::function<bool()>& stop, int stall_limit)
      : m_stall_limit(stall_limit) {
    for (int hop = 0;; ++hop) {
      if (!request(address, user_agent, stop)) return;
      const int s = m_head.status;
      const bool redirect = s == 301 || s == 302 || s == 303 || s == 307 || s == 308;
      if (redirect && !m_head.location.empty() && hop == kMaxRedirects) {
        m_status = s;
        m_failure = failure_of(Failure::TooManyRedirects);
        return;
      }
      if (!redirect || m_head.location.empty()) break;
      const QUrl next = address.resolved(QUrl::fromEncoded(QByteArray::fromStdString(m_head.location)));
      const bool less_safe = address.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
      if (!next.isValid() || !is_web(next) || less_safe) break;
      address = next;
    }
    m_status = m_head.status;
    m_opened = m_status >= 200 && m_status <= 299;
    if (!m_opened) {
      m_failure = failure_of(Failure::Status, m_status, m_head.reason);
      return;
    }
    if (!m_head.chunked) m_length = m_status == 204 ? 0 : m_head.length;
    m_finished = m_length == 0;
    absorb(std::exchange(m_raw, {}));
  }
  bool opened() const override { return m_opened; }
  int status() const override { return m_status; }
  std::int64_t length() const override { return m_length; }
  DownloadFailure failure() const override { return m_failure; }

  std::int64_t read(char* buffer, std::int64_t size, const std::function<bool()>& stop) override {
    if (!m_opened || m_failed) return -1;
    while (m_out.size() == m_out_at && !m_finished && !m_failed) {
      m_out.clear();
      m_out_at = 0;
      const QByteArray got = m_socket->read(kSocketBlock);
      if (!got.isEmpty()) {
        m_quiet_since.start();
        absorb(std::string_view(got.constData(), std::size_t(got.size())));
      } else if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        closed();
      } else if (stop()) {
        return 0;
      } else if (stalled()) {
        m_failed = true;
        m_failure = failure_of(Failure::NoAnswer);
      } else {
        wait_for_events();
      }
    }
    if (m_failed) return -1;
    const std::size_t n = std::min(std::size_t(size), m_out.size() - m_out_at);
    std::memcpy(buffer, m_out.data() + m_out_at, n);
    m_out_at += n;
    return std::int64_t(n);
  }

private:
  static constexpr qint64 kSocketBlock = 65536;

  bool stalled() const { return m_quiet_since.elapsed() >= m_stall_limit; }

  // Why the connection is gone: closed by the server (before the data ended), or an error.
  DownloadFailure lost() const {
    const QAbstractSocket::SocketError e = m_socket->error();
    if (e == QAbstractSocket::RemoteHostClosedError || e == QAbstractSocket::UnknownSocketError)
      return failure_of(Failure::Cut);
    return failure_of(Failure::Network, 0, m_socket->errorString().toStdString());
  }

  // The reason a request step ended early; false, for the caller to return. A stop is none.
  bool request_failed(const std::function<bool()>& stop) {
    if (m_socket->state() == QAbstractSocket::UnconnectedState) m_failure = lost();
    else if (!stop() && stalled()) m_failure = failure_of(Failure::NoAnswer);
    return false;
  }

  // Connects, sends the request and reads the final answer's head; false when any step fails.
  bool request(const QUrl& address, const std::string& user_agent, const std::function<bool()>& stop) {
    const bool tls = address.scheme() == QLatin1String("https");
    const QNetworkProxy proxy = system_proxy(address);
    // Plain http through an HTTP proxy asks the proxy for the whole address; https tunnels
    // through it (the socket's own CONNECT).
    const bool via_proxy = !tls && proxy.type() == QNetworkProxy::HttpProxy;
    m_socket.reset(tls ? new QSslSocket : new QTcpSocket);
    m_socket->setProxy(via_proxy ? QNetworkProxy(QNetworkProxy::NoProxy) : proxy);
    m_socket->setReadBufferSize(kReadBuffer);
    m_raw.clear();
    m_head = HttpHead();
    m_quiet_since.start();
    if (via_proxy) {
      m_socket->connectToHost(proxy.hostName(), proxy.port());
    } else if (tls) {
      static_cast<QSslSocket*>(m_socket.get())->connectToHostEncrypted(address.host(), quint16(address.port(443)));
    } else {
      m_socket->connectToHost(address.host(), quint16(address.port(80)));
    }
    const auto ready = [&] {
      return tls ? static_cast<QSslSocket*>(m_socket.get())->isEncrypted()
                 : m_socket->state() == QAbstractSocket::ConnectedState;
    };
    while (!ready()) {
      if (m_socket->state() == QAbstractSocket::UnconnectedState || stop() || stalled()) return request_failed(stop);
      wait_for_events();
    }
    m_socket->write(request_text(address, user_agent, via_proxy ? &proxy : nullptr));
    for (;;) {   // interim answers (100 Continue and the like) come before the final one
      std::size_t end = 0;
      while ((end = http_head_end(m_raw)) == 0) {
        if (m_raw.size() > kHttpHeadLimit) {
          m_failure = failure_of(Failure::Malformed);
          return false;
        }
        const QByteArray got = m_socket->read(kSocketBlock);
        if (!got.isEmpty()) {
          m_quiet_since.start();
          m_raw.append(got.constData(), std::size_t(got.size()));
          continue;
        }
        if (m_socket->state() == QAbstractSocket::UnconnectedState || stop() || stalled()) return request_failed(stop);
        wait_for_events();
      }
      m_head = parse_http_head(std::string_view(m_raw).substr(0, end));
      m_raw.erase(0, end);
      if (!m_head.ok) {
        m_failure = failure_of(Failure::Malformed);
        return false;
      }
      if (m_head.status >= 200) return true;
    }
  }

  static QByteArray request_text(const QUrl& address, const std::string& user_agent, const QNetworkProxy* proxy) {
    QByteArray target = proxy ? address.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment)
                              : address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/') && !proxy) target.prepend('/');
    QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    const int default_port = address.scheme() == QLatin1String("https") ? 443 : 80;
    if (address.port(default_port) != default_port) host += ':' + QByteArray::number(address.port());
    QByteArray agent;   // the agent is ours, but no line break may ever reach the request
    for (const char c : user_agent)
      if ((unsigned char)c >= 0x20) agent += c;
    QByteArray text = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + agent +
                      "\r\nAccept: */*\r\nConnection: close\r\n";
    if (proxy && !proxy->user().isEmpty())
      text += "Proxy-Authorization: Basic " + (proxy->user() + ':' + proxy->password()).toUtf8().toBase64() + "\r\n";
    return text + "\r\n";
  }

  // Body bytes as they came off the connection.
  void absorb(std::string_view raw) {
    if (m_finished || raw.empty()) return;
    if (m_head.chunked) {
      const ChunkedDecoder::State state = m_decoder.feed(raw, m_out);
      m_failed = state == ChunkedDecoder::State::Broken;
      m_finished = state == ChunkedDecoder::State::Done;
      if (m_failed) m_failure = failure_of(Failure::Malformed);
    } else if (m_length >= 0) {
      const std::size_t n = std::size_t(std::min<std::int64_t>(m_length - m_received, std::int64_t(raw.size())));
      m_out.append(raw.substr(0, n));
      m_received += std::int64_t(n);
      m_finished = m_received == m_length;
    } else {
      m_out.append(raw);
    }
  }

  // The connection is gone with everything it sent read: complete only when the body's own
  // framing says so (or it has none and the server closed it as it should).
  void closed() {
    const DownloadFailure why = lost();
    if (m_head.chunked || m_length >= 0 || why.kind != Failure::Cut) {
      m_failed = true;
      m_failure = why;
    } else {
      m_finished = true;
    }
  }

  std::unique_ptr<QTcpSocket> m_socket;
  QElapsedTimer m_quiet_since;   // since the request went out or the last bytes came
  int m_stall_limit;
  HttpHead m_head;
  DownloadFailure m_failure;
  ChunkedDecoder m_decoder;
  std::string m_raw;             // bytes after the head, before the body is known
  std::string m_out;             // decoded body bytes not yet read, from m_out_at
  std::size_t m_out_at = 0;
  bool m_opened = false, m_finished = false, m_failed = false;
  int m_status = 0;
  std::int64_t m_length = -1;
  std::int64_t m_received = 0;
};

class QtClient : public HttpClient {
public:
  std::unique_ptr<HttpDownload> open(const std::string& url, const std::string& user_agent,
                                     const std::function<bool()>& stop) override {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (address.isValid() && is_web(address) && !address.host().isEmpty())
      return std::make_unique<SocketDownload>(address, user_agent, stop, m_stall_limit);
    return std::make_unique<QtDownload>(url, user_agent, stop, m_stall_limit);
  }

  std::string get_head(const std::string& url, std::size_t limit, const std::string& user_agent,
                       int timeout_ms) override {
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || limit == 0) return {};
    QNetworkAccessManager manager;
    use_system_proxy(manager, address);
    QNetworkRequest request = make_request(address, user_agent);
    request.setTransferTimeout(timeout_ms);

    std::string body;
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    const auto take = [&] {
      if (body.size() >= limit) return;
      const QByteArray part = reply->read(qint64(limit - body.size()));
      body.append(part.constData(), std::size_t(part.size()));
      if (body.size() >= limit) reply->abort();   // the rest is not wanted
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;   // a last resort beside the transfer time-out: never hang the program
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeout_ms + 1000);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    take();
    delete reply;
    return body;
  }

  void set_stall_limit(int ms) override { m_stall_limit = ms; }

private:
  int m_stall_limit = kDownloadStallMs;
};
}  // namespace
}  // namespace platform

extern "C" __attribute__((visibility("default"))) platform::HttpClient* morlinta_make_http_client() {
  return new platform::QtClient;
}
