// Bounds-checked reading of little- and big-endian values from a byte span, for file readers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Every read checks the remaining length first; a read past the end sets failed() and returns 0
// (or an empty result) instead of touching memory outside the span.
class ByteReader {
public:
  explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

  std::size_t size() const { return m_data.size(); }
  std::size_t pos() const { return m_pos; }
  std::size_t remaining() const { return m_pos <= m_data.size() ? m_data.size() - m_pos : 0; }
  bool failed() const { return m_failed; }
  bool has(std::size_t n) const { return n <= remaining(); }

  // Moves to an absolute offset; an offset past the end fails.
  bool seek(std::size_t offset);
  bool skip(std::size_t n);

  std::uint8_t u8();
  std::uint16_t u16le();
  std::uint32_t u32le();
  std::int16_t i16le() { return std::int16_t(u16le()); }
  std::int32_t i32le() { return std::int32_t(u32le()); }
  std::uint16_t u16be();
  std::uint32_t u32be();
  // n bytes, or an empty span (and failed()) when fewer remain.
  std::span<const std::uint8_t> bytes(std::size_t n);
  std::string str(std::size_t n);

private:
  std::span<const std::uint8_t> m_data;
  std::size_t m_pos = 0;
  bool m_failed = false;
};

// Little-endian appends for file writers.
void put_u8(std::vector<std::uint8_t>& out, std::uint8_t v);
void put_u16le(std::vector<std::uint8_t>& out, std::uint16_t v);
void put_u32le(std::vector<std::uint8_t>& out, std::uint32_t v);
void put_u16be(std::vector<std::uint8_t>& out, std::uint16_t v);
void put_u32be(std::vector<std::uint8_t>& out, std::uint32_t v);

}  // namespace platform
