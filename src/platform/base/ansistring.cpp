// AnsiString and the numeric conversions of the class library, locale-independent.
#include "platform/base/ansistring.h"

#include "platform/base/cp1251.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {
// Implements the 1-based string operations and the text and number conversions on single bytes of
// code page 1251. Case changes map byte to byte, so a string keeps its length. The integer readers
// all go through parse_int and the floating point ones through parse_float, which report failure
// by returning false; the callers turn that into an EConvertError or a default. Number output ends
// in FloatToStr, to_string or snprintf.
unsigned char upper1251(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0) return c - 32;      // а..я -> А..Я
  if (c == 0xB8) return 0xA8;        // ё -> Ё
  return c;
}
unsigned char lower1251(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDF) return c + 32;
  if (c == 0xA8) return 0xB8;
  return c;
}
// Blanks and tabs around the number are ignored, but one unread character inside makes it fail, so
// "12a" is rejected. out is written only on success.
bool parse_int(const std::string& s, int& out) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  if (b == e) return false;
  std::size_t i = b;
  if (s[i] == '+') ++i;
  if (i < e && s[i] == '$') {   // the class library reads "$FF" as hexadecimal
    unsigned long long v = 0;
    auto r = std::from_chars(s.data() + i + 1, s.data() + e, v, 16);
    // Hexadecimal covers the full 32 bits and wraps into the sign: "$FFFFFFFF" gives -1. A lone
    // "$" has no digits and fails.
    if (r.ec != std::errc() || r.ptr != s.data() + e || i + 1 == e || v > 0xFFFFFFFFull) return false;
    out = int(std::uint32_t(v));
    return true;
  }
  long long v = 0;
  // from_chars takes a leading minus but no plus, so the plus is stepped over first.
  auto r = std::from_chars(s.data() + (s[b] == '+' ? b + 1 : b), s.data() + e, v, 10);
  if (r.ec != std::errc() || r.ptr != s.data() + e) return false;
  // Parsing in 64 bits lets 2147483648 be refused here instead of wrapping to a negative number.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = int(v);
  return true;
}
bool parse_float(const std::string& s, long double& out) {
  std::string t = s;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  std::size_t b = 0;
  while (b < t.size() && (t[b] == ' ' || t[b] == '\t')) ++b;
  t = t.substr(b);
  if (!t.empty() && t[0] == '+') t = t.substr(1);
  if (t.empty()) return false;
  // With commas turned into points, "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5" and
  // fails at the second point: thousands separators are not accepted.
  for (char& c : t)
    if (c == ',') c = '.';
  // from_chars ignores the C locale, which Qt may have set to the user's.
  long double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  out = v;
  return true;
}
}  // namespace

AnsiString::AnsiString(double v) : m_s(FloatToStr(v).str()) {}

// A character without a byte in the code page becomes "?", so this direction can lose text.
AnsiString AnsiString::FromUtf8(std::string_view utf8) { return AnsiString(cp1251::from_utf8(utf8)); }
std::string AnsiString::ToUtf8() const { return cp1251::to_utf8(m_s); }

AnsiString AnsiString::SubString(int index, int count) const {
  // The part before the first character uses up count: SubString(-1, 5) becomes index 1, count 3.
  if (index < 1) { count += index - 1; index = 1; }
  if (count <= 0 || index > Length()) return AnsiString();
  return AnsiString(m_s.substr(std::size_t(index - 1), std::size_t(count)));
}

int AnsiString::Pos(const AnsiString& sub) const {
  // An empty sub counts as absent, whereas std::string::find would report it at the start.
  if (sub.m_s.empty()) return 0;
  const auto p = m_s.find(sub.m_s);
  return p == std::string::npos ? 0 : int(p) + 1;
}

AnsiString& AnsiString::Delete(int index, int count) {
  // Unlike SubString, an index below 1 deletes nothing rather than being shifted; a count past the
  // end is cut by erase.
  if (index < 1 || index > Length() || count <= 0) return *this;
  m_s.erase(std::size_t(index - 1), std::size_t(count));
  return *this;
}

