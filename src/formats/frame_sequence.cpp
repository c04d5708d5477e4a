/*
 * Translates between frame numbers and file names, and works out the order and the written record
 * of renames, as pure text and number work. The path functions share two helpers, one finding
 * where the bare name begins and the other its last dot, so a folder such as "a.b/" never supplies
 * an extension. Whether a frame exists is asked through the caller's function alone.
 */
#include "formats/frame_sequence.h"

#include <cctype>
#include <charconv>

namespace formats {

namespace {
std::size_t name_start(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}
std::size_t dot_of(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < name_start(path) ? std::string_view::npos : dot;
}
}  // namespace

std::string frame_folder(std::string_view path) { return std::string(path.substr(0, name_start(path))); }

std::string frame_extension(std::string_view path) {
  const std::size_t dot = dot_of(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string frame_file_name(std::string_view folder, long long n, std::string_view ext) {
  std::string s(folder);
  s += std::to_string(n);
  s += ext;
  return s;
}

int frame_number_of(std::string_view path) {
  const std::size_t start = name_start(path);
  const std::size_t dot = dot_of(path);
  std::string_view stem = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
  // from_chars accepts a minus but no plus, so one plus is dropped here. The whole stem must then
  // be used up: "+5.bmp" gives 5, "12a.bmp" gives 1.
  if (!stem.empty() && stem.front() == '+') stem.remove_prefix(1);
  int n = 0;
  const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
  if (stem.empty() || ec != std::errc() || end != stem.data() + stem.size()) return 1;
  return n;
}

int count_frames(std::string_view folder, std::string_view ext,
                 const std::function<bool(const std::string&)>& exists) {
  int n = 0;
  while (n < 0x7FFFFFFF && exists(frame_file_name(folder, n + 1, ext))) ++n;
  return n;
}

std::string batch_extension(std::string_view path) {
  std::string ext = frame_extension(path);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".bmp" || ext == ".jpg" ? ext : std::string();
}

std::vector<int> shift_sources(int a, int b, int t) {
  std::vector<int> s;
  if (t == a || b < a) return s;
  // Moving 1..3 to 2 gives 3, 2, 1, so frame 3 has left before frame 2 lands on it. The count runs
  // in long long because b - a can exceed an int.
  for (long long k = 0; k <= static_cast<long long>(b) - a; ++k) s.push_back(t < a ? int(a + k) : int(b - k));
  return s;
}

std::string rename_list_text(const std::vector<RenamePair>& pairs) {
  std::string out;
  for (const RenamePair& p : pairs) out += p.old_name + "\r\n" + p.new_name + "\r\n";
  return out;
}

std::vector<RenamePair> read_rename_list(std::string_view text) {
  std::vector<std::string> lines;
  // Text that ends in a line feed leaves nothing over here, so it adds no blank last line that
  // would be taken for an old name.
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  std::vector<RenamePair> pairs;
  for (std::size_t i = 0; i < lines.size(); i += 2)
    pairs.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string()});
  return pairs;
}

bool plain_file_name(std::string_view name) {
  // The length 4 is given because the set contains a NUL, at which a view built from the bare
  // literal would end.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\r\n\0", 4)) == std::string_view::npos;
}

}  // namespace formats
