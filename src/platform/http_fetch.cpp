// The HTTP service over Qt Network: the only file that includes it.
#include "platform/http_fetch.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform {

std::string http_get_head(const std::string& url, std::size_t limit, const std::string& user_agent,
                          int timeout_ms) {
  const QUrl address(QString::fromStdString(url));
  if (!address.isValid() || limit == 0) return {};
  QNetworkAccessManager manager;
  // The system's proxy settings (http_proxy and the like), never for the computer itself.
  const bool loopback = address.host() == QLatin1String("localhost") || QHostAddress(address.host()).isLoopback();
  const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address));
  manager.setProxy(loopback || proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first());
  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(user_agent));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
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
