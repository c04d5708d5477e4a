// Rows made the work bitmap's: every width around the four-pixel steps, both channel counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/base/pixel_rows.h"

TEST(PixelRows, RgbAndRgbaRowsBecomeBlueGreenRedZeroAtEveryWidth) {
  for (const int channels : {3, 4})
    for (std::size_t width = 0; width <= 19; ++width) {
      SCOPED_TRACE(testing::Message() << channels << " channels, width " << width);
      std::vector<std::uint8_t> in(width * std::size_t(channels));
      for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::uint8_t(7 * i + 1);
      std::vector<std::uint32_t> out(width + 1, 0xDEADBEEF);   // one more: nothing written past the row
      platform::rgb_row_to_bgr0(in.data(), out.data(), width, channels);
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = in.data() + x * std::size_t(channels);
        const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&out[x]);
        EXPECT_EQ(bytes[0], p[2]) << x;
        EXPECT_EQ(bytes[1], p[1]) << x;
        EXPECT_EQ(bytes[2], p[0]) << x;
        EXPECT_EQ(bytes[3], 0) << x;
      }
      EXPECT_EQ(out[width], 0xDEADBEEFu);
    }
}
