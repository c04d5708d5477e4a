// The HTML page of a picture and the raw byte layouts.
#include "formats/raw_html.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const auto kSame = [](std::uint32_t c) { return c; };

TEST(HtmlPage, OneLinePerRunInTheFixedTemplate) {
  const std::vector<std::uint32_t> v = {core::rgb(255, 0, 0), core::rgb(255, 0, 0), core::rgb(0, 0, 255)};
  // Blocks are 2 wide and 3 high, so the two red pixels merge into one run of 2 x 2 = 4px and the
  // blue one starts at left 4px.
  EXPECT_EQ(formats::html_page(v, 3, 1, kSame, 2, 3, std::nullopt, nullptr),
            "<html>\r\n<body>\r\n"
            "<div style=\"position:absolute; left:0px; top:0px; width:4px; height:3px; background-color:#FF0000; "
            "clip:rect(0,4px,3px,0);\"></div>\r\n"
            "<div style=\"position:absolute; left:4px; top:0px; width:2px; height:3px; background-color:#0000FF; "
            "clip:rect(0,2px,3px,0);\"></div>\r\n"
            "</body>\r\n</html>\r\n");
}

TEST(HtmlPage, TransparentRunsAndIndexRuns) {
  // Row 0 is all transparent: only row 1 gives a line, at top 1 x ty.
  const std::vector<std::uint32_t> v = {7, 7, 5, 5};
  // Value 5 prints as #050000 because red is the low byte of a colour.
  const std::string page = formats::html_page(v, 2, 2, kSame, 1, 4, 7u, nullptr);
  EXPECT_EQ(page, "<html>\r\n<body>\r\n<div style=\"position:absolute; left:0px; top:4px; width:2px; height:4px; "
                  "background-color:#050000; clip:rect(0,2px,4px,0);\"></div>\r\n</body>\r\n</html>\r\n");
  // Two palette indexes of one colour side by side stay two runs.
  const std::vector<std::uint32_t> idx = {1, 2};
  const std::string two = formats::html_page(idx, 2, 1, [](std::uint32_t) { return core::rgb(9, 9, 9); }, 1, 1,
                                             std::nullopt, nullptr);
  EXPECT_NE(two.find("left:0px; top:0px; width:1px"), std::string::npos);
  EXPECT_NE(two.find("left:1px; top:0px; width:1px"), std::string::npos);
}

struct RawRow {
  int layout, w, h;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> expected;   // row by row; kBg where nothing was read
};
// No row below decodes to this colour, so a pixel raw_fill left alone can be told from one it
// wrote.
constexpr std::uint32_t kBg = 0x123456;
constexpr std::uint32_t W = core::rgb(255, 255, 255), K = 0;

TEST(RawImport, Layouts) {
  // Layout 0 takes bits from the top down, layout 1 from the bottom up. Layouts 2 and 3 take the
  // high nibble first: 0x5A as grey gives 5 x 17 = 85 and 10 x 17 = 170. Layout 6 is big-endian
  // 5-6-5, so 0x07E0 has green 63 x 4 = 252. Layout 8 skips a fourth byte, and its incomplete
  // second pixel stays unwritten. In the last row the bits run on from row to row without padding.
  const RawRow table[] = {
      {6, 3, 1, {0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F}, {core::rgb(248, 0, 0), core::rgb(0, 252, 0), core::rgb(0, 0, 248)}},
      {0, 10, 1, {0xFF, 0x80}, {W, W, W, W, W, W, W, W, W, K}},
      {1, 10, 1, {0x01, 0x01}, {W, K, K, K, K, K, K, K, W, K}},
      {2, 2, 1, {0x5A}, {core::rgb(85, 85, 85), core::rgb(170, 170, 170)}},
      {3, 3, 1, {0x9C}, {core::rgb(0, 0, 255), core::rgb(255, 0, 0), kBg}},
      {4, 2, 1, {7, 200}, {core::rgb(7, 7, 7), core::rgb(200, 200, 200)}},
      {5, 1, 1, {1, 2}, {core::rgb(1, 2, 0)}},
      {7, 2, 2, {1, 2, 3}, {core::rgb(1, 2, 3), kBg, kBg, kBg}},
      {8, 2, 1, {1, 2, 3, 4, 5, 6, 7}, {core::rgb(1, 2, 3), kBg}},
      {0, 3, 4, {0xA0}, {W, K, W, K, K, K, K, K, kBg, kBg, kBg, kBg}},
  };
  for (const RawRow& r : table) {
    SCOPED_TRACE(testing::Message() << "layout " << r.layout << " " << r.w << "x" << r.h);
    core::Image32 img;
    img.width = r.w;
    img.height = r.h;
    img.pixels.assign(std::size_t(r.w) * std::size_t(r.h), kBg);
    formats::raw_fill(r.bytes, r.layout, img, nullptr);
    EXPECT_EQ(img.pixels, r.expected);
  }
  // Part bytes round up: 10 bits and 3 nibbles both need 2 bytes. The third size, 100000 x 100000
  // x 4, does not fit in 32 bits.
  EXPECT_EQ(formats::raw_bytes_needed(0, 10, 1), 2u);
  EXPECT_EQ(formats::raw_bytes_needed(3, 3, 1), 2u);
  EXPECT_EQ(formats::raw_bytes_needed(8, 100000, 100000), 40000000000u);
  EXPECT_EQ(formats::vga_colour(7), core::rgb(192, 192, 192));
  // Past the sixteen entries 0 to 15 the answer is black.
  EXPECT_EQ(formats::vga_colour(16), 0u);
}

}  // namespace
