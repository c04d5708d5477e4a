// src/net/addresses.h: the maker's web addresses the program offers; placeholders in the
// reserved domain.
#pragma once

namespace net {
constexpr const char* kMakerPage = "https://www.example.org/";
constexpr const char* kMakerForum = "https://forum.example.org/";
// The browser's user agent while the crawler option is on, as the program has always sent it
// (its first part was once a header name, and servers' logs know it so).
constexpr const char* kCrawlerAgent =
    "HTTP_USER_AGENT:Mozilla/5.0 (compatible; Googlebot/2.1;  https://www.example.org/bot.html)";
}  // namespace net
