// src/net/irc_line.h: one IRC protocol line taken apart (RFC 1459), and the protocol's own
// rules for comparing names. Bytes pass unchanged: texts are never decoded.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct IrcLine {
  std::string prefix;                // without its ':'; empty when the line has none
  std::string nick, user, host;      // the prefix split as nick!user@host (a server name lands in nick)
  std::string command;               // upper-cased; a numeric keeps its three digits
  std::vector<std::string> params;   // the trailing parameter last, without its ':'
  int numeric = 0;                   // the number of a three-digit command, else 0
};

// Parses a line without its CR LF. False when it holds no command.
bool parse_irc_line(std::string_view text, IrcLine& out);

// Case-insensitive comparison with the protocol's mapping: letters, and []\~ as {}|^.
bool irc_equal(std::string_view a, std::string_view b);
std::string irc_lower(std::string_view s);

// Whether a target names a channel (#, &, + or ! first).
bool is_channel_name(std::string_view s);

// A CTCP request or reply inside a message: the text between two bytes 1, split into its
// word (upper-cased) and the rest. False when text is no CTCP message.
bool split_ctcp(std::string_view text, std::string& word, std::string& rest);

}  // namespace net
