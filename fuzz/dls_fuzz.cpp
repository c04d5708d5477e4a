// libFuzzer target: the DLS wave-pool and instrument walk on any bytes, then the browser's texts
// and the WAV file of each wave, which must lie inside the file.
#include "sound/files/bank_kernel.h"

#include <cstddef>
#include <cstdint>

#include "bank_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bank_fuzz::run(banks::BankKind::Dls, data, size);
  return 0;
}
