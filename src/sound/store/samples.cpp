// src/sound/store/samples.cpp: single-sample access to raw frames in streams and buffers.
#include "sound/store/samples.h"

#include <cmath>

#include "platform/streams.h"

namespace sound {
namespace {
// Reads and writes single samples of interleaved sound, with one offset formula and one decoder
// shared by the stream and buffer versions. Positions are checked before the data is touched, so a
// read outside it yields 0 and a write starting outside it is dropped. Fractional reads go through
// one interpolation that calls back into the whole-frame readers and so inherits their checks.
inline std::int64_t offset_of(int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n) {
  // Channel 2 of frame 10 in 16-bit stereo with data starting at 44: 44 + 2 * (20 + 2 - 1) = 86.
  return datastart + std::int64_t(bytes) * (std::int64_t(chancount) * n + channum - 1);
}

inline int decode(const std::uint8_t* p, int bytes) {
  if (bytes == 1) return int(p[0]) - 128;
  // The detour through 16 bits restores the sign: bytes FE FF become -2, not 65534.
  return int(std::int16_t(std::uint16_t(p[0] | (p[1] << 8))));
}

template <class Read>
int interpolate(double n, Read read) {
  const long double x = n;
  const std::int64_t x1 = std::int64_t(std::floor(x));
  const std::int64_t x2 = std::int64_t(std::ceil(x));
  const int y1 = read(x1);
  if (x1 == x2) return y1;
  // Past the last frame this reads 0, so a position between the last frame and the end fades
  // towards silence.
  const int y2 = read(x2);
  // Floor rounds down for negative values too: halfway between -3 and -4 gives -4, where a plain
  // cast would give -3.
  return int(std::floor((long double)y1 + (long double)(y2 - y1) / (long double)(x2 - x1) * (x - (long double)x1)));
}
}  // namespace

int get_sample(TStream& f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n) {
  if (bytes != 1 && bytes != 2) return 0;
  const std::int64_t p = offset_of(chancount, channum, bytes, datastart, n);
  if (p < 0 || p + bytes - 1 >= f.GetSize()) return 0;
  std::uint8_t b[2] = {0, 0};
  // Moves the stream's position, so a caller reading or writing in sequence must seek again
  // afterwards.
  f.Seek(p, soBeginning);
  if (f.Read(b, bytes) != bytes) return 0;
  return decode(b, bytes);
}

void set_sample(TStream& f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n, int valu) {
  if (bytes != 1 && bytes != 2) return;
  const std::int64_t p = offset_of(chancount, channum, bytes, datastart, n);
  if (p < 0 || p >= f.GetSize()) return;
  f.Seek(p, soBeginning);
  write_sample(f, bytes * 8, valu);
}

void write_sample(TStream& f, int bitsper, int valu) {
  if (bitsper == 8) {
    const std::uint8_t b = byte8(valu);
    f.WriteBuffer(&b, 1);
  } else if (bitsper == 16) {
    // Low byte first whatever the machine's byte order, matching what decode expects.
    const std::uint8_t b[2] = {std::uint8_t(valu & 0xFF), std::uint8_t((valu >> 8) & 0xFF)};
    f.WriteBuffer(b, 2);
  }
}

int get_sample_at(TStream& f, int chancount, int channum, int bytes, std::int64_t datastart, double n) {
  return interpolate(n, [&](std::int64_t x) { return get_sample(f, chancount, channum, bytes, datastart, x); });
}

int get_sample(const std::uint8_t* data, std::int64_t size, int chancount, int channum, int bytes, std::int64_t n) {
  if (bytes != 1 && bytes != 2) return 0;
  const std::int64_t p = offset_of(chancount, channum, bytes, 0, n);
  if (p < 0 || p + bytes - 1 >= size) return 0;
  return decode(data + p, bytes);
}

void set_sample(std::uint8_t* data, std::int64_t size, int chancount, int channum, int bytes, std::int64_t n,
                int valu) {
  if (bytes != 1 && bytes != 2) return;
  const std::int64_t p = offset_of(chancount, channum, bytes, 0, n);
  if (p < 0 || p >= size) return;
  if (bytes == 1) {
    data[p] = byte8(valu);
  } else {
    data[p] = std::uint8_t(valu & 0xFF);
    // A sample cut off by the buffer's end gets its low byte only, so nothing is written beyond
    // size.
    if (p + 1 < size) data[p + 1] = std::uint8_t((valu >> 8) & 0xFF);
  }
}

int get_sample_at(const std::uint8_t* data, std::int64_t size, int chancount, int channum, int bytes, double n) {
  return interpolate(n, [&](std::int64_t x) { return get_sample(data, size, chancount, channum, bytes, x); });
}

double length_factor(double shift, int olddiscr, int newdiscr) {
  // An octave up (shift 12) at equal rates gives 0.5, half the length.
  const long double r = (long double)newdiscr / ((long double)olddiscr * std::pow(2.0L, (long double)shift / 12.0L));
  return double(r);
}
}  // namespace sound
