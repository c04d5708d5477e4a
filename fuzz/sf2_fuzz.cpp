// libFuzzer target: the SoundFont 2 sample-header walk on any bytes, then the browser's texts
// and the WAV file of each sample, which must be as long as its header says.
#include "sound/files/bank_kernel.h"

#include <cstddef>
#include <cstdint>

#include "bank_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bank_fuzz::run(banks::BankKind::Sf2, data, size);
  return 0;
}
