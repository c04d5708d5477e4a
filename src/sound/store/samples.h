// src/sound/store/samples.h: reading and writing single samples of raw interleaved frames,
// in a stream or in a byte buffer. No window, no globals.
//
// Layout: sample of frame n, channel c (1-based) lies at byte datastart + bytes * (chancount * n
// + c - 1). 8-bit samples are unsigned bytes (value = byte - 128), 16-bit ones signed
// little-endian. Positions are computed in 64 bits, so a frame far past the end reads 0
// instead of wrapping onto real data.
#pragma once
#include <cstdint>

class TStream;

namespace sound {

// Signed sample, or 0 when the position is negative, the sample does not lie wholly inside the
// stream, or bytes is not 1 or 2. The stream is not touched in those cases.
int get_sample(TStream& f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n);
// Overwrites one sample when its first byte lies inside the stream (never grows it):
// 8-bit (valu + 128) mod 256, 16-bit the low 16 bits of valu. No clamping: callers limit.
void set_sample(TStream& f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n, int valu);
// Writes valu at the stream's position as one sample of bitsper 8 or 16 (other: nothing).
void write_sample(TStream& f, int bitsper, int valu);
// Sample at fractional frame n: floor of the linear interpolation between floor(n) and
// ceil(n), in long double; a whole n reads one sample only.
int get_sample_at(TStream& f, int chancount, int channum, int bytes, std::int64_t datastart, double n);

// The same over a byte buffer of size bytes (memory mode, kernels).
int get_sample(const std::uint8_t* data, std::int64_t size, int chancount, int channum, int bytes,
               std::int64_t n);
void set_sample(std::uint8_t* data, std::int64_t size, int chancount, int channum, int bytes, std::int64_t n,
                int valu);
int get_sample_at(const std::uint8_t* data, std::int64_t size, int chancount, int channum, int bytes, double n);

// Value limited to mina..maxa; the lower bound wins when the bounds cross.
constexpr int limit_int(int c, int mina, int maxa) { return c < mina ? mina : (c > maxa ? maxa : c); }
static_assert(limit_int(5, 10, 0) == 10);

// Byte a sample value takes: 8-bit (v + 128) mod 256.
constexpr std::uint8_t byte8(int v) { return std::uint8_t((v + 128) & 0xFF); }
static_assert(byte8(200) == 72);

// Length factor of a sound recorded at olddiscr, transposed by shift semitones and rendered
// at newdiscr: newdiscr / (olddiscr * 2^(shift / 12)), in long double.
double length_factor(double shift, int olddiscr, int newdiscr);

}  // namespace sound
