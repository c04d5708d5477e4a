// ICO: the writer's exact layout and masks, ImageMagick as reader, and our reader on BMP and
// PNG entries with transparent pixels as (255, 255, 254).
#include "codec_test_support.h"

#include "formats/codecs/ico.h"
#include "formats/codecs/png_codec.h"

namespace {

using codec_test::u32_at;

// The index is 10 + 9x + 3y, cut to eight bits. While the sum stays below 256, as at 19 by 7 (10 +
// 162 + 18 = 190), index 77 cannot arise by itself, because 77 - 10 = 67 is not a multiple of
// three. The tests that plant 77 as the transparent index rely on this, so new factors must keep
// it true.
formats::IndexImage index_picture(int w, int h) {
  formats::IndexImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[std::size_t(y * w + x)] = std::uint8_t(10 + x * 9 + y * 3);
  return img;
}

// Entry i fills elements 3i to 3i + 2, so i has to stay within 0 to 255; entry 200 starts at
// element 600.
void set_entry(core::Palette768& pal, int i, int grey) {
  for (int c = 0; c < 3; ++c) pal[std::size_t(3 * i + c)] = grey;
}

// Entry i is the grey (i, i, i).
core::Palette768 grey_palette() {
  core::Palette768 pal{};
  // Index 0 becomes the single black entry, so a transparent pixel written with this palette has
  // to end up as index 0.
  for (int i = 0; i < 256; ++i) set_entry(pal, i, i);
  return pal;
}

// Wraps one entry (a PNG or a DIB) in an icon directory.
std::vector<std::uint8_t> icon_file(const std::vector<std::uint8_t>& entry, int w, int h) {
  // These are the 6-byte header, with type 1 for an icon and a count of 1, and the first 8 bytes
  // of the directory entry: width, height, no colour count, a reserved zero, one plane and 32
  // bits. The sides are cut to one byte, so 256 would be stored as 0, which is how the format
  // spells 256.
  std::vector<std::uint8_t> f = {0, 0, 1, 0, 1, 0, std::uint8_t(w), std::uint8_t(h), 0, 0, 1, 0, 32, 0};
  // The entry ends with the data size and the data offset, low byte first. The offset is 22
  // because the data follows the 6-byte header and one 16-byte entry.
  for (std::uint32_t v : {std::uint32_t(entry.size()), 22u})
    for (int i = 0; i < 4; ++i) f.push_back(std::uint8_t(v >> (8 * i)));
  f.insert(f.end(), entry.begin(), entry.end());
  return f;
}

}  // namespace

// A single pixel brings out the padding: its pixel row and its mask row both grow to 4 bytes. The
// data is therefore 40 + 1024 + 4 + 4 = 1072 bytes with a palette and 40 + 4 + 4 = 48 without one.
TEST(IcoWrite, OnePixelLayoutsOfBothDepths) {
  const formats::IndexImage one8 = index_picture(1, 1);
  const formats::Image32 one24 = codec_test::make_image(1, 1, [](int, int) { return formats::rgb(1, 2, 3); });
  const struct {
    const char* name;
    formats::Encoded e;
    int bits;
    std::uint32_t data_size;
  } rows[] = {
      {"8 bits", formats::write_ico8(one8, grey_palette(), std::nullopt), 8, 1072},
      {"24 bits", formats::write_ico24(one24, std::nullopt), 24, 48},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(r.e.ok());
    const std::vector<std::uint8_t>& f = r.e.bytes;
    // This has to stop the test on a mismatch, since the checks below read at fixed offsets and
    // would run outside a shorter file.
    ASSERT_EQ(f.size(), 22u + r.data_size);
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin(), f.begin() + 14),
              (std::vector<std::uint8_t>{0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, std::uint8_t(r.bits), 0}));
    EXPECT_EQ(u32_at(f, 14), r.data_size);
    EXPECT_EQ(u32_at(f, 18), 22u);
    EXPECT_EQ(u32_at(f, 22), 40u);
    EXPECT_EQ(u32_at(f, 26), 1u);
    // The height in the bitmap header counts picture rows and mask rows together, so one row of
    // pixels is stored as 2.
    EXPECT_EQ(u32_at(f, 30), 2u);
    EXPECT_EQ(f[34], 1);
    EXPECT_EQ(f[36], r.bits);
    EXPECT_EQ(u32_at(f, 38), 0u);
    // The image size field leaves out the header and the palette: 4 bytes of pixels and 4 of mask,
    // the same at both depths.
    EXPECT_EQ(u32_at(f, 42), 8u);
    // The opaque pixel has mask bit 0 and the 31 padding bits are ones, which makes the first byte
    // 0x7F.
    EXPECT_EQ(std::vector<std::uint8_t>(f.end() - 4, f.end()), (std::vector<std::uint8_t>{0x7F, 0xFF, 0xFF, 0xFF}));
  }
  EXPECT_EQ(rows[0].e.bytes[22 + 40 + 1024], one8.at(0, 0));
  // With no palette the pixel sits right after the 40-byte header, at 22 + 40 = 62, as blue,
  // green, red and one zero byte of padding.
  EXPECT_EQ(std::vector<std::uint8_t>(rows[1].e.bytes.begin() + 62, rows[1].e.bytes.begin() + 66),
            (std::vector<std::uint8_t>{3, 2, 1, 0}));
}

