#include "formats/frame_sequence.h"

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

}  // namespace formats
