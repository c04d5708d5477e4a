// WBMP: header bytes, grey thresholds and chessboard, round trips through ImageMagick, refusals.
#include "codec_test_support.h"

#include "formats/codecs/wbmp.h"

namespace {

// The result is used as a return value, so a failed allocation is noted with EXPECT; gtest's
// ASSERT macros only compile in functions that return void.
formats::Image32 grey(int w, int h, int level) {
  formats::Image32 img;
  EXPECT_EQ(formats::allocate(img, w, h), formats::CodecError::None);
  std::fill(img.pixels.begin(), img.pixels.end(), formats::rgb(level, level, level));
  return img;
}

}  // namespace

// 130 is one above 128, so the width needs two size bytes, and it is no multiple of 8, so each row
// ends in a partly used byte.
TEST(Wbmp, HeaderAndRowLengthOf130By5) {
  const formats::Encoded e = formats::write_wbmp(grey(130, 5, 255));
  ASSERT_TRUE(e.ok());
  // Five header bytes, then five rows of 17 bytes: 130 bits fill 16 bytes and leave 2 bits for
  // another.
  ASSERT_EQ(e.bytes.size(), 5u + 17u * 5u);
  // Sizes are stored in groups of seven bits, the top bit saying that another follows: 0x81 0x02
  // is 1 x 128 + 2 = 130, while the height 5 fits in one byte.
  EXPECT_EQ(std::vector<std::uint8_t>(e.bytes.begin(), e.bytes.begin() + 5),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x81, 0x02, 0x05}));
  // Row padding bits are 0 even for a white picture: 130 = 16 x 8 + 2 bits in the 17th byte.
  EXPECT_EQ(e.bytes[5 + 16], 0xC0);
  EXPECT_EQ(e.bytes[5], 0xFF);
}

// The rows sit on both sides of each limit: up to 99 is black, from 156 white, and between them
// the pixel is white where x + y is even. That gives 1010 in row 0 and 0101 in row 1, in the high
// half of each byte, as the low four bits are padding.
TEST(Wbmp, GreyThresholdsAndChessboard) {
  // Pattern of the first two rows of a 4 by 2 picture: bytes of bits, most significant first.
  const struct {
    int level;
    std::uint8_t row0, row1;
  } rows[] = {
      {0, 0x00, 0x00},   {99, 0x00, 0x00},  {100, 0xA0, 0x50}, {128, 0xA0, 0x50},
      {155, 0xA0, 0x50}, {156, 0xF0, 0xF0}, {255, 0xF0, 0xF0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "grey " << r.level);
    const formats::Encoded e = formats::write_wbmp(grey(4, 2, r.level));
    ASSERT_TRUE(e.ok());
    // Both sizes are below 128, so the header takes four bytes and the two picture rows are bytes
    // 4 and 5.
    ASSERT_EQ(e.bytes.size(), 6u);
    EXPECT_EQ(e.bytes[4], r.row0);
    EXPECT_EQ(e.bytes[5], r.row1);
  }
  // The level is the mean of the three channels, truncated: (255 + 0 + 213) div 3 = 156.
  EXPECT_TRUE(formats::wbmp_white(formats::rgb(255, 0, 213), 1, 0));
  // 467 div 3 is 155, which falls in the chessboard zone. The point (1, 0) matters: it is a black
  // cell there, while (0, 0) would be white for both colours and show no difference.
  EXPECT_FALSE(formats::wbmp_white(formats::rgb(255, 0, 212), 1, 0));
}