// A side is stored in one byte of the directory, so 255 is the largest the writers accept and 256
// must be refused rather than wrap to 0.
TEST(IcoWrite, SizeLimitAndFieldsOfLargerPictures) {
  const formats::Image32 big = codec_test::make_image(255, 255, [](int x, int) { return std::uint32_t(x); });
  const formats::Encoded e = formats::write_ico24(big, std::nullopt);
  ASSERT_TRUE(e.ok());
  EXPECT_EQ(e.bytes[6], 255);
  EXPECT_EQ(e.bytes[7], 255);
  // X = 3 x 255 rounded up to 768, M = 32 bytes rounded up to 32.
  EXPECT_EQ(u32_at(e.bytes, 14), 40u + (768u + 32u) * 255u);
  EXPECT_EQ(e.bytes.size(), 22u + 40u + (768u + 32u) * 255u);
  const formats::Encoded e8 = formats::write_ico8(index_picture(13, 2), grey_palette(), std::nullopt);
  // Thirteen index bytes are padded to 16 and thirteen mask bits to 4 bytes, for two rows.
  EXPECT_EQ(u32_at(e8.bytes, 14), 40u + 1024u + (16u + 4u) * 2u);
  // Mask of a 13-pixel row: 13 zero bits, then ones to the end of the 4-byte row.
  EXPECT_EQ(std::vector<std::uint8_t>(e8.bytes.end() - 4, e8.bytes.end()), (std::vector<std::uint8_t>{0x00, 0x07, 0xFF, 0xFF}));

  // The limit holds for either side: the width is too large here, the height in the 8-bit case
  // below.
  EXPECT_EQ(formats::write_ico24(codec_test::make_image(256, 10, [](int, int) { return 0u; }), std::nullopt).error,
            formats::CodecError::GiantSize);
  EXPECT_EQ(formats::write_ico8(index_picture(10, 256), grey_palette(), std::nullopt).error, formats::CodecError::GiantSize);
}

