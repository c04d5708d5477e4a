// ByteReader: every access checked against the span before it happens.
#include "platform/base/byte_reader.h"

namespace platform {

// Reads integers, byte runs and strings from a span at a moving position, and appends integers to
// a byte vector in either byte order. Each read asks has() first and then advances; a failure sets
// a flag that nothing here clears, so a caller can make a series of reads and check failed() once
// at the end. A failed seek leaves the position where it was.
bool ByteReader::seek(std::size_t offset) {
  if (offset > m_data.size()) { m_failed = true; return false; }
  m_pos = offset;
  return true;
}

bool ByteReader::skip(std::size_t n) {
  // Going to the end on failure makes later reads of one byte or more fail too, instead of picking
  // up the leftover bytes as a value.
  if (!has(n)) { m_failed = true; m_pos = m_data.size(); return false; }
  m_pos += n;
  return true;
}

std::uint8_t ByteReader::u8() {
  if (!has(1)) { m_failed = true; return 0; }
  return m_data[m_pos++];
}

std::uint16_t ByteReader::u16le() {
  if (!has(2)) { m_failed = true; m_pos = m_data.size(); return 0; }
  const std::uint16_t v = std::uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
  m_pos += 2;
  return v;
}

std::uint32_t ByteReader::u32le() {
  if (!has(4)) { m_failed = true; m_pos = m_data.size(); return 0; }
  // The casts come before the shifts because a byte promotes to int, where a shift by 24 could
  // reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
  const std::uint32_t v = std::uint32_t(m_data[m_pos]) | (std::uint32_t(m_data[m_pos + 1]) << 8) |
                          (std::uint32_t(m_data[m_pos + 2]) << 16) | (std::uint32_t(m_data[m_pos + 3]) << 24);
  m_pos += 4;
  return v;
}

std::uint16_t ByteReader::u16be() {
  if (!has(2)) { m_failed = true; m_pos = m_data.size(); return 0; }
  const std::uint16_t v = std::uint16_t((m_data[m_pos] << 8) | m_data[m_pos + 1]);
  m_pos += 2;
  return v;
}

std::uint32_t ByteReader::u32be() {
  if (!has(4)) { m_failed = true; m_pos = m_data.size(); return 0; }
  const std::uint32_t v = (std::uint32_t(m_data[m_pos]) << 24) | (std::uint32_t(m_data[m_pos + 1]) << 16) |
                          (std::uint32_t(m_data[m_pos + 2]) << 8) | std::uint32_t(m_data[m_pos + 3]);
  m_pos += 4;
  return v;
}

std::span<const std::uint8_t> ByteReader::bytes(std::size_t n) {
  if (!has(n)) { m_failed = true; m_pos = m_data.size(); return {}; }
  // The span points into the caller's data without copying, so it is valid only as long as that
  // data.
  auto s = m_data.subspan(m_pos, n);
  m_pos += n;
  return s;
}

// Zero bytes stay in the string; an empty result means failure only if failed() is set.
std::string ByteReader::str(std::size_t n) {
  auto s = bytes(n);
  return std::string(s.begin(), s.end());
}

void put_u8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
void put_u16le(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void put_u32le(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put_u16be(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v >> 8));
  out.push_back(std::uint8_t(v));
}
void put_u32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace platform
