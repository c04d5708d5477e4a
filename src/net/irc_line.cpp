// Taking IRC lines apart.
#include "net/irc_line.h"

#include <algorithm>
#include <cctype>

namespace net {
namespace {
char irc_lower_char(char c) {
  if (c >= 'A' && c <= '^') return char(c + 32);   // A-Z and [\]^ map to a-z and {|}~
  return c;
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
}  // namespace

// Moves a single cursor, pos, through the text. ":ann!u@h privmsg #a :hi all" gives nick ann, user
// u, host h, command PRIVMSG and params "#a" and "hi all". out is reset first, so a false return
// still overwrites it.
bool parse_irc_line(std::string_view text, IrcLine& out) {
  out = IrcLine{};
  std::size_t pos = 0;
  const auto skip_blanks = [&] {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  };
  const auto word = [&] {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return text.substr(start, pos - start);
  };
  skip_blanks();
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    out.prefix = word();
    const std::size_t bang = out.prefix.find('!');
    // The search starts at the '!', so an '@' before it stays part of the nick.
    const std::size_t at = out.prefix.find('@', bang == std::string::npos ? 0 : bang);
    // npos is the largest size_t, so min picks whichever separator exists, or the whole prefix
    // when neither does.
    out.nick = out.prefix.substr(0, std::min(bang, at));
    if (bang != std::string::npos) out.user = out.prefix.substr(bang + 1, at == std::string::npos ? std::string::npos : at - bang - 1);
    if (at != std::string::npos) out.host = out.prefix.substr(at + 1);
    skip_blanks();
  }
  for (const char c : word()) out.command += ascii_upper(c);
  if (out.command.empty()) return false;
  // The casts matter: isdigit is undefined for negative char values, which bytes above 127 may be.
  if (out.command.size() == 3 && std::isdigit(static_cast<unsigned char>(out.command[0])) &&
      std::isdigit(static_cast<unsigned char>(out.command[1])) && std::isdigit(static_cast<unsigned char>(out.command[2])))
    out.numeric = (out.command[0] - '0') * 100 + (out.command[1] - '0') * 10 + (out.command[2] - '0');
  for (;;) {
    skip_blanks();
    if (pos >= text.size()) break;
    if (text[pos] == ':') {
      // The rest is taken whole, blanks included; a lone ':' adds an empty parameter, whereas
      // trailing blanks add none.
      out.params.emplace_back(text.substr(pos + 1));
      break;
    }
    out.params.emplace_back(word());
  }
  return true;
}

bool irc_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (irc_lower_char(a[i]) != irc_lower_char(b[i])) return false;
  return true;
}

std::string irc_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = irc_lower_char(c);
  return r;
}

bool is_channel_name(std::string_view s) {
  return !s.empty() && (s[0] == '#' || s[0] == '&' || s[0] == '+' || s[0] == '!');
}

bool split_ctcp(std::string_view text, std::string& word, std::string& rest) {
  // Two bytes at least, so that text.back() below still has a character once the first is removed.
  if (text.size() < 2 || text.front() != '\x01') return false;
  text.remove_prefix(1);
  // The closing byte is optional. Two bytes 1 with nothing between leave word empty, hence false.
  if (text.back() == '\x01') text.remove_suffix(1);
  const std::size_t blank = text.find(' ');
  word.clear();
  for (const char c : text.substr(0, blank)) word += ascii_upper(c);
  rest = blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
  return !word.empty();
}

}  // namespace net
