// tests/support/shared_blocks.h: whether a folder's file system shares blocks between files (a
// reflink, as cp makes one) and whether a file's blocks are shared (its extents as filefrag
// lists them): oracles outside our code for the code that shares blocks.
#pragma once
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/program_folder_guard.h"

namespace support {

// true where cp can give a file in folder (ending with '/') the blocks of another.
inline bool folder_shares_blocks(const std::string& folder) {
  const std::string a = folder + "reflink-probe-a", b = folder + "reflink-probe-b";
  std::ofstream(a, std::ios::binary) << std::string(8192, 'p');
  const bool yes = command_output("cp --reflink=always '" + a + "' '" + b + "' 2>/dev/null && echo yes") == "yes\n";
  std::remove(a.c_str());
  std::remove(b.c_str());
  return yes;
}

// true when filefrag lists an extent of the file flagged shared (its last column).
inline bool file_has_shared_blocks(const std::string& path) {
  std::istringstream lines(command_output("filefrag -v '" + path + "' 2>&1"));
  bool extents = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("ext:") != std::string::npos) extents = true;
    else if (extents && line.find(':') != std::string::npos && line.find("shared") != std::string::npos) return true;
  }
  return false;
}

}  // namespace support
