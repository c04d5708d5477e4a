// 8-bit BMP: the exact layout, round trips, ImageMagick as reader, refused and truncated files.
#include "codec_test_support.h"

#include "formats/codecs/bmp8.h"
#include "support/bmp_fixture.h"

namespace {

using codec_test::u32_at;

formats::IndexImage sample(int w, int h) {
  formats::IndexImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[std::size_t(y * w + x)] = std::uint8_t(x * 31 + y * 17 + 1);
  return img;
}

// Red, lime and blue as the palette of the RLE8 pictures; indexes past it are black.
const std::vector<std::uint32_t> kRleColours = {0x0000FF, 0x00FF00, 0xFF0000};

core::Palette768 sample_palette() {
  core::Palette768 pal{};
  for (int i = 0; i < 768; ++i) pal[std::size_t(i)] = (i * 7 + 3) % 256;
  return pal;
}

}  // namespace

TEST(Bmp8, LayoutAndRoundTripForEveryRowPadding) {
  for (int w : {1, 2, 3, 4, 5, 8}) {
    SCOPED_TRACE(testing::Message() << "width " << w);
    const formats::IndexImage img = sample(w, 3);
    const core::Palette768 pal = sample_palette();
    const std::vector<std::uint8_t> file = formats::write_bmp8(img, pal);
    const std::uint32_t row = (std::uint32_t(w) + 3) / 4 * 4;
    ASSERT_EQ(file.size(), 1078u + row * 3);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32_at(file, 2), 1078u + row * 3);
    EXPECT_EQ(u32_at(file, 10), 1078u);
    EXPECT_EQ(u32_at(file, 14), 40u);
    EXPECT_EQ(u32_at(file, 18), std::uint32_t(w));
    EXPECT_EQ(u32_at(file, 22), 3u);
    EXPECT_EQ(file[26], 1);
    EXPECT_EQ(file[28], 8);
    EXPECT_EQ(u32_at(file, 34), row * 3);
    // Palette entry 1 as blue, green, red, 0; the bottom picture row stored first, zero padded.
    EXPECT_EQ(file[58], pal[5]);
    EXPECT_EQ(file[59], pal[4]);
    EXPECT_EQ(file[60], pal[3]);
    EXPECT_EQ(file[61], 0);
    EXPECT_EQ(file[1078], img.at(0, 2));
    for (std::uint32_t pad = std::uint32_t(w); pad < row; ++pad) EXPECT_EQ(file[1078 + pad], 0);

    const formats::Bmp8Read back = formats::read_bmp8(file);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.image.width, w);
    EXPECT_EQ(back.image.height, 3);
    EXPECT_EQ(back.image.pixels, img.pixels);
    EXPECT_EQ(back.palette, pal);
  }
}

TEST(Bmp8, ImageMagickReadsTheColoursOfTheIndexes) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  const formats::IndexImage img = sample(7, 5);
  const core::Palette768 pal = sample_palette();
  codec_test::write_bytes(dir.file("p.bmp"), formats::write_bmp8(img, pal));
  std::vector<std::uint8_t> expected;
  for (std::uint8_t i : img.pixels) {
    for (int c = 0; c < 3; ++c) expected.push_back(std::uint8_t(pal[3 * std::size_t(i) + std::size_t(c)]));
    expected.push_back(255);
  }
  EXPECT_EQ(codec_test::magick_rgba(dir.file("p.bmp")), expected);
}

TEST(Bmp8, PaletteIsAlwaysTheFull1024BytesAfterTheHeader) {
  // A file announcing 2 colours and rows at 62: the reader still takes 1024 palette bytes,
  // so the rows it reads start at 1078.
  std::vector<std::uint8_t> file = formats::write_bmp8(sample(4, 1), sample_palette());
  file[10] = 62;
  file[11] = 0;
  file[46] = 2;
  std::fill(file.begin() + 54, file.begin() + 62, 0x11);
  const formats::Bmp8Read r = formats::read_bmp8(file);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.image.pixels, sample(4, 1).pixels);
  EXPECT_EQ(r.palette[0], 0x11);
}

TEST(Bmp8, NegativeHeightReadsTopDown) {
  const formats::IndexImage img = sample(4, 2);
  std::vector<std::uint8_t> file = formats::write_bmp8(img, sample_palette());
  const std::uint32_t minus_two = std::uint32_t(-2);
  for (int i = 0; i < 4; ++i) file[22 + std::size_t(i)] = std::uint8_t(minus_two >> (8 * i));
  const formats::Bmp8Read r = formats::read_bmp8(file);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.image.at(0, 0), img.at(0, 1));
  EXPECT_EQ(r.image.at(0, 1), img.at(0, 0));
}

