// The checks shared by the two bank fuzz targets.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/files/bank_kernel.h"

namespace bank_fuzz {
inline void run(banks::BankKind kind, const std::uint8_t* data, std::size_t size) {
  std::vector<dlsinst> t;
  const std::span<const std::uint8_t> file(data, size);
  const banks::BankStatus st = kind == banks::BankKind::Sf2 ? banks::read_sf2(file, t) : banks::read_dls(file, t);
  if (st != banks::BankStatus::Ok && !t.empty()) __builtin_trap();
  const banks::ReadAt read_at = [file](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
    if (offset > file.size() || n > file.size() - offset) __builtin_trap();   // readers ask only inside
    std::memcpy(buf, file.data() + offset, n);
    return true;
  };
  banks::finish_table(t, kind == banks::BankKind::Sf2);
  // A SoundFont 2 bank cut short keeps its sample data up to the length its RIFF header gives; a
  // DLS wave lies in the file.
  std::uint64_t form_end = size;
  if (kind == banks::BankKind::Sf2 && size >= 8)
    form_end = std::max<std::uint64_t>(size, 8 + (std::uint64_t(data[4]) | std::uint64_t(data[5]) << 8 |
                                                  std::uint64_t(data[6]) << 16 | std::uint64_t(data[7]) << 24));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const dlsinst& s = t[i];
    if (s.length < 0) __builtin_trap();
    if (kind == banks::BankKind::Dls && (s.length < 4 || std::uint64_t(s.offs + s.length) > size)) __builtin_trap();
    if (kind == banks::BankKind::Sf2 && std::uint64_t(s.data_end) > form_end) __builtin_trap();
    (void)banks::list_text(i, s);
    for (int f = 0; f < 7; ++f) (void)banks::base_name(f, i, s);
    banks::LoopRange r;
    (void)banks::load_selection(s, 1000, r);
    if (s.length > (1 << 20)) continue;   // zero filling of a huge made-up sample says nothing more
    // Bank bytes past the sample data or the file are zeros.
    const std::uint64_t prefix = banks::wav_prefix(kind, s).size();
    const std::int64_t skip = kind == banks::BankKind::Dls ? 4 : 0;
    const std::int64_t outside = std::min<std::int64_t>(std::int64_t(size), s.data_end);
    std::uint64_t written = 0;
    banks::write_sample_wav(kind, s, read_at, size, [&](const std::uint8_t* d, std::size_t n) {
      for (std::size_t k = 0; k < n; ++k, ++written)
        if (written >= prefix && s.offs + skip + std::int64_t(written - prefix) >= outside && d[k] != 0) __builtin_trap();
    });
    if (written != banks::sample_wav_size(kind, s)) __builtin_trap();
  }
}
}  // namespace bank_fuzz
