// libFuzzer target: the music generator's settings file "vrib.ini". Every value read is held to
// its range, and what is saved reads back to the same values.
#include <cstddef>
#include <cstdint>

#include "app/form4.h"
#include "fuzz_program.h"
#include "lsan_fonts.h"
#include "music/form23.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_program::start(argc, argv);
  Unit23::Form23 = nullptr;   // no MIDI device is reconnected after each input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Unit23;
  fuzz_program::put_file("vrib.ini", data, size);
  Unit4::Form4->LoadVribIni();
  const int values[] = {Astyle, Asize, Atools, Adrums, Avstup, Akuplet, Bkuplet, Apripev, Azakl, Agenre, varvol, randacc};
  const int highs[] = {3, 15, 14, 2, 2, 20, 20, 2, 2, 4, 2, 2};
  for (std::size_t i = 0; i < std::size(values); ++i) fuzz_program::check(values[i] >= 0 && values[i] <= highs[i]);
  fuzz_program::check(midiout >= 0);
  fuzz_program::check_saved_reads_back("vrib.ini", [] { Unit4::Form4->LoadVribIni(); },
                                       [] { Unit4::Form4->SaveVribIni(); });
  return 0;
}