AnsiString& AnsiString::Insert(const AnsiString& s, int index) {
  // An index out of range is clamped, so the text lands at the front or the end and is never
  // dropped.
  if (index < 1) index = 1;
  if (index > Length() + 1) index = Length() + 1;
  m_s.insert(std::size_t(index - 1), s.m_s);
  return *this;
}

AnsiString AnsiString::UpperCase() const {
  std::string r = m_s;
  for (char& c : r) c = char(upper1251(static_cast<unsigned char>(c)));
  return AnsiString(std::move(r));
}
AnsiString AnsiString::LowerCase() const {
  std::string r = m_s;
  for (char& c : r) c = char(lower1251(static_cast<unsigned char>(c)));
  return AnsiString(std::move(r));
}
// Control characters go along with blanks. The unsigned cast matters: as signed chars, Cyrillic
// bytes are negative and would be trimmed too.
AnsiString AnsiString::TrimLeft() const {
  std::size_t b = 0;
  while (b < m_s.size() && static_cast<unsigned char>(m_s[b]) <= ' ') ++b;
  return AnsiString(m_s.substr(b));
}
AnsiString AnsiString::TrimRight() const {
  std::size_t e = m_s.size();
  while (e > 0 && static_cast<unsigned char>(m_s[e - 1]) <= ' ') --e;
  return AnsiString(m_s.substr(0, e));
}
AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

int AnsiString::ToInt() const {
  int v = 0;
  if (!parse_int(m_s, v)) throw EConvertError("'" + *this + "' is not a valid integer value");
  return v;
}
int AnsiString::ToIntDef(int def) const {
  int v = 0;
  return parse_int(m_s, v) ? v : def;
}
double AnsiString::ToDouble() const { return double(StrToFloat(*this)); }

AnsiString operator""_a(const char* utf8, std::size_t len) {
  return AnsiString(cp1251::from_utf8(std::string_view(utf8, len)));
}

AnsiString IntToStr(long long v) { return AnsiString(std::to_string(v)); }
int StrToInt(const AnsiString& s) { return s.ToInt(); }
int StrToIntDef(const AnsiString& s, int def) { return s.ToIntDef(def); }

AnsiString FloatToStr(long double v) {
  // Shortest text with up to 15 significant digits, "." as separator whatever the locale, like
  // the class library's general format.
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  // Fifteen digits hide binary rounding, so 0.1 + 0.2 gives "0.3". The general format switches to
  // an exponent below 1e-4 and from 1e15 up.
  const auto r = std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  if (s.find('e') != std::string::npos) {
    // The class library writes exponents as "E+NN" / "E-NN".
    const auto p = s.find('e');
    std::string mant = s.substr(0, p), ex = s.substr(p + 1);
    const char sign = ex[0] == '-' ? '-' : '+';
    if (ex[0] == '-' || ex[0] == '+') ex = ex.substr(1);
    while (ex.size() > 1 && ex[0] == '0') ex = ex.substr(1);
    // The exponent is stripped of zeros and padded to two digits again: "1e-05" becomes "1E-05",
    // and "1e+100" keeps its three.
    if (ex.size() < 2) ex = "0" + ex;
    s = mant + "E" + sign + ex;
  }
  return AnsiString(s);
}

long double StrToFloat(const AnsiString& s) {
  long double v = 0;
  if (!parse_float(s.str(), v)) throw EConvertError("'" + s + "' is not a valid floating point value");
  return v;
}

AnsiString IntToHex(long long v, int digits) {
  char buf[32];
  // Only the low 32 bits are printed, so -1 gives FFFFFFFF and not sixteen digits. digits is a
  // minimum width: 255 with 4 gives 00FF.
  std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(v) & 0xFFFFFFFFull);
  return AnsiString(buf);
}
AnsiString UpperCase(const AnsiString& s) { return s.UpperCase(); }
AnsiString LowerCase(const AnsiString& s) { return s.LowerCase(); }
AnsiString Trim(const AnsiString& s) { return s.Trim(); }
