// src/sound/wbr/fields.cpp: the lexical and field rules of WBR program lines.
#include "sound/wbr/fields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace wbr {

namespace {
// The unsigned cast keeps Cyrillic bytes (0x80 and up) from comparing as negative and being
// trimmed as blanks.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && is_blank(s[a])) ++a;
  while (b > a && is_blank(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// Works byte by byte and keeps the length, so an offset found in the result also fits the source
// text. In both alphabets the capital lies 32 below: 0xE0 becomes 0xC0.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') ch = char(c - 32);
    else if (c >= 0xE0) ch = char(c - 32);        // Cyrillic а..я
    else if (c == 0xB8) ch = char(0xA8);          // ё
  }
  return out;
}

bool is_label_line(std::string_view t) {
  return t.size() >= 3 && t.back() == ':' && t.substr(0, 2) != "//";
}

std::string label_name(std::string_view t) { return std::string(t.substr(0, t.size() - 1)); }

// Without the empty test, empty text would pass: find gives npos and size() - 1 wraps to the same
// value.
bool first_colon_is_last(std::string_view t) { return !t.empty() && t.find(':') == t.size() - 1; }

bool parse_int(std::string_view f, std::int32_t& value) {
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  bool neg = false;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) neg = f[i++] == '-';
  if (i == f.size()) return false;
  std::int64_t v = 0;
  for (; i < f.size(); ++i) {
    if (!is_digit(f[i])) return false;
    v = v * 10 + (f[i] - '0');
    // One past the maximum is let through until the sign is known: 2147483648 fails below, but
    // with a minus it is the valid lowest value. Stopping here also keeps a long run of digits
    // from overflowing the 64-bit sum.
    if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return false;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  value = std::int32_t(v);
  return true;
}

bool parse_decimal(std::string_view f, double& value) {
  std::size_t a = 0, b = f.size();
  while (a < b && f[a] == ' ') ++a;
  while (b > a && f[b - 1] == ' ') --b;
  const std::string_view s = f.substr(a, b - a);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." or a bare
  // sign fails. It also guarantees that s[0] exists below.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != s.size()) return false;
  // from_chars reads "." whatever the locale; it takes no "+" sign.
  const std::string_view num = s[0] == '+' ? s.substr(1) : s;
  double v = 0;
  const auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  // Text such as 1E999 has the right form but no finite double, so it is refused here.
  if (r.ec != std::errc() || r.ptr != num.data() + num.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parse_seconds(std::string_view f, double& seconds) {
  if (f.empty() || f.back() != 'S') return false;
  return parse_decimal(f.substr(0, f.size() - 1), seconds);
}

bool parse_time(std::string_view f, std::int32_t rate, std::int32_t& frames) {
  if (f.empty() || f.back() != 'S') return parse_int(f, frames);
  double seconds = 0;
  if (!parse_seconds(f, seconds)) return false;
  // Rounds down for negative times too: -0.5S at rate 11025 is -5512.5 and gives -5513.
  const double v = std::floor(seconds * rate);
  if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())) return false;
  frames = std::int32_t(v);
  return true;
}

std::string Fields::next() {
  if (m_run_out) return {};
  const std::size_t comma = m_args.find(',', m_pos);
  if (comma == std::string::npos) {
    // The leftover text is not returned, and rest() turns empty as well, so a line short of fields
    // fails when its empty field is parsed as a number.
    m_run_out = true;
    return {};
  }
  std::string f = m_args.substr(m_pos, comma - m_pos);
  // May equal the size when the comma ends the text; substr then gives an empty field and does not
  // throw.
  m_pos = comma + 1;
  return f;
}

std::string Fields::rest() {
  if (m_run_out) return {};
  return m_args.substr(m_pos);
}

}  // namespace wbr
