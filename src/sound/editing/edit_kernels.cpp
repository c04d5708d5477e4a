// src/sound/editing/edit_kernels.cpp: the stream side of the editing kernels.
#include "sound/editing/edit_kernels.h"

#include <algorithm>

#include "platform/streams.h"
#include "sound/store/samples.h"

namespace sound {
// Gives the kernels sample access to a stream, one value at a time or as raw bytes in bulk.
int StreamSamples::get(int ch, std::int64_t n) const { return get_sample(m_f, m_chans, ch, m_bytes, 0, n); }
void StreamSamples::set(int ch, std::int64_t n, int v) { set_sample(m_f, m_chans, ch, m_bytes, 0, n, v); }
std::int64_t StreamSamples::read_raw(std::int64_t pos, std::int64_t count, std::uint8_t* out) const {
  std::int64_t done = 0;
  m_f.Seek(pos, soBeginning);
  while (done < count) {
    // One read may return less than asked, hence the loop; the cap keeps the request within int.
    // At the end of the data the count comes back short.
    const int n = m_f.Read(out + done, int(std::min<std::int64_t>(count - done, 1 << 30)));
    if (n <= 0) break;
    done += n;
  }
  return done;
}
}  // namespace sound