TEST(IcoWrite, TransparentPixelsUseTheLastBlackIndexAndTheMask) {
  formats::IndexImage img(3, 2);
  // Everything is grey 0x55 except entries 3 and 200, so there are two blacks to choose from and
  // the higher one must win.
  core::Palette768 pal{};
  pal.fill(0x55);
  for (int i : {3, 200}) set_entry(pal, i, 0);
  // The top row is 7, 9, 7 and the bottom row 3, 7, 1. Index 3 is black but opaque, which shows
  // that the mask follows the transparent index and not the colour.
  img.pixels = {7, 9, 7, 3, 7, 1};
  const formats::Encoded e = formats::write_ico8(img, pal, std::uint8_t{7});
  ASSERT_TRUE(e.ok());
  const std::size_t rows_at = 22 + 40 + 1024;
  // Bottom row first: 3, 7->200, 1; then the top row 7->200, 9, 7->200.
  EXPECT_EQ(std::vector<std::uint8_t>(e.bytes.begin() + rows_at, e.bytes.begin() + rows_at + 8),
            (std::vector<std::uint8_t>{3, 200, 1, 0, 200, 9, 200, 0}));
  // The mask is also stored bottom row first. There the middle pixel is clear, so the bits are 010
  // and then ones, 0x5F; the top row gives 101 and then ones, 0xBF.
  EXPECT_EQ(std::vector<std::uint8_t>(e.bytes.begin() + rows_at + 8, e.bytes.end()),
            (std::vector<std::uint8_t>{0x5F, 0xFF, 0xFF, 0xFF, 0xBF, 0xFF, 0xFF, 0xFF}));

  // Elements 9 and 600 are the first components of entries 3 and 200. One component of 1 is enough
  // for an entry to stop counting as black.
  pal[9] = pal[600] = 1;   // no black left
  EXPECT_EQ(formats::write_ico8(img, pal, std::uint8_t{7}).error, formats::CodecError::NoBlack);
  // Without a transparent index nothing has to be stored as black, so the same palette is
  // accepted.
  EXPECT_TRUE(formats::write_ico8(img, pal, std::nullopt).ok());

  // Two pixels take 6 bytes, padded to 8, followed by the 4-byte mask row.
  const formats::Image32 rgb = codec_test::make_image(2, 1, [](int x, int) { return x ? 0u : formats::rgb(9, 8, 7); });
  const formats::Encoded e24 = formats::write_ico24(rgb, formats::rgb(9, 8, 7));
  ASSERT_TRUE(e24.ok());
  // The transparent pixel is stored black and flagged; the black pixel is not flagged.
  EXPECT_EQ(std::vector<std::uint8_t>(e24.bytes.begin() + 62, e24.bytes.end()),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0xFF, 0xFF, 0xFF}));
}

// An independent reader confirms the layout: clear pixels must come back as four zeros, the rest
// with their own colour and alpha 255.
TEST(IcoWrite, ImageMagickReadsBothDepthsWithTheirMask) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  formats::IndexImage img8 = index_picture(19, 7);
  img8.pixels[2 * 19 + 4] = img8.pixels[5 * 19 + 5] = 77;
  // The diagonal is the transparent colour. It cannot occur elsewhere, since the other pixels have
  // blue 99 and not 3.
  const formats::Image32 img24 =
      codec_test::make_image(19, 7, [](int x, int y) { return x == y ? formats::rgb(1, 2, 3) : formats::rgb(x * 13, y * 30, 99); });
  codec_test::write_bytes(dir.file("a.ico"), formats::write_ico8(img8, grey_palette(), std::uint8_t{77}).bytes);
  codec_test::write_bytes(dir.file("b.ico"), formats::write_ico24(img24, formats::rgb(1, 2, 3)).bytes);
  std::vector<std::uint8_t> expect8, expect24;
  // The expected bytes are collected from the top row down although the files hold the bottom row
  // first, so a missing flip would show.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 19; ++x) {
      const std::uint8_t i = img8.at(x, y);
      expect8.insert(expect8.end(), i == 77 ? std::initializer_list<std::uint8_t>{0, 0, 0, 0} : std::initializer_list<std::uint8_t>{i, i, i, 255});
      const std::uint32_t c = img24.at(x, y);
      const bool clear = c == formats::rgb(1, 2, 3);
      expect24.insert(expect24.end(), {clear ? std::uint8_t{0} : formats::red_of(c), clear ? std::uint8_t{0} : formats::green_of(c),
                                       clear ? std::uint8_t{0} : formats::blue_of(c), clear ? std::uint8_t{0} : std::uint8_t{255}});
    }
  EXPECT_EQ(codec_test::magick_rgba(dir.file("a.ico")), expect8);
  EXPECT_EQ(codec_test::magick_rgba(dir.file("b.ico")), expect24);
}

