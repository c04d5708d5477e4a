// libFuzzer target: the WAV chunk walk on any bytes; an accepted file names a format inside the
// store's data model and a data range inside the file.
#include "sound/files/sound_formats.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sound::WavLayout w;
  if (sound::walk_wav({data, size}, w) != sound::WavStatus::Ok) return 0;
  if (w.has_fmt && !sound::format_supported(w.fmt.channels, w.fmt.bits, w.fmt.rate)) __builtin_trap();
  if (w.has_data && (w.data_offset > size || w.data_size > size - w.data_offset)) __builtin_trap();
  return 0;
}
