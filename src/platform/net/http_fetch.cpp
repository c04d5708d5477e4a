// The HTTP service over Qt Network: the only file that includes it.
#include "platform/net/http_fetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {
constexpr qint64 kReadBuffer = 1 << 20;   // what Qt may hold ahead of the reader

// The system's proxy settings (http_proxy and the like), never for the computer itself.
void use_system_proxy(QNetworkAccessManager& manager, const QUrl& address) {
  const bool loopback = address.host() == QLatin1String("localhost") || QHostAddress(address.host()).isLoopback();
  const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address));
  manager.setProxy(loopback || proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first());
}

QNetworkRequest make_request(const QUrl& address, const std::string& user_agent) {
  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(user_agent));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  return request;
}

void wait_for_events() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50); }

int& stall_limit_ms() {
  static int ms = kDownloadStallMs;
  return ms;
}

class QtDownload : public HttpDownload {
public:
  QtDownload(const std::string& url, const std::string& user_agent, const std::function<bool()>& stop) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty()) return;
    use_system_proxy(m_manager, address);
    m_reply.reset(m_manager.get(make_request(address, user_agent)));
    m_reply->setReadBufferSize(kReadBuffer);
    m_stall_limit = stall_limit_ms();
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
  std::int64_t read(char* buffer, std::int64_t size, const std::function<bool()>& stop) override {
    if (!m_opened) return -1;
    while (m_reply->bytesAvailable() == 0 && !m_reply->isFinished() && !stop() && !stalled()) wait_for_events();
    const qint64 got = m_reply->read(buffer, size);
    if (got > 0) {
      m_received += got;
      m_quiet_since.start();
      return got;
    }
    if (m_timed_out) return -1;
    if (!m_reply->isFinished()) return 0;   // stopped
    if (m_reply->error() != QNetworkReply::NoError) return -1;
    if (m_length >= 0 && m_received < m_length) return -1;   // the body ended early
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

  QNetworkAccessManager m_manager;
  QElapsedTimer m_quiet_since;   // since the request went out or the last bytes came
  int m_stall_limit = kDownloadStallMs;
  bool m_timed_out = false;
  std::unique_ptr<QNetworkReply> m_reply;
  bool m_opened = false;
  int m_status = 0;
  std::int64_t m_length = -1;
  std::int64_t m_received = 0;
};

class QtService : public HttpService {
public:
  std::unique_ptr<HttpDownload> open(const std::string& url, const std::string& user_agent,
                                     const std::function<bool()>& stop) override {
    return std::make_unique<QtDownload>(url, user_agent, stop);
  }
};

std::unique_ptr<HttpService>& replaced() {
  static std::unique_ptr<HttpService> service;
  return service;
}
}  // namespace

HttpService& http_service() {
  static QtService real;
  return replaced() ? *replaced() : real;
}

void set_http_service_for_test(std::unique_ptr<HttpService> service) { replaced() = std::move(service); }

void set_download_stall_limit_for_test(int ms) { stall_limit_ms() = ms > 0 ? ms : kDownloadStallMs; }

std::string http_get_head(const std::string& url, std::size_t limit, const std::string& user_agent,
                          int timeout_ms) {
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

}  // namespace platform
