// The HTTP service's side in its module, modules/http.so, loaded on the first download or update
// check: Qt Network, linked into the program, brought a dozen libraries (Kerberos, the proxy
// resolver) into every start. Only the plain types of http_fetch.h cross, through virtual calls,
// so the module needs nothing of the program's code.
#pragma once
#include <cstddef>
#include <string>

#include "platform/net/http_fetch.h"

namespace platform {
// The real service, with the short GET of the update check beside its downloads.
class HttpClient : public HttpService {
public:
  // As http_get_head.
  virtual std::string get_head(const std::string& url, std::size_t limit, const std::string& user_agent,
                               int timeout_ms) = 0;
  // The stall limit of downloads opened from now on, in ms (> 0).
  virtual void set_stall_limit(int ms) = 0;
};

// The module's one entry point: a new client, which the program keeps for its life.
using MakeHttpClient = HttpClient* (*)();
inline constexpr const char* kMakeHttpClient = "morlinta_make_http_client";
}  // namespace platform
