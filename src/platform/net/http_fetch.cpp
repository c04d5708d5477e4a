// The HTTP service's program side: the real one lives in modules/http.so (http_client.h), loaded
// on the first request; without the module every request fails with the reason.
#include "platform/net/http_fetch.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/base/late_library.h"
#include "platform/net/http_client.h"

namespace platform {
namespace {
// What a request gives when the module cannot be loaded: a network failure that says why.
class UnloadedDownload : public HttpDownload {
public:
  explicit UnloadedDownload(std::string reason) : m_reason(std::move(reason)) {}
  bool opened() const override { return false; }
  int status() const override { return 0; }
  std::int64_t length() const override { return -1; }
  DownloadFailure failure() const override { return DownloadFailure{DownloadFailure::Kind::Network, 0, m_reason}; }
  std::int64_t read(char*, std::int64_t, const std::function<bool()>&) override { return -1; }

private:
  std::string m_reason;
};

class UnloadedService : public HttpService {
public:
  explicit UnloadedService(std::string reason) : m_reason(std::move(reason)) {}
  std::unique_ptr<HttpDownload> open(const std::string&, const std::string&, const std::function<bool()>&) override {
    return std::make_unique<UnloadedDownload>(m_reason);
  }

private:
  std::string m_reason;
};

struct Loaded {
  HttpClient* client = nullptr;                // null when the module could not be loaded
  std::unique_ptr<UnloadedService> unloaded;   // else this, with the reason
};

struct Modules {
  std::mutex lock;
  std::string current = "http";
  std::map<std::string, Loaded> loaded;   // by module; never erased, so services stay valid
};

Modules& modules() {
  static Modules m;
  return m;
}

// The client of the current module, loaded on the first call and kept for the program's life.
Loaded& loaded() {
  Modules& m = modules();
  const std::lock_guard<std::mutex> hold(m.lock);
  auto [it, fresh] = m.loaded.try_emplace(m.current);
  Loaded& l = it->second;
  if (fresh) {
    std::string error;
    MakeHttpClient make = nullptr;
    void* module = late_module(m.current.c_str(), &error);
    if (module && late_bind(module, kMakeHttpClient, make, &error)) l.client = make();
    else l.unloaded = std::make_unique<UnloadedService>("The HTTP module could not be loaded: " + error);
  }
  return l;
}

std::unique_ptr<HttpService>& replaced() {
  static std::unique_ptr<HttpService> service;
  return service;
}
}  // namespace

HttpService& http_service() {
  if (replaced()) return *replaced();
  Loaded& l = loaded();
  return l.client ? static_cast<HttpService&>(*l.client) : *l.unloaded;
}

void set_http_service_for_test(std::unique_ptr<HttpService> service) { replaced() = std::move(service); }

void set_download_stall_limit_for_test(int ms) {
  if (HttpClient* client = loaded().client) client->set_stall_limit(ms > 0 ? ms : kDownloadStallMs);
}

void use_http_module_for_test(const std::string& module) {
  Modules& m = modules();
  const std::lock_guard<std::mutex> hold(m.lock);
  m.current = module;
}

std::string http_get_head(const std::string& url, std::size_t limit, const std::string& user_agent,
                          int timeout_ms) {
  HttpClient* client = loaded().client;
  return client ? client->get_head(url, limit, user_agent, timeout_ms) : std::string();
}
}  // namespace platform