// A round trip through our own writer and reader. The reader returns no mask, so a clear pixel can
// be recognised only by the background colour put in its place.
TEST(IcoRead, OurIconsOpenWithTransparentPixelsAsTheBackground) {
  formats::IndexImage img8 = index_picture(5, 3);
  img8.pixels[1 * 5 + 1] = 77;
  const formats::Decoded<formats::Image32> back8 =
      formats::read_ico(formats::write_ico8(img8, grey_palette(), std::uint8_t{77}).bytes);
  ASSERT_TRUE(back8.ok());
  ASSERT_EQ(back8.image.width, 5);
  ASSERT_EQ(back8.image.height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t i = img8.at(x, y);
      EXPECT_EQ(back8.image.at(x, y), i == 77 ? formats::kIcoBackground : formats::rgb(i, i, i)) << x << "," << y;
    }
  // This pins the number itself: red is in the low byte, so 0x00FEFFFF is (255, 255, 254).
  EXPECT_EQ(formats::kIcoBackground, 0x00FEFFFFu);

  const formats::Image32 img24 = codec_test::make_image(17, 4, [](int x, int y) { return formats::rgb(x * 15, y, 3); });
  // The colour at (0, 0) is (0, 0, 3), and no other pixel has both x * 15 and y at zero, so
  // exactly one pixel may change.
  const formats::Decoded<formats::Image32> back24 = formats::read_ico(formats::write_ico24(img24, img24.at(0, 0)).bytes);
  ASSERT_TRUE(back24.ok());
  formats::Image32 expected = img24;
  expected.at(0, 0) = formats::kIcoBackground;
  EXPECT_EQ(back24.image.pixels, expected.pixels);
}

TEST(IcoRead, ImageMagickIconsAndPngEntries) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  // A 32-bit BMP entry with alpha, as ImageMagick writes a small icon with transparency.
  codec_test::run("convert -size 16x12 xc:none -fill 'rgb(200,10,30)' -draw 'rectangle 2,2 9,7' '" + dir.file("m.ico") + "'");
  const formats::Decoded<formats::Image32> m = formats::read_ico(codec_test::read_bytes(dir.file("m.ico")));
  ASSERT_TRUE(m.ok()) << int(m.error);
  ASSERT_EQ(m.image.width, 16);
  ASSERT_EQ(m.image.height, 12);
  // The corner lies outside the drawn rectangle and is fully clear, while (5, 5) is inside it and
  // keeps its colour.
  EXPECT_EQ(m.image.at(0, 0), formats::kIcoBackground);
  EXPECT_EQ(m.image.at(5, 5), formats::rgb(200, 10, 30));

  // An opaque icon of several depths keeps ImageMagick's own colours.
  codec_test::run("convert -size 24x8 gradient:blue-yellow -alpha off '" + dir.file("o.ico") + "'");
  const formats::Decoded<formats::Image32> o = formats::read_ico(codec_test::read_bytes(dir.file("o.ico")));
  ASSERT_TRUE(o.ok()) << int(o.error);
  std::vector<std::uint8_t> theirs = codec_test::magick_rgba(dir.file("o.ico"));
  EXPECT_EQ(codec_test::to_rgba(o.image), theirs);

  // ImageMagick stores a 256 by 256 icon as a PNG entry; a multi-size icon opens at its first size.
  codec_test::run("convert -size 256x256 xc:none +antialias -fill blue -draw 'circle 100,100 50,50' '" +
                  dir.file("p.ico") + "'");
  const std::vector<std::uint8_t> p_file = codec_test::read_bytes(dir.file("p.ico"));
  ASSERT_GT(p_file.size(), 26u);
  // The data of a single entry starts at 22, and a PNG signature has its letter P as the second
  // byte.
  EXPECT_EQ(p_file[23], 'P');
  const formats::Decoded<formats::Image32> big = formats::read_ico(p_file);
  ASSERT_TRUE(big.ok()) << int(big.error);
  ASSERT_EQ(big.image.width, 256);
  ASSERT_EQ(big.image.height, 256);
  // The circle has its centre here and passes through (50, 50), a radius of about 71. The point
  // (200, 30) is about 122 away and so is clear.
  EXPECT_EQ(big.image.at(100, 100), formats::rgb(0, 0, 255));
  EXPECT_EQ(big.image.at(200, 30), formats::kIcoBackground);
  codec_test::run("convert -size 40x30 xc:none +antialias -fill blue -draw 'rectangle 3,3 20,20' "
                  "-define icon:auto-resize=48,16 '" + dir.file("multi.ico") + "'");
  const formats::Decoded<formats::Image32> multi = formats::read_ico(codec_test::read_bytes(dir.file("multi.ico")));
  ASSERT_TRUE(multi.ok()) << int(multi.error);
  EXPECT_EQ(multi.image.width, 48);

  // A PNG entry: clear pixels become the background, half-clear ones blend over it.
  formats::Image32 png = codec_test::make_image(3, 1, [](int x, int) { return formats::rgb(x * 100, 0, 0); });
  png.alpha = {0, 255, 128};
  // The directory announces 32 bits and 3 by 1 pixels around a complete PNG file.
  const formats::Decoded<formats::Image32> p = formats::read_ico(icon_file(formats::write_png(png).bytes, 3, 1));
  ASSERT_TRUE(p.ok()) << int(p.error);
  // Alpha 128 weighs the pixel by 128 and the background by 127, and adding 127 before the
  // division rounds. Red is (25600 + 32385 + 127) / 255 = 227; green and blue come to 127 from 255
  // and 254.
  EXPECT_EQ(p.image.pixels, (std::vector<std::uint32_t>{formats::kIcoBackground, formats::rgb(100, 0, 0),
                                                        formats::rgb((200 * 128 + 255 * 127 + 127) / 255, 127, 127)}));
  // The blending has used up the alpha, so the result carries no alpha plane.
  EXPECT_TRUE(p.image.alpha.empty());
}

