// src/net/access_log.h: the web access-log analyser: combined-log lines taken apart, filters,
// four tallies in first-appearance order, their rating, and the HTML report. No windows; texts
// are bytes of the program's code page.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"

namespace net {

struct AccessLogFields {
  std::string date, request, referrer, agent;   // empty where the line does not reach them
};
// Takes apart a line of the combined log format; a short line keeps the fields it reached.
AccessLogFields parse_access_line(std::string_view line);

constexpr std::size_t kMaxLogFilters = 100;
// The filter text split at "|", each piece upper-cased; an empty piece stays (it passes no
// line), an empty rest after the last "|" does not; pieces past the 100th are dropped.
std::vector<std::string> split_log_filters(std::string_view text);
// Whether the line holds every filter, both upper-cased; true without filters.
bool log_line_passes(std::string_view line, const std::vector<std::string>& filters);

// Distinct texts (compared exactly) with their counts, in the order they first came.
class LogTally {
public:
  struct Entry {
    std::string text;
    std::int64_t count = 0;
  };
  void add(std::string_view text);
  // Highest count first; equal counts keep their first-appearance order.
  void rate();
  const std::vector<Entry>& entries() const { return m_entries; }
private:
  void grow();
  std::vector<Entry> m_entries;
  // Open addressing over the entries (linear probing, at most half full): each slot holds a
  // text's hash and its position + 1 (0: empty), so a lookup builds no string.
  struct Slot {
    std::uint32_t hash = 0, position = 0;
  };
  std::vector<Slot> m_slots;
};

// Percent escapes decoded: "+" a blank; "%" before a character below "C" one byte from the two
// characters after it; otherwise a two-byte UTF-8 sequence (%XX%XX) as one letter of the code
// page ('?' when it has none). Upper-case hexadecimal digits only.
std::string decode_url_text(std::string_view text);
// Two hexadecimal characters to a byte: a non-digit first counts 0; a non-digit second leaves
// the first's value alone.
std::uint8_t hex_pair_to_byte(char high, char low);
// Text made safe inside HTML: "<", ">" and "&" become entities.
std::string escape_html(std::string_view text);

// Texts of the report in the user's language (ids of the interface text table).
struct LogReportTexts {
  std::string analysis_for;   // 707
  std::string with_request;   // 708
  std::string quick_jump;     // 704
  std::string filtered;       // 699
  std::string requests;       // 701
  std::string referrers;      // 705
  std::string days;           // 706
  std::string agents;         // 711
  std::string decoded;        // 709
  std::string jump_up;        // 710
};

// Progress of the three phases; the totals are what the progress bar counts (128-byte units of
// the log while filtering, entries while rating and writing a table).
struct LogProgress {
  core::ProgressFn filtering, rating, writing;
};

// Reads the log from log (log_size bytes), keeps the lines that pass filters, and writes the
// whole report to report. log_path and filter_text go into its header.
void write_access_log_report(std::istream& log, std::uint64_t log_size, const std::string& log_path,
                             const std::string& filter_text, const std::vector<std::string>& filters,
                             const LogReportTexts& texts, std::ostream& report, const LogProgress& progress);

}  // namespace net