// RLE8 pictures (3 x 2) with a palette of three entries where the header puts it: their codes
// are decoded. A code that reaches past the end of the top row (the first row of the index
// plane) drops those pixels, so the bottom row below keeps its own.
TEST(Bmp8, Rle8CodesAreDecoded) {
  struct Row {
    const char* name;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint8_t> want;   // top row first
  };
  const Row rows[] = {
      {"runs, line end, literal", {2, 1, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1}, {2, 1, 2, 1, 1, 2}},
      {"jump right and up, the rest unreached", {0, 2, 1, 1, 1, 2, 0, 1}, {0, 2, 0, 0, 0, 0}},
      {"run past the row's end", {3, 1, 0, 0, 4, 2, 0, 1}, {2, 2, 2, 1, 1, 1}},
      {"literal past the row's end", {3, 1, 0, 0, 0, 5, 2, 2, 2, 2, 2, 0, 0, 1}, {2, 2, 2, 1, 1, 1}},
      {"jump to the row's end", {3, 1, 0, 0, 0, 2, 3, 0, 1, 2, 0, 1}, {0, 0, 0, 1, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const formats::Bmp8Read read = formats::read_bmp8(support::rle_bmp(8, 3, 2, kRleColours, r.codes));
    ASSERT_TRUE(read.ok()) << int(read.error);
    EXPECT_EQ(read.image.width, 3);
    EXPECT_EQ(read.image.height, 2);
    EXPECT_EQ(read.image.pixels, r.want);
    core::Palette768 pal{};
    pal[0] = pal[4] = pal[8] = 255;
    EXPECT_EQ(read.palette, pal);
  }
}

// The palette follows the info header whatever its size: ImageMagick writes RLE8 pictures with
// the 124-byte header, others with the 108-byte one. Colours unlike the header's bytes show a
// palette read from the wrong place.
TEST(Bmp8, Rle8PaletteFollowsHeadersOfEverySize) {
  const std::vector<std::uint32_t> colours = {0x123456, 0xA0B0C0, 0x0080FF, 0x40E020};
  for (const std::uint32_t header : {40u, 108u, 124u}) {
    SCOPED_TRACE(header);
    // Bottom row: 3 2 1; top row: 2, then two pixels no code reaches.
    const formats::Bmp8Read read =
        formats::read_bmp8(support::rle_bmp(8, 3, 2, colours, {0, 3, 3, 2, 1, 0, 0, 0, 1, 2, 0, 1}, header));
    ASSERT_TRUE(read.ok()) << int(read.error);
    EXPECT_EQ(read.image.pixels, (std::vector<std::uint8_t>{2, 0, 0, 3, 2, 1}));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(read.palette[3 * i], colours[i] & 0xFF);
      EXPECT_EQ(read.palette[3 * i + 1], (colours[i] >> 8) & 0xFF);
      EXPECT_EQ(read.palette[3 * i + 2], colours[i] >> 16);
    }
  }
}

TEST(Bmp8, RefusedFiles) {
  const std::vector<std::uint8_t> good = formats::write_bmp8(sample(5, 4), sample_palette());
  auto with = [&](std::size_t at, const std::vector<std::uint8_t>& bytes) { return codec_test::patched(good, at, bytes); };
  // An RLE8 picture of 3 x height whose header claims colours palette entries (three stored).
  auto rle = [](int height, const std::vector<std::uint8_t>& codes, std::uint32_t colours = 3) {
    std::vector<std::uint8_t> file = support::rle_bmp(8, 3, height, kRleColours, codes);
    for (int i = 0; i < 4; ++i) file[46 + std::size_t(i)] = std::uint8_t(colours >> (8 * i));
    return file;
  };
  const codec_test::BadFile rows[] = {
      {"not BM", with(0, {'B', 'A'}), formats::CodecError::BadSignature},
      {"empty", {}, formats::CodecError::BadSignature},
      {"24 bits", with(28, {24, 0}), formats::CodecError::WrongDepth},
      {"zero width", with(18, {0, 0, 0, 0}), formats::CodecError::BadHeader},
      {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF}), formats::CodecError::BadHeader},
      {"zero height", with(22, {0, 0, 0, 0}), formats::CodecError::BadHeader},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 54), formats::CodecError::Truncated},
      {"short header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), formats::CodecError::Truncated},
      {"palette cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 600), formats::CodecError::Truncated},
      {"last row cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1), formats::CodecError::Truncated},
      {"giant height", with(22, {0xFF, 0xFF, 0xFF, 0x7F}), formats::CodecError::Truncated},
      {"giant width", with(18, {0xFF, 0xFF, 0xFF, 0x7F}), formats::CodecError::Truncated},
      {"rle4 on 8 bits", with(30, {2}), formats::CodecError::Unsupported},
      {"bit fields on 8 bits", with(30, {3}), formats::CodecError::Unsupported},
      {"rle8 codes end early", rle(2, {3, 1, 0, 0}), formats::CodecError::Truncated},
      {"rle8 top-down", codec_test::patched(rle(2, {0, 1}), 22, {0xFE, 0xFF, 0xFF, 0xFF}), formats::CodecError::BadHeader},
      {"rle8 palette past the end", rle(2, {0, 1}, 200), formats::CodecError::Truncated},
      {"rle8 of 2^25 pixels from two bytes", codec_test::patched(rle(2, {0, 1}), 18, {0, 0x20, 0, 0, 0, 0x10, 0, 0}),
       formats::CodecError::TooLarge},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const formats::Bmp8Read read = formats::read_bmp8(r.file);
    EXPECT_EQ(read.error, r.error);
    EXPECT_TRUE(read.image.pixels.empty());
  }
  EXPECT_EQ(formats::read_bmp8(with(28, {24, 0})).bit_count, 24);
}
