// src/formats/byte_routines.cpp: the shared byte routines and the in-memory stream.
#include "formats/byte_routines.h"

#include <algorithm>
#include <cstring>

#include "formats/gif_globals.h"

namespace formats {

std::size_t MemoryStream::read(std::uint8_t* dst, std::size_t n) {
  // A seek may have left the position past the end; returning here keeps the subtraction below
  // from wrapping.
  if (m_pos >= m_data.size()) return 0;
  const std::size_t got = std::min<std::size_t>(n, m_data.size() - std::size_t(m_pos));
  std::memcpy(dst, m_data.data() + m_pos, got);
  m_pos += got;
  return got;
}

void MemoryStream::write(const std::uint8_t* src, std::size_t n) {
  // The gap left by a seek is filled with zeros: with 10 bytes held, 4 bytes written at position
  // 12 grow the data to 16, and bytes 10 and 11 are 0.
  if (m_pos + n > m_data.size()) m_data.resize(std::size_t(m_pos + n), 0);
  std::memcpy(m_data.data() + m_pos, src, n);
  m_pos += n;
}

int Readb(ByteStream& f) {
  std::uint8_t b = 0;
  Unit1::lastreadblen = int(f.read(&b, 1));
  return b;
}

int ReadBlock(ByteStream& f) {
  const int n = Readb(f);
  // Returns 0 just as a terminator does; lastreadblen is 0 only when the length byte itself was
  // missing.
  if (Unit1::lastreadblen == 0) return 0;
  for (int i = 0; i < n; ++i) Unit1::block[std::size_t(i)] = std::uint8_t(Readb(f));
  return n;
}

// The end of the stream does not stop the loop: missing bytes are stored as 0 and counted.
int Readj(ByteStream& f, std::span<std::uint8_t> mass, int start, int leng) {
  int stored = 0;
  for (int i = 0; i < leng; ++i) {
    const int at = start + i;
    if (at < 0 || std::size_t(at) >= mass.size()) break;  // never outside the array
    mass[std::size_t(at)] = std::uint8_t(Readb(f));
    ++stored;
  }
  return stored;
}

void Writeb(ByteStream& f, int b) {
  const std::uint8_t v = std::uint8_t(b & 255);
  f.write(&v, 1);
}

std::int64_t WriteInt4(ByteStream& f, int b, std::int64_t p) {
  f.seek(std::uint32_t(p));
  const std::uint32_t v = std::uint32_t(b);
  // Highest byte first: 0x12345678 is written as 12 34 56 78.
  const std::uint8_t bytes[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
  f.write(bytes, 4);
  return std::int64_t(f.position());
}

int Pow(int chis, int stepen) {
  int r = 1;
  for (int i = 0; i < stepen; ++i) r = int(unsigned(r) * unsigned(chis));  // wraps, never traps
  return r;
}

}  // namespace formats
