// src/platform/http_fetch.h: one blocking HTTP(S) GET of the start of a resource.
#pragma once
#include <cstddef>
#include <string>

namespace platform {
// Reads at most limit bytes of the body at url, whatever the answer's status (an error page
// is a body too), waiting up to timeout_ms. Events keep running meanwhile (a local loop that
// ignores user input). No connection, a refused address or a time-out give an empty string.
// Redirects are followed only when they do not go from HTTPS to plain HTTP. The system's proxy
// settings apply, except to the computer itself.
std::string http_get_head(const std::string& url, std::size_t limit, const std::string& user_agent,
                          int timeout_ms = 20000);
}  // namespace platform
