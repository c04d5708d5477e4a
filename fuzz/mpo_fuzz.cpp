// libFuzzer target: the MPO structure walk and both stereo readers on any bytes.
#include "formats/codecs/stereo_files.h"

#include <cstddef>
#include <cstdint>

namespace {
// Holds both pictures of a pair to one rule: width times height pixels each after success, none in
// either after failure. The entry point applies it to both readers' results on the same bytes.
void check(const formats::StereoPair& p) {
  if (p.ok() && (p.left.pixels.size() != std::size_t(p.left.width) * std::size_t(p.left.height) ||
                 p.right.pixels.size() != std::size_t(p.right.width) * std::size_t(p.right.height)))
    __builtin_trap();
  if (!p.ok() && (!p.left.pixels.empty() || !p.right.pixels.empty())) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const formats::MpoSplit s = formats::locate_mpo_second(bytes);
  // At least two bytes must lie before the second picture's offset and two from it on.
  if (s.error == formats::CodecError::None && (s.second < 2 || s.second + 2 > size)) __builtin_trap();
  check(formats::read_mpo(bytes));
  check(formats::read_jps(bytes));
  return 0;
}