TEST(Wbmp, ImageMagickReadsOursAndWeReadItsFiles) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  // The mean runs from 30 at (0, 0) to 194 at (127, 8), so black, chessboard and white all occur,
  // and 133 columns leave 5 bits in the last byte of a row.
  const formats::Image32 img = codec_test::make_image(
      133, 9, [](int x, int y) { return formats::rgb(x * 2, y * 30, 90); });
  const formats::Encoded e = formats::write_wbmp(img);
  ASSERT_TRUE(e.ok());
  codec_test::write_bytes(dir.file("a.wbmp"), e.bytes);
  const formats::Decoded<formats::Image32> ours = formats::read_wbmp(e.bytes);
  ASSERT_TRUE(ours.ok());
  // The expected colour comes from wbmp_white on the source pixel, so this loop checks the packing
  // and reading of bits; the limits themselves are pinned in the threshold test.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      ASSERT_EQ(ours.image.at(x, y), formats::wbmp_white(img.at(x, y), x, y) ? 0x00FFFFFFu : 0u) << x << "," << y;
  EXPECT_EQ(codec_test::magick_rgba(dir.file("a.wbmp")), codec_test::to_rgba(ours.image));

  // A picture that ImageMagick writes (with its own size encoding) reads back the same.
  codec_test::run("convert -size 200x3 pattern:checkerboard -threshold 50% '" + dir.file("b.wbmp") + "'");
  const formats::Decoded<formats::Image32> theirs = formats::read_wbmp(codec_test::read_bytes(dir.file("b.wbmp")));
  ASSERT_TRUE(theirs.ok());
  EXPECT_EQ(theirs.image.width, 200);
  EXPECT_EQ(codec_test::to_rgba(theirs.image), codec_test::magick_rgba(dir.file("b.wbmp")));
}

// Two groups of seven bits hold at most 127 x 128 + 127 = 16383, written as 0xFF 0x7F. 16384 would
// need a third group, in the width as well as in the height.
TEST(Wbmp, SizesTheTwoByteFieldCannotHoldAreRefused) {
  const formats::Encoded widest = formats::write_wbmp(grey(16383, 1, 255));
  ASSERT_TRUE(widest.ok());
  EXPECT_EQ(widest.bytes[2], 0xFF);
  EXPECT_EQ(widest.bytes[3], 0x7F);
  const formats::Decoded<formats::Image32> back = formats::read_wbmp(widest.bytes);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.image.width, 16383);
  EXPECT_EQ(formats::write_wbmp(grey(16384, 1, 0)).error, formats::CodecError::GiantSize);
  EXPECT_EQ(formats::write_wbmp(grey(1, 16384, 0)).error, formats::CodecError::GiantSize);
  EXPECT_TRUE(formats::write_wbmp(grey(16384, 1, 0)).bytes.empty());
}

TEST(Wbmp, RefusedFiles) {
  using B = std::vector<std::uint8_t>;
  // In the three-byte rows the second size byte still has its top bit set. A 9 by 2 picture needs
  // two bytes a row, four in all, and has two. The giant one has sizes that are allowed, 16383
  // each way, but one byte of its 2048 x 16383, so it counts as cut short, not as too big.
  const codec_test::BadFile rows[] = {
      {"type 1", {1, 0, 1, 1, 0x80}, formats::CodecError::BadSignature},
      {"three-byte width", {0, 0, 0x81, 0x80, 0x01, 1, 0}, formats::CodecError::GiantSize},
      {"three-byte height", {0, 0, 1, 0x81, 0x80, 0x01, 0}, formats::CodecError::GiantSize},
      {"zero width", {0, 0, 0, 1, 0}, formats::CodecError::BadSignature},
      {"zero height", {0, 0, 1, 0, 0}, formats::CodecError::BadSignature},
      {"empty", {}, formats::CodecError::Truncated},
      {"no size", {0, 0}, formats::CodecError::Truncated},
      {"cut size", {0, 0, 0x81}, formats::CodecError::Truncated},
      {"last row missing", {0, 0, 9, 2, 0xFF, 0x80}, formats::CodecError::Truncated},
      {"giant picture, few bytes", {0, 0, 0xFF, 0x7F, 0xFF, 0x7F, 0}, formats::CodecError::Truncated},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const formats::Decoded<formats::Image32> d = formats::read_wbmp(r.file);
    EXPECT_EQ(d.error, r.error);
    EXPECT_TRUE(d.image.pixels.empty());
  }
  // Trailing bytes after the last row are ignored; the fixed-header byte is not checked.
  const formats::Decoded<formats::Image32> ok = formats::read_wbmp(B{0, 7, 2, 1, 0x40, 0xAA});
  ASSERT_TRUE(ok.ok());
  // 0x40 is 01000000: the first pixel is black, the second white, and the other six bits are
  // padding.
  EXPECT_EQ(ok.image.pixels, (std::vector<std::uint32_t>{0, 0x00FFFFFF}));
}
