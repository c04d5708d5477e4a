// src/sound/editing/length_kernels.h: format conversion and resampling of a whole sound, as
// kernels over sample stores (edit_kernels.h). No window, no globals.
#pragma once
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <type_traits>
#include <vector>

#include "sound/editing/edit_kernels.h"

namespace sound {

struct ConvertParams {
  int old_rate = 1, new_rate = 1;
  int old_chans = 1, new_chans = 1;
  int old_bits = 8, new_bits = 8;
  bool normalize = false;                          // x256 or div 256 when the size changes
  StereoToMono to_mono = StereoToMono::First;      // stereo to mono: which channel or the mix
};

// Frames after a rate change: Floor(new / old * frames), as one exact quotient.
inline std::int64_t converted_frames(std::int64_t frames, int old_rate, int new_rate) {
  return old_rate < 1 ? 0 : frames * new_rate / old_rate;
}

// Writes the converted sound as raw frames through write(const std::uint8_t*, std::size_t), a
// block of bytes at a time: each new frame n reads the old sound at old_rate / new_rate * n
// with interpolation.
template <class S, class Write>
void convert_format(const S& src, std::int64_t frames_out, const ConvertParams& p, Write write, const EditProgress& progress) {
  const int lo = p.new_bits == 16 ? -32768 : -128, hi = p.new_bits == 16 ? 32767 : 127;
  const bool wide = p.new_bits == 16;
  const bool scale = p.normalize && p.old_bits != p.new_bits;
  std::vector<std::uint8_t> block(std::size_t(1) << 16);
  std::size_t used = 0;
  auto emit = [&](int v) {
    if (scale) v = wide ? v * 256 : v / 256;
    v = v < lo ? lo : (v > hi ? hi : v);
    if (wide) {
      block[used] = std::uint8_t(v & 0xFF);
      block[used + 1] = std::uint8_t((v >> 8) & 0xFF);
      used += 2;
    } else {
      block[used++] = std::uint8_t((v + 128) & 0xFF);
    }
  };
  Twentieths t(progress, frames_out - 1);
  // The position is the rate quotient times n in doubles, not an exact fraction: where the
  // product lands a hair below a whole frame the interpolated value is one less, and files
  // converted so before must come out the same.
  const double quotient = double(p.old_rate) / double(p.new_rate);
  auto frames = [&](const auto& in, std::int64_t from, std::int64_t to) {
    for (std::int64_t n = from; n < to; ++n) {
      if (used + 4 > block.size()) {
        write(block.data(), used);
        used = 0;
      }
      const double x = quotient * double(n);
      const std::int64_t a = std::int64_t(x);   // x >= 0: the floor
      const bool whole = double(a) == x;
      const long double frac = (long double)x - (long double)a;
      const int c1 = sample_at(in, 1, a, whole, frac);
      const int c2 = p.old_chans == 2 ? sample_at(in, 2, a, whole, frac) : 0;
      if (p.new_chans == 1) {
        if (p.old_chans == 1) emit(c1);
        else emit(p.to_mono == StereoToMono::Second ? c2 : (p.to_mono == StereoToMono::Mix ? (c1 + c2) / 2 : c1));
      } else {
        emit(c1);
        emit(p.old_chans == 2 ? c2 : c1);
      }
      t.at(n);
    }
  };
  if constexpr (std::is_same_v<S, StreamSamples>) {
    // A stream is read a block of frames at a time: the frames a run of new frames reads,
    // at most about 2^18 of them.
    const std::int64_t kRun = std::clamp<std::int64_t>((std::int64_t(1) << 18) * p.new_rate / p.old_rate, 1, 65536);
    FrameWindow w(src);
    for (std::int64_t n = 0; n < frames_out; n += kRun) {
      const std::int64_t end = std::min(frames_out, n + kRun);
      const std::int64_t first = n * p.old_rate / p.new_rate, last = (end - 1) * p.old_rate / p.new_rate + 1;
      w.load(first, last - first + 1);
      frames(w, n, end);
    }
  } else {
    frames(src, 0, frames_out);
  }
  if (used > 0) write(block.data(), used);
}

// Resamples the first frames of s from old_len to new_len frames in place: frame i takes the
// value at i / new_len * old_len. Shrinking runs forward, growing backward, so every frame is
// read before it is overwritten.
template <class S>
void resample_in_place(S& s, std::int64_t old_len, std::int64_t new_len, const EditProgress& progress) {
  if (new_len < 1) return;
  const std::int64_t g = std::max<std::int64_t>(1, std::gcd(old_len, new_len));
  const std::int64_t rnum = old_len / g, rden = new_len / g;
  auto frame = [&](std::int64_t i) {
    for (int ch = 1; ch <= s.chans(); ++ch) s.set(ch, i, clip_at_ratio(s, ch, i * rnum, rden));
  };
  Twentieths t(progress, new_len - 1);
  if (new_len <= old_len) {
    for (std::int64_t i = 0; i < new_len; ++i) {
      frame(i);
      t.at(i);
    }
  } else {
    for (std::int64_t i = new_len - 1; i >= 0; --i) {
      frame(i);
      t.at(new_len - 1 - i);
    }
  }
}

}  // namespace sound
