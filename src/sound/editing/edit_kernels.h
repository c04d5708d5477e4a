// src/sound/editing/edit_kernels.h: the editing operations of the sound editor as kernels over
// samples: delete and silence, paste in its five modes, the search for a sound cut, and the
// channel pick of a copy. Each kernel is a template over a sample store S with
//   int get(int channel, std::int64_t frame);   // 0 outside the data
//   void set(int channel, std::int64_t frame, int value);   // nothing outside the data
// so the same code runs on a byte buffer in memory (BufferSamples: no calls per sample) and
// on the cached work-file stream (StreamSamples). No window, no globals.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "core/progress.h"

class TStream;

namespace sound {

// Progress of a loop: frames done of total; called between whole frames.
using EditProgress = core::ProgressFn;

// Raw interleaved frames in a byte buffer; its first frame is frame first of the sound (a
// block of a longer sound), frames outside it read 0 and are not written.
class BufferSamples {
public:
  BufferSamples(std::uint8_t* data, std::int64_t size, int chans, int bytes, std::int64_t first = 0)
      : m_data(data), m_size(size), m_chans(chans), m_bytes(bytes), m_first(first) {}
  int get(int ch, std::int64_t n) const {
    const std::int64_t p = std::int64_t(m_bytes) * (std::int64_t(m_chans) * (n - m_first) + ch - 1);
    if (p < 0 || p + m_bytes > m_size) return 0;
    if (m_bytes == 1) return int(m_data[p]) - 128;
    return int(std::int16_t(std::uint16_t(m_data[p] | (m_data[p + 1] << 8))));
  }
  void set(int ch, std::int64_t n, int v) {
    const std::int64_t p = std::int64_t(m_bytes) * (std::int64_t(m_chans) * (n - m_first) + ch - 1);
    if (p < 0 || p + m_bytes > m_size) return;
    if (m_bytes == 1) {
      m_data[p] = std::uint8_t((v + 128) & 0xFF);
    } else {
      m_data[p] = std::uint8_t(v & 0xFF);
      m_data[p + 1] = std::uint8_t((v >> 8) & 0xFF);
    }
  }
  int chans() const { return m_chans; }
  int bytes() const { return m_bytes; }
  // Raw frames, for kernels that move whole frames as they are: frames first..last lie wholly in
  // the buffer, and the bytes of frame n.
  int frame_bytes() const { return m_chans * m_bytes; }
  bool holds(std::int64_t first, std::int64_t last) const {
    return first >= m_first && first <= last && (last - m_first + 1) * frame_bytes() <= m_size;
  }
  std::int64_t first_frame() const { return m_first; }
  // The last frame wholly in the buffer (first_frame() - 1 when none is).
  std::int64_t last_frame() const { return m_first + m_size / frame_bytes() - 1; }
  std::uint8_t* frame(std::int64_t n) { return m_data + (n - m_first) * frame_bytes(); }
  const std::uint8_t* frame(std::int64_t n) const { return m_data + (n - m_first) * frame_bytes(); }
private:
  std::uint8_t* m_data;
  std::int64_t m_size;
  int m_chans, m_bytes;
  std::int64_t m_first;
};

// Raw interleaved frames in a stream (the cached work file).
class StreamSamples {
public:
  StreamSamples(TStream& f, int chans, int bytes) : m_f(f), m_chans(chans), m_bytes(bytes) {}
  int get(int ch, std::int64_t n) const;
  void set(int ch, std::int64_t n, int v);
  int chans() const { return m_chans; }
  int bytes() const { return m_bytes; }
  // Up to count raw bytes from byte position pos (>= 0) into out; the number read.
  std::int64_t read_raw(std::int64_t pos, std::int64_t count, std::uint8_t* out) const;
private:
  TStream& m_f;
  int m_chans, m_bytes;
};

// A run of frames of a stream read in one go, answering get() as the stream would: frames
// outside the run (or not wholly read) are asked of the stream itself.
class FrameWindow {
public:
  explicit FrameWindow(const StreamSamples& s) : m_s(s) {}
  void load(std::int64_t first, std::int64_t count) {
    m_first = first < 0 ? 0 : first;
    const int frame = m_s.chans() * m_s.bytes();
    if (count < 0) count = 0;
    m_buf.resize(std::size_t(count) * std::size_t(frame));
    m_have = m_s.read_raw(m_first * frame, std::int64_t(m_buf.size()), m_buf.data());
  }
  int get(int ch, std::int64_t n) const {
    const int bytes = m_s.bytes();
    const std::int64_t p = std::int64_t(bytes) * (std::int64_t(m_s.chans()) * (n - m_first) + ch - 1);
    if (n < m_first || p < 0 || p + bytes > m_have || (bytes != 1 && bytes != 2)) return m_s.get(ch, n);
    if (bytes == 1) return int(m_buf[std::size_t(p)]) - 128;
    return int(std::int16_t(std::uint16_t(m_buf[std::size_t(p)] | (m_buf[std::size_t(p) + 1] << 8))));
  }
  int chans() const { return m_s.chans(); }
private:
  const StreamSamples& m_s;
  std::vector<std::uint8_t> m_buf;
  std::int64_t m_first = 0, m_have = 0;
};

// The channel rule: channel 1 unless the sound is stereo and the code is 2; channel 2 when the
// sound is stereo and the code is not 0.
constexpr bool uses_first(int numchan, int code) { return numchan != 2 || code != 2; }
constexpr bool uses_second(int numchan, int code) { return numchan == 2 && code != 0; }

// Loops call progress when the twentieth part of the work changes (at most 20 times).
class Twentieths {
public:
  Twentieths(const EditProgress& p, std::int64_t total) : m_p(p), m_total(total) {}
  void at(std::int64_t done) {
    // Within [m_lo, m_hi) the twentieth is m_last's: no division per frame.
    if (done >= m_lo && done < m_hi) return;
    if (!m_p || m_total <= 0) return;
    const int t = int(done * 20 / m_total);
    if (done >= 0) {
      m_lo = (std::int64_t(t) * m_total + 19) / 20;
      m_hi = ((std::int64_t(t) + 1) * m_total + 19) / 20;
    }
    if (t != m_last) {
      m_last = t;
      m_p(done, m_total);
    }
  }
  // at(d) reports nothing for done <= d < quiet_end(done): a loop may skip those calls.
  std::int64_t quiet_end(std::int64_t done) const {
    if (!m_p || m_total <= 0) return INT64_MAX;
    return done >= m_lo && done < m_hi ? m_hi : done;
  }
private:
  const EditProgress& m_p;
  std::int64_t m_total;
  int m_last = -1;
  std::int64_t m_lo = 1, m_hi = 0;
};

// Calls frames(a, b) over frames first..last (>= base) in runs, and between them the reports
// that t.at((n - base) / step) after each frame n would make (step 1 or 2): the same reports
// as a call per frame, and loops over whole runs that the compiler can widen.
template <class Frames>
void in_quiet_runs(Twentieths& t, std::int64_t first, std::int64_t last, std::int64_t base, int step, Frames frames) {
  for (std::int64_t n = first; n <= last;) {
    const std::int64_t q = t.quiet_end((n - base) / step);   // no report for the frames below it
    const std::int64_t quiet = q >= (INT64_MAX - base) / step ? last : std::min(last, base + step * q - 1);
    if (quiet >= n) {
      frames(n, quiet);
      n = quiet + 1;
    } else {
      frames(n, n);
      t.at((n - base) / step);
      ++n;
    }
  }
}

// ---- delete
// "Delete" moves frames sf+1.. of the chosen channels left by sf-ss+1 and silences the freed
// end; "Leave silence" silences ss..sf. The length of the sound never changes.
template <class S>
void delete_frames(S& s, std::int64_t datamlen, std::int64_t ss, std::int64_t sf, int selchan, bool leave_silence,
                   const EditProgress& progress) {
  const bool c1 = uses_first(s.chans(), selchan), c2 = uses_second(s.chans(), selchan);
  auto clear = [&](std::int64_t n) {
    if (c1) s.set(1, n, 0);
    if (c2) s.set(2, n, 0);
  };
  if (leave_silence) {
    Twentieths t(progress, sf - ss);
    for (std::int64_t i = ss; i <= sf; ++i) {
      clear(i);
      t.at(i - ss);
    }
    return;
  }
  const std::int64_t len = sf - ss + 1;
  {
    Twentieths t(progress, datamlen - 1 - (sf + 1));
    for (std::int64_t i = sf + 1; i <= datamlen - 1; ++i) {
      if (c1) s.set(1, i - len, s.get(1, i));
      if (c2) s.set(2, i - len, s.get(2, i));
      t.at(i - sf - 1);
    }
  }
  Twentieths t(progress, len - 1);
  for (std::int64_t i = datamlen - len; i <= datamlen - 1; ++i) {
    clear(i);
    t.at(i - (datamlen - len));
  }
}

// ---- paste
enum class PasteMode { Shift, Replace, Mix100, MixVolume, Oper };
enum class OperMode { Add, SoundMinusCb, CbMinusSound, Multiply, Normalized, SoundDivCb, CbDivSound };
enum class StereoToMono { None, First, Second, Mix };

struct PasteParams {
  PasteMode mode = PasteMode::Replace;
  OperMode oper = OperMode::Add;
  StereoToMono convert = StereoToMono::None;
  int volume = 100;         // percent, "Mix-paste (set volume)"
  int curchan = 0;          // channel code of the cursor lane
  std::int64_t curpos = 0;  // first frame written
  int sound_rate = 1, clip_rate = 1;
  int sound_bits = 8, clip_bits = 8;
  int clip_chans = 1;
  std::int64_t clip_frames = 0;   // clipboard mlength
  bool masspaste = false;
  int gridfade = 100;
};

// One pasted value from the sound value s and the clipboard value b, before clamping.
inline int paste_value(const PasteParams& p, int s, int b) {
  const int minabs = p.sound_bits == 16 ? 32768 : 128;
  const int full = p.clip_bits == 16 ? 32768 : 128;
  auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  switch (p.mode) {
    case PasteMode::Shift:
    case PasteMode::Replace: return b;
    case PasteMode::Mix100: return s + b;
    case PasteMode::MixVolume: return s + int((long double)b / 100 * p.volume);
    case PasteMode::Oper: break;
  }
  switch (p.oper) {
    case OperMode::Add: return s + b;
    case OperMode::SoundMinusCb: return s - b;
    case OperMode::CbMinusSound: return b - s;
    case OperMode::Multiply: return s * b;   // |s|, |b| <= 32768: fits 32 bits
    case OperMode::Normalized: return int(std::int64_t(s) * b / full);
    case OperMode::SoundDivCb: return b == 0 ? sign(s) * minabs : s / b;
    case OperMode::CbDivSound: return s == 0 ? sign(b) * minabs : b / s;
  }
  return b;
}

// Frames the clipboard covers in the sound: Floor(mlength / clip rate * sound rate).
// Computed as one exact quotient, so that equal rates give mlength itself.
inline std::int64_t paste_span(const PasteParams& p) {
  return p.clip_rate < 1 ? 0 : p.clip_frames * p.sound_rate / p.clip_rate;
}

// The interpolated sample at a position whose whole part is a and fraction frac (exact): a
// whole position reads one sample, any other the floor of y1 + (y2 - y1) * frac in long
// double, floored without a call.
template <class C>
int sample_at(const C& in, int ch, std::int64_t a, bool whole, long double frac) {
  const int y1 = in.get(ch, a);
  if (whole) return y1;
  const long double s = (long double)y1 + (long double)(in.get(ch, a + 1) - y1) * frac;
  const std::int64_t f = std::int64_t(s);
  return int(f - ((long double)f > s ? 1 : 0));
}

// Clipboard sample at a fractional frame: floor of the linear interpolation, 0 outside.
template <class C>
int clip_at(const C& c, int ch, long double x) {
  const std::int64_t a = std::int64_t(std::floor(x));
  return sample_at(c, ch, a, (long double)a == x, x - (long double)a);
}

// The same value at the frame num / den (den > 0), as clip_at(c, ch, (long double)num / den)
// gives it, in integers: the quotient and remainder are exact, so a whole position reads one
// sample, and the interpolated floor is y1 + floor(d * r / den). The long double sum above
// lies within 2^-64 of the exact one relative to its terms; whenever that cannot be told
// apart from a whole number (an exact whole result, or positions too far out for the margin)
// the long double form itself decides, so every sample stays as it was.
template <class C>
int clip_at_ratio(const C& c, int ch, std::int64_t num, std::int64_t den) {
  if (den == 1) return c.get(ch, num);
  std::int64_t a = num / den, r = num % den;
  if (r < 0) {
    --a;
    r += den;
  }
  const int y1 = c.get(ch, a);
  if (r == 0) return y1;
  const int y2 = c.get(ch, a + 1);
  const std::int64_t d = y2 - y1;
  if (d == 0) return y1;
  const std::int64_t t = d * r;   // |d| < 2^17, r < den: the callers' den keep this in range
  std::int64_t q = t / den, m = t % den;
  if (m < 0) {
    --q;
    m += den;
  }
  // The long double error stays below (|d| (|a| + 3) + |y1| + 1) 2^-64, a whole result's
  // distance is at least 1 / den.
  using U = unsigned __int128;
  const U err = (U(std::uint64_t(d < 0 ? -d : d)) * (U(std::uint64_t(a < 0 ? -a : a)) + 3) + U(std::uint64_t(y1 < 0 ? -y1 : y1)) + 1) *
                U(std::uint64_t(den));
  if (m != 0 && err < ((unsigned __int128)1 << 62)) return int(y1 + q);
  return clip_at(c, ch, (long double)num / den);
}

// One sample of 1 or 2 bytes where it lies, as BufferSamples reads and writes it.
inline int raw_sample(const std::uint8_t* p, int bytes) {
  return bytes == 1 ? int(p[0]) - 128 : int(std::int16_t(std::uint16_t(p[0] | (p[1] << 8))));
}
inline void put_raw_sample(std::uint8_t* p, int bytes, int v) {
  if (bytes == 1) {
    p[0] = std::uint8_t((v + 128) & 0xFF);
  } else {
    p[0] = std::uint8_t(v & 0xFF);
    p[1] = std::uint8_t((v >> 8) & 0xFF);
  }
}

// Adds the 16-bit samples at from to those at to, each sum clamped to -32768..32767, eight at a
// time while eight are left; the number done. The same values as the clamped sum one by one.
inline std::int64_t mix_saturated(std::uint8_t* to, const std::uint8_t* from, std::int64_t count) {
#if defined(__GNUC__)
  typedef std::int16_t Eight __attribute__((vector_size(16)));
  typedef std::uint16_t EightU __attribute__((vector_size(16)));
  std::int64_t k = 0;
  for (; k + 8 <= count; k += 8) {
    Eight a, b;
    std::memcpy(&a, to + 2 * k, 16);
    std::memcpy(&b, from + 2 * k, 16);
    Eight sum = Eight(EightU(a) + EightU(b));            // wraps where it overflows
    const Eight over = ((a ^ sum) & (b ^ sum)) >> 15;   // all ones where it did
    const Eight limit = (a >> 15) ^ (Eight{} + 0x7FFF);  // 32767, or -32768 where a < 0
    sum = (sum & ~over) | (limit & over);
    std::memcpy(to + 2 * k, &sum, 16);
  }
  return k;
#else
  (void)to, (void)from, (void)count;
  return 0;
#endif
}

// The pasting loop of paste() for a sound and a clipboard wholly in memory at equal rates,
// without a channel conversion: frames first..last of the sound (within curpos.., in s) take
// clipboard frames first-curpos..last-curpos, each value as paste() makes it, from the bytes
// where they lie.
template <class S, class C>
void paste_frames(S& s, const C& clip, const PasteParams& p, std::int64_t first, std::int64_t last, Twentieths& t) {
  const bool c1 = uses_first(s.chans(), p.curchan), c2 = uses_second(s.chans(), p.curchan);
  const int sb = s.bytes(), cb = clip.bytes();
  const int minval = p.sound_bits == 16 ? -32768 : -128, maxval = p.sound_bits == 16 ? 32767 : 127;
  const int second = p.clip_chans == 2 ? cb : 0;
  // Every sample of 16-bit frames over as many 16-bit channels of the clipboard, nothing
  // faded: the samples pair one to one, in runs between the progress reports.
  const bool paired = std::endian::native == std::endian::little && sb == 2 && cb == 2 && !p.masspaste &&
                      s.chans() == p.clip_chans && c1 && (s.chans() == 1 || c2);
  auto run = [&](auto value) {
    auto put = [&](std::uint8_t* at, const std::uint8_t* from) {
      int b = raw_sample(from, cb);
      if (p.masspaste) b = int(std::int64_t(b) * p.gridfade / 100);
      const int v = value(raw_sample(at, sb), b);
      put_raw_sample(at, sb, v < minval ? minval : (v > maxval ? maxval : v));
    };
    auto frames = [&](std::int64_t a, std::int64_t b) {
      std::uint8_t* f = s.frame(a);
      const std::uint8_t* c = clip.frame(a - p.curpos);
      if (paired) {
        // Locals the stores cannot reach, so that the loop widens.
        const std::int64_t count = (b - a + 1) * s.chans();
        const int lo = minval, hi = maxval;
        std::uint8_t* __restrict to = f;
        const std::uint8_t* __restrict from = c;
        std::int64_t k = 0;
        if (p.mode == PasteMode::Mix100 && lo == -32768 && hi == 32767) k = mix_saturated(to, from, count);
        for (; k < count; ++k) {
          std::int16_t x, y;
          std::memcpy(&x, to + 2 * k, 2);
          std::memcpy(&y, from + 2 * k, 2);
          const int v = value(int(x), int(y));
          const std::int16_t w = std::int16_t(v < lo ? lo : (v > hi ? hi : v));
          std::memcpy(to + 2 * k, &w, 2);
        }
        return;
      }
      for (std::int64_t n = a; n <= b; ++n, f += s.frame_bytes(), c += clip.frame_bytes()) {
        if (c1) put(f, c);
        if (c2) put(f + sb, c + second);
      }
    };
    in_quiet_runs(t, first, last, p.curpos, 1, frames);
  };
  if (p.mode == PasteMode::Mix100) run([](int a, int b) { return a + b; });
  else if (p.mode == PasteMode::Replace || p.mode == PasteMode::Shift) run([](int, int b) { return b; });
  else run([&p](int a, int b) { return paste_value(p, a, b); });
}

// The last frame a paste writes (below curpos when it writes none).
inline std::int64_t paste_last(const PasteParams& p, std::int64_t datamlen) {
  return std::min(p.curpos + paste_span(p) - 1, datamlen - 1);
}

// Whether paste() pastes from the bytes where they lie (paste_frames) for a clipboard in
// memory: equal rates, no channel conversion, 1- or 2-byte samples, the frames written and
// read lying in the sound and the clipboard. shift: also when the mode moves the rest first.
template <class C>
bool pastes_frames(const PasteParams& p, std::int64_t datamlen, int sound_bytes, const C& clip, bool shift) {
  const std::int64_t last = paste_last(p, datamlen);
  const auto sized = [](int b) { return b == 1 || b == 2; };
  return (shift || p.mode != PasteMode::Shift) && p.clip_rate >= 1 && p.clip_rate == p.sound_rate &&
         p.convert == StereoToMono::None && sized(sound_bytes) && sized(clip.bytes()) && clip.chans() == p.clip_chans &&
         p.curpos >= 0 && (last < p.curpos || clip.holds(0, last - p.curpos));
}

template <class S, class C>
void paste(S& s, std::int64_t datamlen, const C& clip, const PasteParams& p, const EditProgress& progress) {
  const int numchan = s.chans();
  const int minval = p.sound_bits == 16 ? -32768 : -128, maxval = p.sound_bits == 16 ? 32767 : 127;
  const std::int64_t L = paste_span(p);
  const bool c1 = uses_first(numchan, p.curchan), c2 = uses_second(numchan, p.curchan);
  if (p.mode == PasteMode::Shift && p.curpos <= datamlen - 1 - L) {
    const std::int64_t top = datamlen - 1 - L;
    Twentieths t(progress, top - p.curpos);
    for (std::int64_t i = top; i >= p.curpos; --i) {
      if (c1) s.set(1, i + L, s.get(1, i));
      if (c2) s.set(2, i + L, s.get(2, i));
      t.at(top - i);
    }
  }
  const int target = p.curchan == 2 && numchan == 2 ? 2 : 1;
  // j / sound rate * clipboard rate, multiplied first: whole positions stay whole. The ratio in
  // lowest terms names the same positions (equal rates: the frames themselves).
  const std::int64_t g = std::max<std::int64_t>(1, std::gcd(std::int64_t(p.clip_rate), std::int64_t(p.sound_rate)));
  const std::int64_t rnum = p.clip_rate / g, rden = p.sound_rate / g;
  Twentieths t(progress, L - 1);
  if constexpr (requires { s.frame(0); s.bytes(); clip.frame(0); clip.bytes(); }) {
    const std::int64_t last = paste_last(p, datamlen);
    if (pastes_frames(p, datamlen, s.bytes(), clip, true) && (last < p.curpos || s.holds(p.curpos, last))) {
      if (last >= p.curpos) paste_frames(s, clip, p, p.curpos, last, t);
      return;
    }
  }
  for (std::int64_t j = 0; j < L && p.curpos + j <= datamlen - 1; ++j) {
    const std::int64_t xn = j * rnum;
    auto at = [&](int ch) { return rden == 1 ? clip.get(ch, xn) : clip_at_ratio(clip, ch, xn, rden); };
    const std::int64_t n = p.curpos + j;
    auto put = [&](int ch, int b) {
      if (p.masspaste) b = int(std::int64_t(b) * p.gridfade / 100);
      const int v = paste_value(p, s.get(ch, n), b);
      s.set(ch, n, v < minval ? minval : (v > maxval ? maxval : v));
    };
    if (p.convert != StereoToMono::None) {
      int b = 0;
      if (p.convert == StereoToMono::First) b = at(1);
      else if (p.convert == StereoToMono::Second) b = at(2);
      else b = (at(1) + at(2)) / 2;
      put(target, b);
    } else {
      if (c1) put(1, at(1));
      if (c2) put(2, at(p.clip_chans == 2 ? 2 : 1));
    }
    t.at(j);
  }
}

// ---- search for a sound cut: the first sample of the chosen channels whose magnitude reaches
// full scale (127 or 32767), frames first..last ascending, channel 1 first. found false when
// there is none.
struct CutFound {
  bool found = false;
  std::int64_t frame = 0;
  int channel = 1;
};
template <class S>
CutFound find_cut(const S& s, std::int64_t first, std::int64_t last, int selchan, int bits, const EditProgress& progress) {
  const int threshold = bits == 16 ? 32767 : 127;
  const bool c1 = uses_first(s.chans(), selchan), c2 = uses_second(s.chans(), selchan);
  Twentieths t(progress, last - first);
  for (std::int64_t i = first; i <= last; ++i) {
    if (c1 && std::abs(s.get(1, i)) >= threshold) return {true, i, 1};
    if (c2 && std::abs(s.get(2, i)) >= threshold) return {true, i, 2};
    t.at(i - first);
  }
  return {};
}

// ---- copy: one channel (k 0 or 1) of a block of stereo frames, in place; the new size.
inline int pick_channel(std::uint8_t* block, int size, int bytes, int k) {
  const int frames = size / (2 * bytes);
  for (int j = 0; j < frames; ++j) std::memmove(block + j * bytes, block + (2 * j + k) * bytes, std::size_t(bytes));
  return frames * bytes;
}

}  // namespace sound
