// src/formats/byte_routines.h: byte-at-a-time reading and writing shared by the file readers and
// writers (GIF, MPO, WBMP, the MIDI writer), over a seekable byte stream.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace formats {

// A seekable stream of bytes: the stream the byte routines read and write.
class ByteStream {
public:
  virtual ~ByteStream() = default;
  // Copies up to n bytes from the position on; fewer (or none) at the end.
  virtual std::size_t read(std::uint8_t* dst, std::size_t n) = 0;
  // Writes at the position, overwriting or growing the stream.
  virtual void write(const std::uint8_t* src, std::size_t n) = 0;
  // Moves to an absolute position; past the end is allowed and a write there fills the gap with 0.
  virtual void seek(std::uint64_t pos) = 0;
  virtual std::uint64_t position() const = 0;
  virtual std::uint64_t size() const = 0;
};

// A stream held in memory; files are read into one and written from one.
class MemoryStream : public ByteStream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
  std::size_t read(std::uint8_t* dst, std::size_t n) override;
  void write(const std::uint8_t* src, std::size_t n) override;
  void seek(std::uint64_t pos) override { m_pos = pos; }
  std::uint64_t position() const override { return m_pos; }
  std::uint64_t size() const override { return m_data.size(); }
  const std::vector<std::uint8_t>& data() const { return m_data; }

private:
  std::vector<std::uint8_t> m_data;
  std::uint64_t m_pos = 0;
};

// One byte as 0..255; Unit1::lastreadblen := 1, or 0 at the end of the stream (the value is then 0).
int Readb(ByteStream& f);
// One sub-block: a length byte n, then n bytes into Unit1::block; returns n (0 for a terminator or
// at the end). Bytes missing at the end of the stream read as 0.
int ReadBlock(ByteStream& f);
// leng bytes with Readb into mass from index start; returns the number stored. Indexes past the
// end of mass are not written (the count then stops there).
int Readj(ByteStream& f, std::span<std::uint8_t> mass, int start, int leng);
// The low byte of b at the position.
void Writeb(ByteStream& f, int b);
// b as 4 bytes, most significant first, at absolute position p (low 32 bits); returns the position
// after them.
std::int64_t WriteInt4(ByteStream& f, int b, std::int64_t p);
// chis to the power stepen by repeated multiplication; 1 for stepen 0 or less.
int Pow(int chis, int stepen);

}  // namespace formats
