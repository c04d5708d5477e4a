// An HTTP service for tests: a download of a given length announcement whose reads return
// the blocks a test lists (-1 for a failed read), calling a hook before each read.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_fetch.h"

namespace support {
struct FakeDownloadScript {
  bool opened = true;
  int status = 200;
  platform::DownloadFailure failure;              // what failure() gives
  std::int64_t length = -1;
  std::vector<std::int64_t> blocks;              // bytes per read (of 'x'), -1 a failed read; then 0
  std::function<void(int read_index)> before_read;   // may be empty
  int reads = 0;
  std::string last_url, last_agent;
};

class FakeHttpService : public platform::HttpService {
public:
  explicit FakeHttpService(std::shared_ptr<FakeDownloadScript> script) : m_script(std::move(script)) {}
  std::unique_ptr<platform::HttpDownload> open(const std::string& url, const std::string& agent,
                                               const std::function<bool()>&) override {
    m_script->last_url = url;
    m_script->last_agent = agent;
    return std::make_unique<Download>(m_script);
  }

private:
  class Download : public platform::HttpDownload {
  public:
    explicit Download(std::shared_ptr<FakeDownloadScript> s) : m_s(std::move(s)) {}
    bool opened() const override { return m_s->opened; }
    int status() const override { return m_s->status; }
    std::int64_t length() const override { return m_s->length; }
    platform::DownloadFailure failure() const override { return m_s->failure; }
    std::int64_t read(char* buffer, std::int64_t size, const std::function<bool()>& stop) override {
      const int i = m_s->reads++;
      // A reader that goes on after the end would never stop: this many reads past it fail
      // the test, and the read fails, which ends any loop.
      constexpr int kReadsPastTheEnd = 1000;
      if (i >= int(m_s->blocks.size()) + kReadsPastTheEnd) {
        if (i == int(m_s->blocks.size()) + kReadsPastTheEnd)
          ADD_FAILURE() << "the download was read " << kReadsPastTheEnd << " times past its end";
        return -1;
      }
      if (m_s->before_read) m_s->before_read(i);
      if (stop() || i >= int(m_s->blocks.size())) return 0;
      const std::int64_t n = std::min(m_s->blocks[std::size_t(i)], size);
      if (n > 0) std::memset(buffer, 'x', std::size_t(n));
      return n;
    }
  private:
    std::shared_ptr<FakeDownloadScript> m_s;
  };
  std::shared_ptr<FakeDownloadScript> m_script;
};

// Puts a fake service in for the scope.
class HttpServiceGuard {
public:
  explicit HttpServiceGuard(std::shared_ptr<FakeDownloadScript> script) {
    platform::set_http_service_for_test(std::make_unique<FakeHttpService>(std::move(script)));
  }
  ~HttpServiceGuard() { platform::set_http_service_for_test(nullptr); }
  HttpServiceGuard(const HttpServiceGuard&) = delete;
  HttpServiceGuard& operator=(const HttpServiceGuard&) = delete;
};
}  // namespace support
