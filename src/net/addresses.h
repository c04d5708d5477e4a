// src/net/addresses.h: the maker's web addresses the program offers; placeholders in the
// reserved domain.
#pragma once

namespace net {
constexpr const char* kMakerPage = "https://www.example.org/";
constexpr const char* kMakerForum = "https://forum.example.org/";
}  // namespace net
