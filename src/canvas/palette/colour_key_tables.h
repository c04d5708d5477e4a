// src/canvas/palette/colour_key_tables.h: the tables that count, name and map the values of a picture for colour exclusion.
// Pure code: no Qt. Keys are values of a plane (colours 0x00BBGGRR, palette indexes, any 32 bits).
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/plane_memory.h"

namespace canvas::exclusion {

// Distinct 32-bit keys to small numbers, in one open-addressing table (linear probing, grown at
// half full): the census and the final mapping look up every pixel through it.
class KeyTable {
public:
  explicit KeyTable(std::size_t expected = 0) { rehash(std::bit_ceil(std::max<std::size_t>(64, 2 * expected))); }

  // The number of key, or -1.
  int find(std::int32_t key) const {
    for (std::size_t h = slot(key);; h = (h + 1) & m_mask) {
      if (m_value[h] == 0) return -1;
      if (m_key[h] == key) return int(m_value[h] - 1);
    }
  }
  // Adds key with number value (0 or more); the key must not be there yet.
  void add(std::int32_t key, int value) {
    if (2 * (m_count + 1) > m_key.size()) rehash(2 * m_key.size());
    place(key, std::uint32_t(value) + 1);
    ++m_count;
  }

private:
  std::size_t slot(std::int32_t key) const {
    return std::size_t((std::uint64_t(std::uint32_t(key)) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  void place(std::int32_t key, std::uint32_t value) {
    std::size_t h = slot(key);
    while (m_value[h] != 0) h = (h + 1) & m_mask;
    m_key[h] = key;
    m_value[h] = value;
  }
  void rehash(std::size_t size) {
    std::vector<std::int32_t> keys(size);
    std::vector<std::uint32_t> values(size, 0);
    keys.swap(m_key);
    values.swap(m_value);
    m_mask = size - 1;
    m_shift = 64 - std::countr_zero(size);
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (values[k] != 0) place(keys[k], values[k]);
  }

  std::vector<std::int32_t> m_key;
  std::vector<std::uint32_t> m_value;   // number + 1; 0: an empty slot
  std::size_t m_mask = 0, m_count = 0;
  int m_shift = 0;
};

// Keys of 24 bits (colours, palette indexes) to entries, in blocks of 4 x 4 x 4 of the colour cube
// made as keys land in them: neighbouring pixels have near colours, so their lookups share a few
// cache lines where a hash would scatter them over a table.
template <class Entry>
class CubeTable {
public:
  // For at most keys keys: room for every block they can land in, taken up (and faulted in)
  // only as blocks are made, so the pool never moves.
  explicit CubeTable(std::size_t keys) { m_pool.reserve(std::min<std::size_t>(keys, m_block.size()) * kPlaces); }

  static bool fits(std::int32_t key) { return (std::uint32_t(key) >> 24) == 0; }

  // The entry of key (fits), or nullptr.
  const Entry* find(std::int32_t key) const {
    const std::int32_t b = m_block[block_of(key)];
    if (b < 0) return nullptr;
    const Entry& e = m_pool[std::size_t(b) + place_of(key)];
    return e.set() ? &e : nullptr;
  }
  // The entry of a key known to be there.
  const Entry& at(std::int32_t key) const { return at(block_of(key), place_of(key)); }
  // The same by the key's block (its channels' upper six bits: red, green, blue from the lowest)
  // and its place in the block (the lower two: red, green, blue from the lowest).
  const Entry& at(std::size_t block, std::size_t place) const { return m_pool[std::size_t(m_block[block]) + place]; }
  // The slot of key (fits), made empty if it was not there.
  Entry& slot(std::int32_t key) {
    std::int32_t& b = m_block[block_of(key)];
    if (b < 0) {
      b = std::int32_t(m_pool.size());
      m_pool.resize(m_pool.size() + kPlaces);
    }
    return m_pool[std::size_t(b) + place_of(key)];
  }

private:
  static constexpr std::size_t kPlaces = 4 * 4 * 4;
  static std::size_t block_of(std::int32_t k) {
    return std::size_t(((k >> 2) & 63) | ((k >> 4) & (63 << 6)) | ((k >> 6) & (63 << 12)));
  }
  static std::size_t place_of(std::int32_t k) { return std::size_t((k & 3) | ((k >> 6) & (3 << 2)) | ((k >> 12) & (3 << 4))); }

  std::vector<std::int32_t> m_block = std::vector<std::int32_t>(64 * 64 * 64, -1);   // start in the pool, -1: none
  platform::LargeVector<Entry> m_pool;
};

}  // namespace canvas::exclusion

