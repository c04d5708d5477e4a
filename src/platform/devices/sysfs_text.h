// A kernel attribute file's text (sysfs): its first line without the line end.
#pragma once
#include <filesystem>
#include <string>

#include "platform/base/file_in_stream.h"

namespace platform {
// "" when it cannot be read.
inline std::string sysfs_line(const std::filesystem::path& file) {
  FileInStream in(file.string());
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}
}  // namespace platform
