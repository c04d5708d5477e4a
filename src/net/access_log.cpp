// The access-log analyser's parsing, tallies and report.
#include "net/access_log.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "platform/base/ansistring.h"
#include "platform/base/cp1251.h"

namespace net {
namespace {
// The parse of one line, step by step; a step that finds too little ends it.
class Cursor {
public:
  explicit Cursor(std::string_view s) : m_s(s) {}
  std::string_view text() const { return m_s; }
  // Everything up to and including the first x; nothing when x is missing.
  void drop_through(char x) {
    // A missing x leaves the text where it is, so drop_through cannot fail; in field_views the
    // later remove_past calls end the parse of a line that is too short.
    const std::size_t p = m_s.find(x);
    if (p != std::string_view::npos) m_s.remove_prefix(p + 1);
  }
  // The text before the first x; empty when x is missing.
  std::string_view before(std::string_view x) const {
    const std::size_t p = m_s.find(x);
    return p == std::string_view::npos ? std::string_view() : m_s.substr(0, p);
  }
  // Up to and including x and the character after it: false when either is missing.
  bool remove_past(char x) {
    const std::size_t p = m_s.find(x);
    // Two characters go, so both must exist: an x that ends the text gives false and leaves the
    // text untouched.
    if (p == std::string_view::npos || p + 2 > m_s.size()) return false;
    m_s.remove_prefix(p + 2);
    return true;
  }
  bool remove_first() {
    if (m_s.empty()) return false;
    m_s.remove_prefix(1);
    return true;
  }
private:
  // The rest of the line still to be parsed. It owns nothing, so the characters behind it must
  // outlive the cursor and the views it hands out.
  std::string_view m_s;
};

// The casts matter where char is signed: letters above 127 would compare as negative and be
// trimmed like control characters.
std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Filters and log lines both go through this one conversion; log_line_passes can only match them
// while that stays so.
std::string upper(std::string_view s) { return AnsiString(std::string(s)).UpperCase().str(); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Serves both as the size at which the report buffer is written out and as the size of one read
// from the log.
constexpr std::size_t kFlushBytes = 1 << 20;
constexpr std::int64_t kLinesPerProgress = 4096;

// Report lines end with CR LF, like every text file of the program; written in large pieces.
class ReportOut {
public:
  explicit ReportOut(std::ostream& out) : m_out(out) {}
  // Writes what is left in the buffer. In write_access_log_report this happens on return, so the
  // caller's stream has the whole report only after that function has ended.
  ~ReportOut() { flush(); }
  ReportOut& operator<<(std::string_view s) {
    m_buf.append(s);
    if (m_buf.size() >= kFlushBytes) flush();
    return *this;
  }
  void line(std::string_view s) { *this << s << "\r\n"; }
  void flush() {
    m_out.write(m_buf.data(), std::streamsize(m_buf.size()));
    m_buf.clear();
  }
private:
  std::ostream& m_out;
  std::string m_buf;
};

// The anchor goes out unescaped and must equal the name that table or the page head writes.
void link_line(ReportOut& w, const char* anchor, const std::string& text) {
  w << "<a href=\"#" << anchor << "\"><span class=\"Mark\">" << text << "</span></a><br/><br/>\r\n";
}

void header_line(ReportOut& w, const std::string& text) { w << "<span class=\"Hdr\">" << text << "</span><br/><br/>\r\n"; }

void table(ReportOut& w, const char* anchor, const std::string& title, const LogReportTexts& t, const LogTally& tally,
           bool decoded, const core::ProgressFn& progress) {
  const auto& rows = tally.entries();
  const std::int64_t n = std::int64_t(rows.size());
  // A report of 0 opens a phase: the main window's callback prepares its strip with the new total
  // when done is 0. Each table therefore starts its own run of the strip.
  core::report(progress, 0, n);
  w.line("<br/>");
  w << "<a name=\"" << anchor << "\" id=\"" << anchor << "\"></a>\r\n";
  header_line(w, title);
  link_line(w, "uplevel", t.jump_up);
  w.line("<div class=\"Normal\">");
  w.line("<table align=\"center\" width=\"95%\">");
  for (std::int64_t i = 0; i < n; ++i) {
    const LogTally::Entry& e = rows[std::size_t(i)];
    const char* back = i % 2 == 0 ? "#222222" : "#000000";
    w << "<tr><td width=\"150\" bgcolor=\"" << back << "\">" << std::to_string(e.count) << "</td><td bgcolor=\"" << back
      << "\">" << escape_html(e.text);
    // Decoding comes before escaping, because an escape can hide markup: "%3Cb" decodes to "<b",
    // which escape_html then turns into "&lt;b". A text with "+" but no "%" gets no decoded line.
    if (decoded && e.text.find('%') != std::string::npos)
      w << "<br/><br/><span class=\"Mark\">" << t.decoded << "</span>" << escape_html(decode_url_text(e.text));
    w << "</td>\r\n";   // rows stay open, as the browsers accept
    if ((i + 1) % kLinesPerProgress == 0) core::report(progress, i + 1, n);
  }
  w.line("</table>");
  w.line("</div>");
  w.line("<br/>");
  core::report(progress, n, n);
}
}  // namespace

namespace {
// The fields as parts of the line itself: the report counts them without copying them.
struct FieldViews {
  // The views point into the line given to field_views and are valid only as long as its buffer is
  // unchanged.
  std::string_view date, request, referrer, agent;
};

FieldViews field_views(std::string_view line) {
  FieldViews f;
  Cursor c(trim_blanks(line));
  // Skips the three blank-separated fields before the time stamp. From "h - -
  // [10/Oct/2000:13:55:36 +0000]" this leaves "[10/Oct/2000:13:55:36 +0000]"; the text before the
  // first colon, less its bracket, gives the date "10/Oct/2000".
  for (int i = 0; i < 3; ++i) c.drop_through(' ');
  const std::string_view stamp = c.before(":");
  f.date = stamp.empty() ? stamp : stamp.substr(1);
  // Removes "]" with the blank after it, then the opening quote of the request.
  if (!c.remove_past(']') || !c.remove_first()) return f;
  // The inner cut drops the protocol: "GET /a HTTP/1.0" becomes "GET /a". A request without "
  // HTTP" comes out empty, since before returns nothing when its mark is missing.
  f.request = Cursor(c.before("\"")).before(" HTTP");
  if (!c.remove_past('"')) return f;
  // Steps over the status and the size, which stand unquoted between the request and the referrer,
  // so that remove_first meets the referrer's opening quote.
  c.drop_through(' ');
  c.drop_through(' ');
  if (!c.remove_first()) return f;
  f.referrer = c.before("\"");
  if (!c.remove_past('"') || !c.remove_first()) return f;
  f.agent = c.before("\"");
  return f;
}

std::uint32_t text_hash(std::string_view text) {
  const std::uint64_t h = std::hash<std::string_view>{}(text);
  // Folds the upper half into the lower, so that a 64-bit hash keeps the influence of its high
  // bits in the 32 bits a slot stores.
  return std::uint32_t(h ^ (h >> 32));
}
}  // namespace

AccessLogFields parse_access_line(std::string_view line) {
  const FieldViews v = field_views(line);
  return {std::string(v.date), std::string(v.request), std::string(v.referrer), std::string(v.agent)};
}

std::vector<std::string> split_log_filters(std::string_view text) {
  std::vector<std::string> filters;
  std::size_t bar;
  while ((bar = text.find('|')) != std::string_view::npos && filters.size() < kMaxLogFilters) {
    filters.push_back(upper(text.substr(0, bar)));
    text.remove_prefix(bar + 1);
  }
  // Takes the piece after the last "|": "a|b" gives "A" and "B". The size test is needed again
  // because the loop also stops at the limit with text left over.
  if (!text.empty() && filters.size() < kMaxLogFilters) filters.push_back(upper(text));
  return filters;
}

bool log_line_passes(std::string_view line, const std::vector<std::string>& filters) {
  if (filters.empty()) return true;
  const std::string up = upper(line);
  // The empty filter is tested by itself because find reports an empty string as present at
  // position 0, which would let the line pass.
  for (const std::string& f : filters)
    if (f.empty() || up.find(f) == std::string::npos) return false;
  return true;
}

void LogTally::add(std::string_view text) {
  // Growing before the search keeps at least half of the slots empty, so the probing below is sure
  // to meet a free slot and end. With 32 entries in 64 slots, 2 * 33 exceeds 64 and the table
  // doubles first.
  if (2 * (m_entries.size() + 1) > m_slots.size()) grow();
  const std::uint32_t hash = text_hash(text);
  // Works as a remainder only because the slot count is a power of two: grow starts at 64 and
  // doubles.
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t k = hash & mask;; k = (k + 1) & mask) {
    Slot& s = m_slots[k];
    if (s.position == 0) {   // a new text: copied once, into the list
      s = {hash, std::uint32_t(m_entries.size() + 1)};
      m_entries.push_back(Entry{std::string(text), 1});
      return;
    }
    // Comparing the stored hashes first spares most text comparisons; the text still decides,
    // since different texts can share a hash.
    if (s.hash == hash && m_entries[s.position - 1].text == text) {
      ++m_entries[s.position - 1].count;
      return;
    }
  }
}

// Moves the slots by their stored hashes without touching the texts. The entries are distinct, so
// the first free slot will do and no comparison is needed.
void LogTally::grow() {
  std::vector<Slot> slots(std::max<std::size_t>(64, 2 * m_slots.size()));
  const std::size_t mask = slots.size() - 1;
  for (const Slot& s : m_slots) {
    if (s.position == 0) continue;
    std::size_t k = s.hash & mask;
    while (slots[k].position != 0) k = (k + 1) & mask;
    slots[k] = s;
  }
  m_slots.swap(slots);
}

void LogTally::rate() {
  // The sort must be stable to keep equal counts in first-appearance order.
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.count > b.count; });
  m_slots.clear();   // positions changed; a rated tally is only read
}

