// Shared start of the fuzz targets that drive the program's own windows: an offscreen
// application whose settings folder is a fresh temporary one, with the program's hooks and every
// form created.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/create_forms.h"
#include "app/wiring.h"
#include "platform/forms.h"
#include "platform/base/program_folder.h"

namespace fuzz_program {

// The run's temporary folder goes when the run ends normally (a replay, or a fuzzer's end).
inline void remove_at_exit(const std::string& folder) {
  static const std::string* kept = new std::string(folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(*kept, ec);
  });
}

inline void start(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char pattern[] = "/tmp/morlinta_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  remove_at_exit(pattern);
  setenv("MORLINTA_HOME", pattern, 1);
  platform::start_application(*argc, *argv);
  app::install_hooks();
  app::create_forms();
}

// Writes the input as the named file of the settings folder.
inline void put_file(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(platform::program_folder() + name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline std::string file_text(const char* name) {
  std::ifstream in(platform::program_folder() + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

// What the program saves after loading a file must load back to the same file.
template <class Load, class Save>
void check_saved_reads_back(const char* name, Load load, Save save) {
  save();
  const std::string saved = file_text(name);
  load();
  save();
  check(file_text(name) == saved);
}

}  // namespace fuzz_program
