// Rows made the work bitmap's: every width around the four-pixel steps, both channel counts, every
// depth of palette indexes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/base/pixel_rows.h"

TEST(PixelRows, RgbAndRgbaRowsBecomeBlueGreenRedZeroAtEveryWidth) {
  for (const int channels : {3, 4})
    for (std::size_t width = 0; width <= 19; ++width) {
      SCOPED_TRACE(testing::Message() << channels << " channels, width " << width);
      std::vector<std::uint8_t> in(width * std::size_t(channels));
      // At most 76 bytes are filled, and 7 is odd, so no value repeats and a swapped channel or
      // pixel shows. The first pixel 1, 8, 15 must come out as 15, 8, 1, 0.
      for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::uint8_t(7 * i + 1);
      std::vector<std::uint32_t> out(width + 1, 0xDEADBEEF);   // one more: nothing written past the row
      platform::rgb_row_to_bgr0(in.data(), out.data(), width, channels);
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = in.data() + x * std::size_t(channels);
        // Read byte by byte, so the order in memory is checked, not the integer's value.
        const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&out[x]);
        EXPECT_EQ(bytes[0], p[2]) << x;
        EXPECT_EQ(bytes[1], p[1]) << x;
        EXPECT_EQ(bytes[2], p[0]) << x;
        EXPECT_EQ(bytes[3], 0) << x;
      }
      EXPECT_EQ(out[width], 0xDEADBEEFu);
    }
}

TEST(PixelRows, IndexedRowsOfEveryDepthAreLookedUpAtEveryWidth) {
  std::uint32_t table[256];
  // The top byte equals i, so all entries differ: table[1] is 0x0101A4C2.
  for (std::uint32_t i = 0; i < 256; ++i) table[i] = i * 0x01010101u ^ 0x00A5C3u;
  for (const int depth : {1, 2, 4, 8})
    for (std::size_t width = 0; width <= 19; ++width) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << ", width " << width);
      std::vector<unsigned> index(width);
      // Bits rounded up to whole bytes, plus one so that width 0 still has a buffer. It starts
      // zeroed because the indexes are ORed in.
      std::vector<std::uint8_t> in((width * std::size_t(depth) + 7) / 8 + 1, 0);
      for (std::size_t x = 0; x < width; ++x) {
        // The step 5 is odd, so neighbours differ and small depths meet every index: depth 2 gives
        // 3, 0, 1, 2.
        index[x] = unsigned(x * 5 + 3) % (1u << depth);
        const std::size_t bit = x * std::size_t(depth);
        // The leftmost pixel takes the highest bits: at depth 2, pixel 1 starts at bit 2 and is
        // shifted by 4. Each depth divides 8, so no index straddles two bytes.
        in[bit / 8] |= std::uint8_t(index[x] << (8 - depth - int(bit % 8)));
      }
      std::vector<std::uint32_t> out(width + 1, 0xDEADBEEF);   // one more: nothing written past the row
      platform::indexed_row_to_pixels(in.data(), depth, table, out.data(), width);
      for (std::size_t x = 0; x < width; ++x) EXPECT_EQ(out[x], table[index[x]]) << x;
      EXPECT_EQ(out[width], 0xDEADBEEFu);
    }
}