std::uint8_t hex_pair_to_byte(char high, char low) {
  // "41" gives 4 * 16 + 1 = 65, "4G" gives 4 and "G1" gives 1.
  const int h = std::max(hex_digit(high), 0);
  const int l = hex_digit(low);
  return std::uint8_t(l < 0 ? h : h * 16 + l);
}

std::string decode_url_text(std::string_view text) {
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };   // past the end: no digit
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
      ++i;
    } else if (c != '%') {
      out += c;
      ++i;
    } else if (static_cast<unsigned char>(at(i + 1)) < 'C') {
      out += char(hex_pair_to_byte(at(i + 1), at(i + 2)));
      i += 3;
    } else {
      // The second escape's digits stand at i + 4 and i + 5, after its own "%" at i + 3, which is
      // not checked.
      const int a = hex_pair_to_byte(at(i + 1), at(i + 2));
      const int b = hex_pair_to_byte(at(i + 4), at(i + 5));
      // Keeps the low six bits of each byte. For "%D0%9F", 208 & 63 is 16 and 159 & 63 is 31, so
      // 16 * 64 + 31 = 1055, the Cyrillic capital Pe.
      const int letter = cp1251::from_unicode(char32_t((a & 63) * 64 + (b & 63)));
      out += letter < 0 ? '?' : char(letter);
      i += 6;
    }
  }
  return out;
}

