// libFuzzer target: the main settings file "mln.ini" read at start-up. Any file must load
// without a fault, and what the program then saves must read back to the same file.
#include <cstddef>
#include <cstdint>

#include "app/form4.h"
#include "fuzz_program.h"
#include "lsan_fonts.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_program::start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_program::put_file("mln.ini", data, size);
  Unit4::Form4->LoadMlnIni();
  fuzz_program::check_saved_reads_back("mln.ini", [] { Unit4::Form4->LoadMlnIni(); },
                                       [] { Unit4::Form4->SaveMlnIni(); });
  return 0;
}
