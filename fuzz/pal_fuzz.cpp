// libFuzzer target: the .pal reader on any bytes; a palette it reads writes back to its first 768
// bytes and reads again to the same palette.
#include "imaging/pal_file_kernel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<imaging::Rgb768> pal = imaging::read_pal({data, size});
  if (!pal) {
    if (size >= imaging::kPalFileSize) __builtin_trap();
    return 0;
  }
  const std::vector<std::uint8_t> bytes = imaging::write_pal(*pal);
  if (bytes.size() != imaging::kPalFileSize || !std::equal(bytes.begin(), bytes.end(), data)) __builtin_trap();
  const std::optional<imaging::Rgb768> again = imaging::read_pal(bytes);
  if (!again || *again != *pal) __builtin_trap();
  return 0;
}