// Quotes pass unchanged, so the result fits between tags but not inside an attribute value.
std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Runs without a special character go over whole.
  for (std::size_t at; (at = text.find_first_of("<>&")) != std::string_view::npos; text.remove_prefix(at + 1)) {
    out.append(text.substr(0, at));
    out += text[at] == '<' ? "&lt;" : text[at] == '>' ? "&gt;" : "&amp;";
  }
  out.append(text);
  return out;
}

void write_access_log_report(std::istream& log, std::uint64_t log_size, const std::string& log_path,
                             const std::string& filter_text, const std::vector<std::string>& filters,
                             const LogReportTexts& t, std::ostream& report, const LogProgress& progress) {
  ReportOut w(report);
  for (const char* s :
       {"<!DOCTYPE html>", "<html>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "<style type=\"text/css\">", "<!--", "A IMG {", " border: none;", "}", "TABLE {", "table-layout: fixed;", "}",
        "A {", "font-family: Verdana;", "font-size: 14px;", "font-weight: bold;", "color:#55AAFF;", "}", ".Normal {",
        "font-family: Verdana;", "font-size: 14px;", "color: #FFCC55;", "}", ".Mark {", "font-family: Verdana;",
        "font-size: 14px;", "font-weight: bold;", "color:#55AAFF;", "}", ".Hdr {", "font-family: Verdana;",
        "font-size: 24px;", "font-weight: bold;", "color: #33FFAA;", "}", "-->", "</style>",
        "<body bgcolor=\"#000000\">", "<a name=\"uplevel\" id=\"uplevel\"></a>"})
    w.line(s);
  // The path and the filter are outside text like the log's own: escaped alike.
  w << "<span class=\"Normal\">" << t.analysis_for << escape_html(log_path) << t.with_request << "\""
    << escape_html(filter_text) << "\"</span><br/><br/>\r\n";
  header_line(w, t.quick_jump);
  const bool filtered = !filters.empty();
  if (filtered) link_line(w, "found", t.filtered);
  link_line(w, "downs", t.requests);
  link_line(w, "refs", t.referrers);
  link_line(w, "days", t.days);
  link_line(w, "brows", t.agents);
  // Written even without filters; only the link to it and the listing below depend on them.
  w.line("<a name=\"found\" id=\"found\"></a>");
  if (filtered) {
    header_line(w, t.filtered);
    link_line(w, "uplevel", t.jump_up);
  }

  LogTally requests, referrers, days, agents;
  const std::int64_t units = std::int64_t(log_size / 128);
  core::report(progress.filtering, 0, units);
  // A copy and not a view, because the buffer behind f.date is reused for later lines.
  std::string last_date;
  std::int64_t number = 0;   // lines before the first date heading count from 0
  std::uint64_t consumed = 0;
  std::int64_t lines = 0;
  const auto take = [&](std::string_view line) {
    // The 1 stands for the line end, so a CR LF log is counted slightly short; the closing report
    // after the loop brings the progress to its total.
    consumed += line.size() + 1;
    if (log_line_passes(line, filters)) {
      const FieldViews f = field_views(line);
      // Without filters a blank line passes too and counts as an empty text in the four tallies.
      requests.add(f.request);
      referrers.add(f.referrer);
      days.add(f.date);
      agents.add(f.agent);
      if (filtered) {
        if (f.date != last_date) {
          w << "<span class=\"Mark\">" << escape_html(f.date) << "</span><br/><br/>\r\n";
          last_date = f.date;
          number = 1;
        }
        w << "<span class=\"Normal\">" << std::to_string(number++) << ") " << escape_html(line) << "</span><br/><br/>\r\n";
      }
    }
    if (++lines % kLinesPerProgress == 0) core::report(progress.filtering, std::int64_t(consumed / 128), units);
  };
  // Lines end at LF, CR or CR LF, as a text reader sees them.
  std::string chunk(kFlushBytes, '\0');
  // Holds the start of a line that the chunk's end cut off. A line lying wholly within one chunk
  // is passed on as a view without being copied.
  std::string pending;
  bool after_cr = false;
  while (log) {
    log.read(chunk.data(), std::streamsize(chunk.size()));
    // A short last read puts the stream in a failed state but still delivers bytes, so the count
    // decides here and the loop condition ends the reading one round later.
    const std::size_t got = std::size_t(log.gcount());
    if (got == 0) break;
    std::size_t start = 0;
    // Completes a CR LF split between two chunks: with "ab\r" and then "\ncd", the LF is skipped
    // instead of ending an extra empty line.
    if (after_cr && chunk[0] == '\n') start = 1;
    after_cr = false;
    for (std::size_t i = start; i < got; ++i) {
      const char ch = chunk[i];
      if (ch != '\n' && ch != '\r') continue;
      if (pending.empty()) {
        take(std::string_view(chunk.data() + start, i - start));
      } else {
        pending.append(chunk.data() + start, i - start);
        take(pending);
        pending.clear();
      }
      if (ch == '\r') {
        if (i + 1 < got && chunk[i + 1] == '\n')
          ++i;
        else if (i + 1 == got)
          after_cr = true;
      }
      start = i + 1;
    }
    pending.append(chunk.data() + start, got - start);
  }
  // The last line may have no line end.
  if (!pending.empty()) take(pending);
  core::report(progress.filtering, units, units);

  // The days are left out on purpose of order: unrated, they stay in the sequence in which the log
  // first names them.
  for (LogTally* tally : {&requests, &referrers, &agents}) {
    const std::int64_t n = std::int64_t(tally->entries().size());
    core::report(progress.rating, 0, n);
    tally->rate();
    core::report(progress.rating, n, n);
  }
  // The anchors must match the jump links written at the top. Dates are shown without decoding.
  table(w, "downs", t.requests, t, requests, true, progress.writing);
  table(w, "refs", t.referrers, t, referrers, true, progress.writing);
  table(w, "days", t.days, t, days, false, progress.writing);
  table(w, "brows", t.agents, t, agents, true, progress.writing);
  link_line(w, "uplevel", t.jump_up);
  w.line("</body>");
  w.line("</html>");
}

}  // namespace net
