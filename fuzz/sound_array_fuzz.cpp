// libFuzzer target: the sound array text on any bytes; bytes come only with a format inside the
// store's data model, two hexadecimal digits each.
#include "sound/files/sound_formats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sound::SoundArray a = sound::parse_sound_array(text);
  if (!a.bytes.empty() && !a.supported) __builtin_trap();
  if (a.bytes.size() * 2 > size) __builtin_trap();
  sound::parse_ins(text);
  return 0;
}
