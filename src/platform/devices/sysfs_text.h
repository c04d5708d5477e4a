// A kernel attribute file's text (sysfs): its first line without the line end.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
// "" when it cannot be read.
inline std::string sysfs_line(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}
}  // namespace platform
