// bench/own_folder.h: a folder of the bench's own under the temporary folder, the program's folder
// while it lives (the editor's work files go there), removed with everything in it at the end.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/program_folder.h"

namespace bench {
struct OwnFolder {
  std::string path;   // ends with '/'
  explicit OwnFolder(const std::string& name) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path = tmpl + "/";
    platform::set_program_folder_for_test(path);
  }
  ~OwnFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
};
}  // namespace bench
