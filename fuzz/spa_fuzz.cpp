// libFuzzer target: the sound-source path files on any bytes; what is accepted keeps the path's
// invariants and writes back to a file that reads the same.
#include "soundsrc/sound_path_kernel.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const soundpath::SpaRead r = soundpath::read_spa(text);
  if (r.error != soundpath::SpaError::None) {
    if (!r.state.path.empty() || r.line < 1) __builtin_trap();
    return 0;
  }
  const soundpath::PathState& st = r.state;
  if (st.zm1 < 1 || st.zm2 < 1) __builtin_trap();
  if (st.path.empty() ? st.selected != 0 : (st.selected < 0 || st.selected >= int(st.path.size()))) __builtin_trap();
  if (st.path.size() * 6 > size + 1) __builtin_trap();
  const soundpath::SpaRead again = soundpath::read_spa(soundpath::write_spa(st));
  if (again.error != soundpath::SpaError::None || !(again.state == st)) __builtin_trap();
  if (!st.path.empty()) {
    const soundpath::Timing t = soundpath::make_timing(st.path);
    soundpath::position_at(st.path, t, 0);
    soundpath::position_at(st.path, t, 1000000);
  }
  return 0;
}