TEST(IcoRead, BrokenFilesFailWithoutAPicture) {
  // A 9 by 9 icon has 40 + 1024 + (12 + 4) * 9 = 1208 bytes of data, 1230 with the directory. The
  // offset 65535 and the huge size patched in below both reach past that.
  const std::vector<std::uint8_t> good = formats::write_ico8(index_picture(9, 9), grey_palette(), std::nullopt).bytes;
  auto with = [&](std::size_t at, const std::vector<std::uint8_t>& bytes) { return codec_test::patched(good, at, bytes); };
  const codec_test::BadFile rows[] = {
      {"cursor type", with(2, {2}), formats::CodecError::BadSignature},
      {"no images", with(4, {0}), formats::CodecError::BadHeader},
      {"entry past the end", with(18, {0xFF, 0xFF, 0, 0}), formats::CodecError::Truncated},
      {"size past the end", with(14, {0xFF, 0xFF, 0xFF, 0x7F}), formats::CodecError::Truncated},
      {"mask cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1), formats::CodecError::Truncated},
      {"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 10), formats::CodecError::Truncated},
      {"16 bits", with(36, {16}), formats::CodecError::Unsupported},
      {"compressed", with(38, {1}), formats::CodecError::Unsupported},
      {"giant width", with(26, {0xFF, 0xFF, 0xFF, 0x7F}), formats::CodecError::Truncated},
      {"zero height", with(30, {0, 0, 0, 0}), formats::CodecError::BadHeader},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::uint8_t> f = r.file;
    // The two cut rows are found by their names, so renaming one in the table also means changing
    // it here.
    if (std::string(r.what) == "mask cut" || std::string(r.what) == "header cut") {
      // Keep the directory's size honest so the cut shows in the entry itself.
      const std::uint32_t n = std::uint32_t(f.size() > 22 ? f.size() - 22 : 0);
      // The size field occupies bytes 14 to 17. The 10-byte file ends before it and is left as it
      // is, while the cut mask gets 1229 - 22 = 1207.
      if (f.size() >= 18)
        for (int i = 0; i < 4; ++i) f[14 + std::size_t(i)] = std::uint8_t(n >> (8 * i));
    }
    const formats::Decoded<formats::Image32> d = formats::read_ico(f);
    EXPECT_EQ(d.error, r.error);
    EXPECT_TRUE(d.image.pixels.empty());
  }
}
