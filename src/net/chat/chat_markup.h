// src/net/chat/chat_markup.h: IRC text with its style and colour bytes as an HTML fragment of
// the chat log page, and the head of that page. Pure: no Qt, no forms. Text is code page 1251.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace net {
// Bytes 2 bold, 3 colour (up to two digits, optionally a comma and up to two more), 9 italic,
// 15 all off, 18 inverted, 21 underline become nested spans; other bytes below 32 are dropped.
// "&", "<" and ">" are escaped, so peer text shows as sent and never changes the page.
std::string chat_markup(const std::string& text);

// The 140 lines of the page's head: font name and size in pixels as typed, black or white.
std::vector<std::string> chat_log_head(const std::string& font, const std::string& size, bool black);

// The entry line of class number kind (0 Normal, -1 Status, -2 System, -3 Tavik) at the time
// text; empty for any other kind.
std::string chat_entry(const std::string& markup, int kind, const std::string& time);
// The log page stays within kChatLogLimit bytes: past it, its oldest entries go until it holds
// at most kChatLogKeep, so that it is not rewritten at every line.
inline constexpr std::size_t kChatLogLimit = 1024 * 1024;
inline constexpr std::size_t kChatLogKeep = 768 * 1024;
static_assert(kChatLogKeep < kChatLogLimit);

// The page (CR LF lines) with whole entry lines dropped from the oldest on until it holds at
// most keep bytes; the head, up to and with the "<body" line, always stays.
std::string trim_chat_log(std::string_view page, std::size_t keep);
}  // namespace net
