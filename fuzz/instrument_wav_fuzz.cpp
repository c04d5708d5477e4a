// libFuzzer target: the instrument WAV loader of L and LW on any bytes; a loaded slot has a
// format inside the data model and lengths that match the bytes its work file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/streams.h"
#include "sound/wbr/instruments.h"

namespace {
class QuietHost : public wbr::Host {
public:
  int line_count() override { return 0; }
  std::string line(int) override { return {}; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream in;
  if (size) in.WriteBuffer(data, int(size));
  wbr::MemoryInstrumentFiles files;
  wbr::RunState st;
  st.files = &files;
  st.insts.resize(1);
  QuietHost host;
  wbr::Reason reason;
  if (!wbr::load_wav_instrument(in, st, 0, host, reason)) return 0;
  const musins& m = st.insts[0];
  const auto bytes = files.bytes(0);
  if (m.length == 0 && bytes.empty()) return 0;
  if (m.numchan < 1 || m.numchan > 2 || (m.bitspersample != 8 && m.bitspersample != 16) || m.discrfreq < 1)
    __builtin_trap();
  if (std::size_t(m.length) != bytes.size() || bytes.size() > size) __builtin_trap();
  if (m.mlength != m.length / (m.numchan * m.bitspersample / 8)) __builtin_trap();
  return 0;
}
