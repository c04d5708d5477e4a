// src/sound/editing/edit_kernels.cpp: the stream side of the editing kernels.
#include "sound/editing/edit_kernels.h"

#include "sound/store/samples.h"

namespace sound {
int StreamSamples::get(int ch, std::int64_t n) const { return get_sample(m_f, m_chans, ch, m_bytes, 0, n); }
void StreamSamples::set(int ch, std::int64_t n, int v) { set_sample(m_f, m_chans, ch, m_bytes, 0, n, v); }
}  // namespace sound
