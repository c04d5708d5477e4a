// Tests of the GIF reader and writer, checked against giflib and ImageMagick.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "formats/codecs/gif_codec.h"
#include "support/giflib_oracle.h"
#include "support/temp_files.h"

namespace {

using formats::CodecError;
using formats::IndexImage;
using Palette = core::Palette768;

// The standard fixes the sequence mt19937 gives for a seed, so a picture is the same on any
// platform. The remainder keeps indexes in 0..colours-1, so colours must not be zero; with 1 the
// picture is all zeros.
IndexImage random_image(int w, int h, int colours, unsigned seed) {
  IndexImage img(w, h);
  std::mt19937 rng(seed);
  for (auto& p : img.pixels) p = std::uint8_t(rng() % unsigned(colours));
  return img;
}

// The red channel equals the index, so no two entries match and a table read one entry off shows
// up. The channels follow different rules, which also exposes swapped ones: entry 1 is 1, 203, 7.
// All values stay in 0..255, as the XOR touches only the low 8 bits.
Palette test_palette() {
  Palette pal{};
  for (int i = 0; i < 256; ++i) {
    pal[std::size_t(i * 3)] = i;
    pal[std::size_t(i * 3 + 1)] = (255 - i) ^ 0x35;
    pal[std::size_t(i * 3 + 2)] = (i * 7) & 255;
  }
  return pal;
}

// Turns the flat table of ints, three to an entry, into the byte triples giflib_oracle works with.
// It reads count * 3 ints, so count may be at most 256.
std::vector<std::array<std::uint8_t, 3>> colour_list(const Palette& pal, int count) {
  std::vector<std::array<std::uint8_t, 3>> out;
  for (int i = 0; i < count; ++i)
    out.push_back({std::uint8_t(pal[std::size_t(i * 3)]), std::uint8_t(pal[std::size_t(i * 3 + 1)]),
                   std::uint8_t(pal[std::size_t(i * 3 + 2)])});
  return out;
}

// Bundles what read_gif returns with the canvas and palette it fills through references. Tests
// that care about earlier contents set these two first and call read_gif themselves, since read()
// starts from an empty canvas and a zeroed palette.
struct Read {
  formats::GifReadResult result;
  IndexImage canvas;
  Palette palette{};
};

Read read(std::span<const std::uint8_t> bytes, const formats::GifReadOptions& opt = {}) {
  Read r;
  r.result = formats::read_gif(bytes, opt, r.canvas, r.palette);
  return r;
}

// A GIF put together byte by byte: header, optional global table, extra blocks, one image.
struct Fixture {
  // bytes() copies exactly six characters from here, so a replacement must be at least that long.
  const char* signature = "GIF89a";
  int screen_w = 4, screen_h = 3, background = 0;
  int global_bits = 2;  // 0: no global table
  std::vector<std::uint8_t> before_image;  // raw extension blocks
  int left = 0, top = 0, w = 4, h = 3;
  // 0 leaves the local table out; n gives a table of 1 << n entries.
  int local_bits = 0;
  bool interlace = false;
  // The count matches the default 4 x 3 image but is not tied to w and h. A test that changes the
  // size sets the pixels too, or leaves them short on purpose.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(12, 1);
  // Minimum code size given to the encoder. It must be wide enough for the highest pixel value: 2
  // covers 0..3.
  int code_size = 2;

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out(signature, signature + 6);
    // GIF stores 16-bit fields low byte first: 300 goes out as 44, 1.
    auto u16 = [&](int v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
    u16(screen_w);
    u16(screen_h);
    // The top bit announces a global table and the low three bits hold its bit count minus one.
    // The default 2 gives 0xF1 and a table of 4 entries, 12 bytes; 0 gives 0x70 and no table.
    out.push_back(std::uint8_t(global_bits ? (0x80 | 0x70 | (global_bits - 1)) : 0x70));
    out.push_back(std::uint8_t(background));
    out.push_back(0);
    for (int i = 0; global_bits && i < (3 << global_bits); ++i) out.push_back(std::uint8_t(i * 5));
    out.insert(out.end(), before_image.begin(), before_image.end());
    out.push_back(0x2C);
    u16(left);
    u16(top);
    u16(w);
    u16(h);
    out.push_back(std::uint8_t((local_bits ? 0x80 | (local_bits - 1) : 0) | (interlace ? 0x40 : 0)));
    // Counts down from 255 where the global table counts up from 0, so a test can tell which of
    // the two reached the palette.
    for (int i = 0; local_bits && i < (3 << local_bits); ++i) out.push_back(std::uint8_t(255 - i));
    // The encoder itself writes the code size byte, the data sub-blocks and their zero terminator,
    // so only the trailer is left to add.
    formats::gif_lzw_encode(pixels, code_size, out);
    out.push_back(0x3B);
    return out;
  }
};

// Builds a whole graphic control extension, always 8 bytes long. Bit 0 of packed turns
// transparency on, bits 2..4 hold the disposal, and delay counts hundredths of a second, low byte
// first.
std::vector<std::uint8_t> control_ext(int packed, int delay, int index) {
  return {0x21, 0xF9, 4, std::uint8_t(packed), std::uint8_t(delay), std::uint8_t(delay >> 8), std::uint8_t(index), 0};
}

using support::TempDir;

// Each file is decoded by giflib first and by our own reader second. With the second check alone,
// a mistake shared by writer and reader would cancel out unseen.
TEST(GifWriter, RoundTripsThroughGiflibAndBack) {
  struct Row {
    const char* name;
    int w, h, colours, bppx;
    bool transparent;
    int key, disposal, delay_ms;
  };
  // The 8-bit picture has far more codes than the 4096-entry table holds, forcing clears.
  const Row rows[] = {
      {"random 8-bit", 320, 240, 256, 8, false, 0, 2, 0},
      {"1-bit", 61, 17, 2, 1, false, 0, 1, 0},
      {"two colours in an 8-bit table", 40, 30, 2, 8, false, 0, 2, 0},
      {"transparent 16 colours", 33, 9, 16, 4, true, 5, 3, 70},
      {"one pixel", 1, 1, 1, 1, true, 0, 2, 10},
  };
  const Palette pal = test_palette();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const IndexImage img = random_image(r.w, r.h, r.colours, 7);
    formats::GifWriteOptions opt;
    opt.bppx = r.bppx;
    opt.transparent = r.transparent;
    opt.transparent_index = r.key;
    opt.disposal = r.disposal;
    opt.delay_ms = r.delay_ms;
    const auto written = formats::write_gif(img, pal, opt);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.bppx, r.bppx);

    const auto g = giflib_oracle::decode(written.bytes);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.screen_width, r.w);
    EXPECT_EQ(g.screen_height, r.h);
    EXPECT_EQ(g.raster, img.pixels);
    // The file stores 1 << bppx entries whatever the picture uses: two colours at bppx 8 still
    // give 256.
    EXPECT_EQ(g.colours, colour_list(pal, 1 << r.bppx));
    // The writer puts the transparent index in the background field, or 0 when there is no
    // transparency.
    EXPECT_EQ(g.background, r.transparent ? r.key : 0);
    ASSERT_TRUE(g.has_control);
    EXPECT_EQ(g.control.TransparentColor, r.transparent ? r.key : -1);
    EXPECT_EQ(g.control.DisposalMode, r.disposal);
    // GIF counts delays in hundredths of a second, so 70 ms is stored as 7. The delays in the rows
    // are multiples of 10, which lets the exact value come back below.
    EXPECT_EQ(g.control.DelayTime, r.delay_ms / 10);

    const Read back = read(written.bytes);
    ASSERT_EQ(back.result.error, CodecError::None);
    EXPECT_EQ(back.canvas.pixels, img.pixels);
    EXPECT_EQ(back.result.frame.transparent, r.transparent);
    EXPECT_EQ(back.result.frame.disposal, r.disposal);
    EXPECT_EQ(back.result.frame.delay_ms, r.delay_ms);
    // Only the stored entries can be compared: at bppx 4 that is 3 << 4 = 48 ints, or 16 colours.
    EXPECT_TRUE(std::equal(pal.begin(), pal.begin() + (3 << r.bppx), back.palette.begin()));
  }
}

// The opposite direction to the round trip: giflib writes and our reader decodes, once with the
// colours in the global table and once in a local one.
TEST(GifReader, ReadsWhatGiflibWrites) {
  const Palette pal = test_palette();
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local table" : "global table");
    giflib_oracle::Image im;
    // The image covers the whole screen, so the canvas must equal the encoded pixels with no
    // background around them.
    im.screen_width = im.width = 300;
    im.screen_height = im.height = 200;
    im.pixels = random_image(300, 200, 256, 11).pixels;
    im.colours = colour_list(pal, 256);
    im.local_table = local;
    const auto bytes = giflib_oracle::encode(im);
    ASSERT_FALSE(bytes.empty());
    const Read r = read(bytes);
    ASSERT_EQ(r.result.error, CodecError::None);
    EXPECT_EQ(r.canvas.pixels, im.pixels);
    EXPECT_EQ(r.palette, pal);
    // The low three bits of the image descriptor's flags plus one give this value: 7 + 1 for a
    // local table of 256 entries, 0 + 1 when there is none.
    EXPECT_EQ(r.result.frame.bppx, local ? 8 : 1);  // without a local table the image says 1
  }
}

TEST(GifWriter, LaysOutHeaderControlExtensionAndSubBlocks) {
  const Palette pal = test_palette();
  // Only indexes 0 and 1 in a 1-bit table: two entries, minimum code size 2, first code 3 bits wide.
  IndexImage img = random_image(50, 40, 2, 3);
  formats::GifWriteOptions opt;
  opt.bppx = 1;
  opt.disposal = 2;
  const auto w = formats::write_gif(img, pal, opt);
  ASSERT_TRUE(w.ok());
  const auto& b = w.bytes;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF89a");
  // 0x80 for the global table, 0x70 as in the fixture, and 0 in the low bits for a 1-bit table.
  EXPECT_EQ(b[10], 0xF0);
  // 13 bytes of header and screen descriptor, 6 of table and the 3 that open the control extension
  // put its packed byte at 22.
  EXPECT_EQ(w.control_pos, 13 + 3 * 2 + 3);
  // The disposal sits two bits up in the packed byte, hence 2 * 4.
  EXPECT_EQ(b[std::size_t(w.control_pos)], 2 * 4);
  EXPECT_EQ(w.control_byte, 8);
  // Steps over the packed byte, two delay bytes, the transparent index and the terminator, from 22
  // to 27.
  const std::size_t image_desc = std::size_t(w.control_pos) + 5;
  EXPECT_EQ(b[image_desc], 0x2C);
  EXPECT_EQ(b[image_desc + 9], 0);  // no local table, not interlaced
  // The descriptor takes 10 bytes, so this is the minimum code size. It is 2 although the table
  // has one bit, as GIF allows no smaller value.
  EXPECT_EQ(b[image_desc + 10], 2);
  // Offset 11 is the length of the first sub-block and 12 its first data byte. Codes fill bytes
  // from the low bit, so the first code, 1 << 2, is in the low three bits.
  EXPECT_EQ(b[image_desc + 12] & 7, 4);  // the clear code in 3 bits

  // A larger picture: every data sub-block but the last holds 254 bytes.
  const auto big = formats::write_gif(random_image(60, 40, 256, 5), pal, {});
  ASSERT_TRUE(big.ok());
  // Steps over the rest of the control extension (5), the image descriptor (10) and the code size
  // byte (1), landing on the first sub-block's length.
  std::size_t at = big.control_pos + 5 + 10 + 1;
  std::vector<int> lengths;
  // Each length byte leads to the next one, and the zero terminator ends the walk.
  while (big.bytes[at] != 0) {
    lengths.push_back(big.bytes[at]);
    at += big.bytes[at] + 1u;
  }
  // With a single sub-block the loop below would have nothing to check and would pass without
  // testing the rule.
  ASSERT_GT(lengths.size(), 2u);
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_EQ(lengths[i], 254);
  EXPECT_LE(lengths.back(), 254);
  // at rests on the terminator, so only that byte and the trailer may remain.
  EXPECT_EQ(at + 2, big.bytes.size());
  EXPECT_EQ(big.bytes.back(), 0x3B);
}

TEST(GifWriter, PlacesImageOnRequestedScreenAndWidensTooSmallTables) {
  const Palette pal = test_palette();
  const IndexImage img = random_image(7, 5, 10, 9);  // indexes up to 9 need 4 bits
  formats::GifWriteOptions opt;
  opt.bppx = 1;
  // The position and screen size below reach the file with this set, as the giflib checks show.
  opt.userelpos = true;
  opt.left = 3;
  opt.top = 2;
  opt.screen_width = 20;
  opt.screen_height = 12;
  const auto w = formats::write_gif(img, pal, opt);
  ASSERT_TRUE(w.ok());
  // The requested single bit gives way to the 4 that the indexes need, and the result reports the
  // value really used.
  EXPECT_EQ(w.bppx, 4);
  const auto g = giflib_oracle::decode(w.bytes);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.screen_width, 20);
  EXPECT_EQ(g.screen_height, 12);
  EXPECT_EQ(g.left, 3);
  EXPECT_EQ(g.top, 2);
  EXPECT_EQ(g.raster, img.pixels);

  // GIF keeps sizes in 16 bits, at most 65535, so a width of 70000 is refused. An empty image gets
  // a different error.
  EXPECT_EQ(formats::write_gif(IndexImage(70000, 1), pal, {}).error, CodecError::GiantSize);
  EXPECT_EQ(formats::write_gif(IndexImage(), pal, {}).error, CodecError::BadHeader);
}

// The table is widened to the bits of the highest index, wherever in the picture that lies.
TEST(GifWriter, WidensTheTableToTheHighestIndexWhereverItLies) {
  const Palette pal = test_palette();
  for (const int top : {1, 2, 9, 200}) {
    // Worked values: 1 needs 1 bit, 2 needs 2, 9 needs 4 and 200 needs 8.
    const int bits = std::max(1, int(std::bit_width(unsigned(top))));
    // The one high index visits each of the 13 positions while the others stay 0, so a search for
    // the maximum that skipped the start, the end or a leftover tail would be caught.
    for (int at = 0; at < 13; ++at) {
      SCOPED_TRACE(::testing::Message() << "index " << top << " at " << at);
      IndexImage img(13, 1);
      img.pixels[std::size_t(at)] = std::uint8_t(top);
      formats::GifWriteOptions opt;
      opt.bppx = 1;
      const auto w = formats::write_gif(img, pal, opt);
      ASSERT_TRUE(w.ok());
      EXPECT_EQ(w.bppx, bits);
      // With too narrow a table the high index could not be coded properly, so the pixels are
      // checked along with the reported width.
      EXPECT_EQ(giflib_oracle::decode(w.bytes).raster, img.pixels);
    }
  }
}

TEST(GifReader, InterlacedImageMagickFilesComeOutInRowOrder) {
  ASSERT_TRUE(support::tool_installed("convert"));
  TempDir dir;
  // The small heights leave some of the four interlace passes empty, while 9 puts rows in all of
  // them, two in the first.
  for (int h : {1, 2, 3, 4, 9}) {
    SCOPED_TRACE(testing::Message() << "height " << h);
    const auto pgm = dir.path() / ("rows" + std::to_string(h) + ".pgm");
    const auto gif = dir.path() / ("rows" + std::to_string(h) + ".gif");
    {
      // The enclosing block closes the file, and so flushes it, before convert opens it.
      std::ofstream out(pgm, std::ios::binary);
      out << "P5 3 " << h << " 255\n";
      // Each row has its own grey, 10, 35, 60 and so on up to 210 at height 9, which still fits a
      // byte. A row in the wrong place therefore has the wrong grey.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3; ++x) out.put(char(10 + 25 * y));
    }
    const std::string cmd = "convert '" + pgm.string() + "' -interlace GIF '" + gif.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto bytes = support::read_file(gif);
    const Read r = read(bytes);
    ASSERT_EQ(r.result.error, CodecError::None);
    EXPECT_TRUE(r.result.frame.interlace);
    ASSERT_EQ(r.canvas.height, h);
    const auto g = giflib_oracle::decode(bytes);
    ASSERT_TRUE(g.ok);
    for (int y = 0; y < h; ++y) {
      // Compares colours, not indexes, because ImageMagick chooses the order of the palette
      // entries. The red channel is enough for a grey picture.
      const int grey = r.palette[std::size_t(r.canvas.at(1, y) * 3)];
      EXPECT_EQ(grey, g.colours[g.raster[std::size_t(y * 3 + 1)]][0]) << "row " << y;
      // ImageMagick 6 puts the rows of 3- and 4-row interlaced files out of pass order (giflib
      // reads them as we do); the other heights must give the rows written.
      if (h != 3 && h != 4) {
        EXPECT_EQ(grey, 10 + 25 * y) << "row " << y;
      }
    }
  }
}

TEST(GifReader, InterlacedPassesLandOnTheirRows) {
  // Each stored row holds the number of the image row it belongs to.
  const std::vector<std::vector<std::uint8_t>> stored = {
      {0}, {0, 1}, {0, 2, 1}, {0, 2, 1, 3}, {0, 8, 4, 2, 6, 1, 3, 5, 7}};
  // The passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. For 9 rows that gives 0 8,
  // then 4, then 2 6, then 1 3 5 7, the order in which the list stores them.
  for (const auto& rows : stored) {
    SCOPED_TRACE(testing::Message() << "height " << rows.size());
    Fixture fx;
    fx.interlace = true;
    // At a width of one, each stored pixel is a whole row.
    fx.screen_w = fx.w = 1;
    fx.screen_h = fx.h = int(rows.size());
    fx.pixels = rows;
    // Row numbers go up to 8, which needs four bits. The global table still has only 4 entries,
    // which does not matter here as indexes are compared and not colours.
    fx.code_size = 4;
    const Read r = read(fx.bytes());
    ASSERT_EQ(r.result.error, CodecError::None);
    for (int y = 0; y < fx.h; ++y) EXPECT_EQ(r.canvas.at(0, y), y);
  }
}

TEST(GifReader, SmallImageOnLargerScreenShowsBackgroundAround) {
  // Screen 10 x 8 with background 5; a 3 x 2 image at (4, 5); index 7 is the transparent one.
  giflib_oracle::Image im;
  im.screen_width = 10;
  im.screen_height = 8;
  im.background = 5;
  im.left = 4;
  im.top = 5;
  im.width = 3;
  im.height = 2;
  im.pixels = {1, 7, 2, 3, 4, 7};
  im.colours = colour_list(test_palette(), 16);
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    // The fields are disposal, user input flag, delay and transparent index. The opaque round
    // comes first, while the image has no control block yet.
    if (transparent) im.control = GraphicsControlBlock{0, false, 0, 7};
    const Read r = read(giflib_oracle::encode(im));
    ASSERT_EQ(r.result.error, CodecError::None);
    ASSERT_EQ(r.canvas.width, 10);
    ASSERT_EQ(r.canvas.height, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        int want = 5;
        if (x >= 4 && x < 7 && y >= 5 && y < 7) {
          // Maps a screen position back into the 3 x 2 image: (5, 5) gives 0 * 3 + 5 - 4 = 1, the
          // pixel with index 7. When 7 is transparent, a new canvas shows its background 5 there.
          want = im.pixels[std::size_t((y - 5) * 3 + x - 4)];
          if (transparent && want == 7) want = 5;
        }
        EXPECT_EQ(r.canvas.at(x, y), want) << x << "," << y;
      }
  }
}

TEST(GifReader, ClipsImagePartlyOffScreen) {
  Fixture fx;
  fx.screen_w = 5;
  fx.screen_h = 4;
  fx.background = 3;
  fx.left = 3;
  fx.top = 2;
  fx.w = 4;
  fx.h = 3;
  // The image starts at (3, 2) on a 5 x 4 screen, so two of its four columns and the last of its
  // three rows fall outside. Clipped pixels must still be consumed: the second row starts at the
  // fifth value, 1, and not at the third.
  fx.pixels = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
  const Read r = read(fx.bytes());
  ASSERT_EQ(r.result.error, CodecError::None);
  const std::vector<std::uint8_t> want = {3, 3, 3, 3, 3,  //
                                          3, 3, 3, 3, 3,  //
                                          3, 3, 3, 0, 1,  //
                                          3, 3, 3, 1, 2};
  EXPECT_EQ(r.canvas.pixels, want);
}

TEST(GifReader, PlacesOnGivenCanvasHonouringPreviousTransparency) {
  Fixture fx;
  fx.before_image = control_ext(1, 0, 2);  // index 2 transparent
  fx.w = 4;
  fx.h = 1;
  fx.pixels = {2, 2, 1, 0};
  formats::GifReadOptions opt;
  // Draws on the canvas passed in instead of making one of the file's screen size, so it stays 5 x
  // 2 although the fixture's screen is 4 x 3.
  opt.repbm = false;
  opt.oldtrans = true;
  opt.oldtranscol = 9;
  Read r;
  r.canvas = IndexImage(5, 2, 6);
  r.canvas.pixels[1] = 9;  // the previous frame's transparent index shows through here
  r.result = formats::read_gif(fx.bytes(), opt, r.canvas, r.palette);
  ASSERT_EQ(r.result.error, CodecError::None);
  // Both leading pixels are transparent. The first falls on a plain 6 and leaves it, the second
  // falls on the old transparent index 9 and replaces it with the new one, 2. The opaque 1 and 0
  // are simply drawn, and the fifth column lies beyond the image.
  const std::vector<std::uint8_t> want = {6, 2, 1, 0, 6, 6, 6, 6, 6, 6};
  EXPECT_EQ(r.canvas.pixels, want);

  // A new canvas takes the transparent index instead of the background when asked.
  formats::GifReadOptions fill;
  fill.usetransrepbm = true;
  // Leaves the image undrawn, so the fill is visible over the whole 4 x 3 screen.
  fill.nodecode = true;
  const Read filled = read(fx.bytes(), fill);
  ASSERT_EQ(filled.result.error, CodecError::None);
  EXPECT_EQ(filled.canvas.pixels, std::vector<std::uint8_t>(12, 2));
}

TEST(GifReader, TruncatedDataLeavesTheRestAtBackground) {
  giflib_oracle::Image im;
  im.screen_width = im.width = 64;
  im.screen_height = im.height = 64;
  // The pixels stop at 254, so the first 255 on the canvas marks the place where decoding ended.
  im.background = 255;
  im.pixels = random_image(64, 64, 255, 21).pixels;  // never the background index
  im.colours = colour_list(test_palette(), 256);
  auto bytes = giflib_oracle::encode(im);
  bytes.resize(bytes.size() / 2);
  const Read r = read(bytes);
  // Missing pixel data is no error: the reader keeps what it decoded. Only cuts in the header,
  // tables or descriptor are reported.
  ASSERT_EQ(r.result.error, CodecError::None);
  const auto first_bg = std::find(r.canvas.pixels.begin(), r.canvas.pixels.end(), 255);
  const std::size_t produced = std::size_t(first_bg - r.canvas.pixels.begin());
  EXPECT_GT(produced, 1000u);
  EXPECT_LT(produced, im.pixels.size());
  // What was decoded must match the source from its first pixel, and what follows must be pure
  // background, with no stray pixels after the break.
  EXPECT_TRUE(std::equal(r.canvas.pixels.begin(), first_bg, im.pixels.begin()));
  EXPECT_TRUE(std::all_of(first_bg, r.canvas.pixels.end(), [](std::uint8_t v) { return v == 255; }));
}

TEST(GifReader, EveryCutOfAFileReadsSafelyAndErrorsKeepPaletteAndCanvas) {
  Fixture fx;
  fx.local_bits = 3;
  fx.before_image = control_ext(5, 3, 1);
  const auto whole = fx.bytes();
  // 13 bytes of header and screen descriptor plus 4 global entries of 3 bytes: 25.
  const std::size_t header_and_table = 13 + 12;
  // The control extension takes 8 bytes, so the image separator is at 33.
  const std::size_t image_desc = header_and_table + 8;
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    Read r;
    // Recognisable values in the canvas and palette show whether a failed read touched them.
    // read() cannot be used here as it would start with empty ones.
    r.canvas = IndexImage(2, 2, 42);
    r.palette.fill(77);
    r.result = formats::read_gif(std::span(whole).first(cut), {}, r.canvas, r.palette);
    // Cuts below 25 lack header or global table. Cuts 34..66 have the separator but not the whole
    // descriptor (10 bytes) and local table (24). Between them, at 25..33, no image has begun, and
    // from 67 on only pixel data is missing; both count as success.
    const bool short_of_tables = cut < header_and_table || (cut > image_desc && cut < image_desc + 10 + 24);
    EXPECT_EQ(r.result.error, short_of_tables ? CodecError::Truncated : CodecError::None);
    if (r.result.error != CodecError::None) {
      Palette untouched;
      untouched.fill(77);
      EXPECT_EQ(r.palette, untouched);
      EXPECT_EQ(r.canvas.pixels, std::vector<std::uint8_t>(4, 42));
    }
  }
}

TEST(GifReader, RefusesFilesWithoutSignatureUntouched) {
  for (const char* sig : {"GIF87a", "GIF89a", "GIF8xa", "GIF90a", "GIF89b", "\x89PNG\r\n"}) {
    SCOPED_TRACE(sig);
    Fixture fx;
    fx.signature = sig;
    fx.background = 3;
    Read r;
    r.canvas = IndexImage(1, 1, 8);
    r.palette.fill(1);
    r.result = formats::read_gif(fx.bytes(), {}, r.canvas, r.palette);
    // The fifth character is free, so GIF8xa passes, while GIF90a fails on its fourth character
    // and GIF89b on its last.
    const bool gif = std::string(sig).starts_with("GIF8") && sig[5] == 'a';
    EXPECT_EQ(r.result.error, gif ? CodecError::None : CodecError::BadSignature);
    // The background index, and bppx from the global table below, are reported even for a refused
    // file. Only the canvas and palette stay as they were.
    EXPECT_EQ(r.result.frame.lbgindex, 3);
    if (!gif) {
      EXPECT_EQ(r.result.frame.bppx, 2);
      EXPECT_EQ(r.canvas.pixels, std::vector<std::uint8_t>{8});
      EXPECT_EQ(r.palette[0], 1);
    }
  }
}

TEST(GifReader, ControlExtensionGivesFrameSettings) {
  struct Row {
    int packed, delay;
    int disposal;
    bool transparent;
  };
  // Disposal is packed >> 2 & 7. Values 1 to 3 are kept, while 0 and the undefined 4 and 7 come
  // back as 1: 0x10 is 4 and 0x1C is 7. The delay of 250 hundredths becomes 2500 ms.
  const Row rows[] = {{0x00, 7, 1, false}, {0x04, 0, 1, false}, {0x08 | 1, 250, 2, true},
                      {0x0C, 1, 3, false}, {0x10 | 1, 0, 1, true}, {0x1C, 0, 1, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "packed " << row.packed);
    Fixture fx;
    fx.before_image = control_ext(row.packed, row.delay, 3);
    const Read r = read(fx.bytes());
    ASSERT_EQ(r.result.error, CodecError::None);
    EXPECT_EQ(r.result.frame.disposal, row.disposal);
    EXPECT_EQ(r.result.frame.delay_ms, row.delay * 10);
    EXPECT_EQ(r.result.frame.transparent, row.transparent);
    // The index is reported even when the flag says it is not in use, so callers must look at
    // transparent first.
    EXPECT_EQ(r.result.frame.transparent_index, 3);
  }
  // Without a control extension a file has no transparency, no delay and the plain disposal.
  const Read plain = read(Fixture().bytes());
  EXPECT_FALSE(plain.result.frame.transparent);
  EXPECT_EQ(plain.result.frame.transparent_index, -1);
  EXPECT_EQ(plain.result.frame.delay_ms, 0);
  EXPECT_EQ(plain.result.frame.disposal, 1);
}

TEST(GifReader, SkipsOtherExtensionsAndTakesBppxFromTheImage) {
  Fixture plain;
  plain.pixels = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1};
  Fixture extended = plain;
  const std::vector<std::uint8_t> comment = {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0};
  // This block has two sub-blocks, of 11 and 3 bytes. Skipping only the first would leave the
  // reader in the middle of the extension.
  const std::vector<std::uint8_t> app = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                         3, 1, 0, 0, 0};
  extended.before_image = comment;
  extended.before_image.insert(extended.before_image.end(), app.begin(), app.end());
  const Read a = read(plain.bytes());
  const Read b = read(extended.bytes());
  ASSERT_EQ(b.result.error, CodecError::None);
  EXPECT_EQ(a.canvas.pixels, plain.pixels);
  EXPECT_EQ(b.canvas.pixels, plain.pixels);
  // Equal palettes show that the extensions did not shift the reading position or leak into the
  // colours.
  EXPECT_EQ(a.palette, b.palette);
  // A global table of 4 entries, no local table: bppx comes from the image descriptor.
  EXPECT_EQ(b.result.frame.bppx, 1);
}

TEST(GifReader, LocalTableReplacesGlobalAndTransparentEntryTakesGivenColour) {
  Fixture fx;
  fx.local_bits = 1;
  fx.before_image = control_ext(1, 0, 1);
  formats::GifReadOptions opt;
  // The lowest byte is red, so this is 0x11, 0x22, 0x33 in palette order.
  opt.transparent_colour = 0x00332211;
  const Read r = read(fx.bytes(), opt);
  ASSERT_EQ(r.result.error, CodecError::None);
  EXPECT_EQ(r.result.frame.bppx, 1);
  const std::vector<int> head(r.palette.begin(), r.palette.begin() + 9);
  // Entry 0 comes from the local table and entry 1 is the transparent one with the given colour.
  // Entry 2 is zero although the global table has a colour there, so nothing of the global table
  // remains.
  EXPECT_EQ(head, (std::vector<int>{255, 254, 253, 0x11, 0x22, 0x33, 0, 0, 0}));
}

TEST(GifReader, RefusesZeroOrOversizedScreensAndImages) {
  struct Row {
    int sw, sh, w, h;
    CodecError want;
  };
  // The limit of 1,000,000 pixels is inclusive: 1000 x 1000 passes and 1000 x 1001 does not. It
  // holds for the screen and the image separately, and a zero screen side is a header error
  // whatever the image.
  const Row rows[] = {{0, 3, 1, 1, CodecError::BadHeader}, {4, 0, 1, 1, CodecError::BadHeader},
                      {1000, 1001, 1, 1, CodecError::TooLarge}, {4, 3, 1000, 1001, CodecError::TooLarge},
                      {1000, 1000, 1, 1, CodecError::None}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.sw << "x" << row.sh << " " << row.w << "x" << row.h);
    Fixture fx;
    fx.screen_w = row.sw;
    fx.screen_h = row.sh;
    fx.w = row.w;
    fx.h = row.h;
    fx.pixels.assign(1, 0);  // short data: the rest stays background
    formats::GifReadOptions opt;
    opt.max_pixels = 1000 * 1000;
    Read r;
    r.palette.fill(4);
    r.result = formats::read_gif(fx.bytes(), opt, r.canvas, r.palette);
    EXPECT_EQ(r.result.error, row.want);
    if (row.want != CodecError::None) {
      EXPECT_EQ(r.palette[0], 4);
      EXPECT_TRUE(r.canvas.pixels.empty());
    }
  }
}

// A large screen is accepted when some image reaches far enough out on it, and the images after
// the first count too. A 1 x 1 image at the corner justifies a side of 2048 but not one of 4000.
TEST(GifReader, ScreenFarLargerThanEveryImageIsRefusedBeforeItsMemory) {
  struct Row {
    int screen, left, second_at;  // second_at < 0: no second image
    CodecError want;
  };
  const Row rows[] = {
      {16000, 0, -1, CodecError::TooLarge},  // the 35-byte file that asked for a 16000 x 16000 canvas
      {4000, 0, -1, CodecError::TooLarge},   {2048, 0, -1, CodecError::None},
      {4000, 3000, -1, CodecError::None},    // the one image lies far out on the screen
      {4000, 0, 3000, CodecError::None},     // a later image reaches far out
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.screen << " " << row.left << " " << row.second_at);
    Fixture fx;
    fx.screen_w = fx.screen_h = row.screen;
    fx.left = fx.top = row.left;
    fx.w = fx.h = 1;
    fx.pixels.assign(1, 2);
    std::vector<std::uint8_t> bytes = fx.bytes();
    if (row.second_at >= 0) {
      // The second image has to come before the trailer, which is put back at the end.
      bytes.pop_back();  // the trailer
      const auto at = std::uint8_t(row.second_at), at_hi = std::uint8_t(row.second_at >> 8);
      // A descriptor for one pixel at (second_at, second_at) with no local table. 3000 is split
      // into 0xB8 and 0x0B.
      bytes.insert(bytes.end(), {0x2C, at, at_hi, at, at_hi, 1, 0, 1, 0, 0});
      formats::gif_lzw_encode(std::vector<std::uint8_t>{3}, 2, bytes);
      bytes.push_back(0x3B);
    }
    const Read r = read(bytes);
    EXPECT_EQ(r.result.error, row.want);
    if (row.want == CodecError::None) {
      EXPECT_EQ(r.canvas.width, row.screen);
      // Reads the first image's pixel, so a later image far out must not keep the first from being
      // drawn.
      EXPECT_EQ(r.canvas.at(row.left, row.left), 2);
    } else {
      EXPECT_TRUE(r.canvas.pixels.empty());
    }
  }
}

// Packs codes of the given widths low bit first, as GIF does.
std::vector<std::uint8_t> pack_codes(const std::vector<std::pair<int, int>>& codes) {
  std::vector<std::uint8_t> out;
  std::uint32_t acc = 0;
  int bits = 0;
  // Codes 4, 1, 6 of 3 bits add up to 4 + 8 + 384 = 0x18C. The byte 0x8C goes out and one bit
  // waits. At most 7 bits wait at a time, so the 13-bit codes used here fit the accumulator
  // easily.
  for (auto [code, width] : codes) {
    acc |= std::uint32_t(code) << bits;
    bits += width;
    for (; bits >= 8; bits -= 8, acc >>= 8) out.push_back(std::uint8_t(acc));
  }
  // The last byte is padded with zero bits. In the row where the data ends, 6 bits leave 2 of
  // padding, too few to form another 3-bit code.
  if (bits) out.push_back(std::uint8_t(acc));
  return out;
}

TEST(GifLzw, DecoderStopsAtBadCodesAndKeepsTheRest) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, int>> codes;  // minimum code size 2: clear 4, end 5, first free 6
    std::vector<std::uint8_t> want;          // of 6 pixels, 9 where nothing was produced
  };
  // After a clear, 6 is the next free code. Following a 1, it means the previous string plus its
  // own first pixel, 1 1, and 7 then means 1 1 1. In the row with a clear in the middle, 6 gives 0
  // 0; had the old entry survived, it would give 3 3.
  const Row rows[] = {
      {"end code", {{4, 3}, {1, 3}, {2, 3}, {5, 3}, {3, 3}}, {1, 2, 9, 9, 9, 9}},
      {"code beyond the next free one", {{4, 3}, {1, 3}, {7, 3}, {0, 3}}, {1, 9, 9, 9, 9, 9}},
      {"string of the previous code plus its first", {{4, 3}, {1, 3}, {6, 3}, {7, 3}}, {1, 1, 1, 1, 1, 1}},
      {"first code after a clear not a pixel", {{4, 3}, {6, 3}, {6, 3}, {1, 3}}, {9, 9, 9, 9, 9, 9}},
      {"clear in the middle", {{4, 3}, {3, 3}, {3, 3}, {4, 3}, {0, 3}, {6, 3}, {5, 3}}, {3, 3, 0, 0, 0, 9}},
      {"data ends", {{4, 3}, {2, 3}}, {2, 9, 9, 9, 9, 9}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::uint8_t> out(6, 9);
    formats::gif_lzw_decode(2, pack_codes(r.codes), out);
    EXPECT_EQ(out, r.want);
  }
  std::vector<std::uint8_t> out(4, 9);
  // A minimum code size of 12 would start with 13-bit codes, beyond GIF's limit of 12, so nothing
  // is decoded.
  EXPECT_EQ(formats::gif_lzw_decode(12, pack_codes({{0, 13}}), out), 0u);
}

TEST(GifLzw, DecoderStopsWhenTheTableIsFullWithoutAClear) {
  // Pixel codes only: each one after the first adds a table entry; widths grow as GIF's do.
  std::vector<std::pair<int, int>> codes = {{4, 3}};
  int width = 3, next_free = 6;
  for (int k = 0; k < 4092; ++k) {
    // The last code is a 1 and the others 0, so the code after the full table differs from all
    // those before it.
    codes.push_back({k < 4091 ? 0 : 1, width});
    // The first code after a clear has no predecessor to join with, so it adds no entry.
    if (k == 0) continue;
    ++next_free;
    // The width grows when the next free code no longer fits: at 8 it goes from 3 to 4. It stays
    // at 12 once the table is full at 4096.
    if ((next_free & ((1 << width) - 1)) == 0 && next_free < 4096) ++width;
  }
  std::vector<std::uint8_t> out(5000, 9);
  // 4091 codes fill the table (6 .. 4095); the code after them is not decoded.
  EXPECT_EQ(formats::gif_lzw_decode(2, pack_codes(codes), out), 4091u);
  EXPECT_EQ(out[4090], 0);
  EXPECT_EQ(out[4091], 9);
}

// The encoder's bytes, held as the classic compressor gave them: pictures that fill the table
// and clear it many times at several code sizes, long runs, and the smallest inputs.
TEST(GifLzw, EncoderKeepsItsBytes) {
  struct Row {
    const char* name;
    int code_size;
    std::vector<std::uint8_t> pixels;
    std::size_t size;
    std::uint64_t hash;
  };
  // The rows share one generator and draw in the order they are listed, so a new row must go last
  // or the pictures after it, and their hashes, change.
  std::mt19937 rng(5);
  const auto make = [&rng](std::size_t n, const auto& at) {
    std::vector<std::uint8_t> px(n);
    // A number is drawn for each pixel even when the rule ignores it, so the draws used depend
    // only on the picture's size.
    for (std::size_t k = 0; k < n; ++k) px[k] = std::uint8_t(at(k, rng()));
    return px;
  };
  const Row rows[] = {
      {"random 8-bit", 8, make(320 * 240, [](std::size_t, unsigned r) { return r % 256; }), 105439, 0xf4d3a70ed7650ae6},
      {"noisy gradient", 8,
       make(400 * 300, [](std::size_t k, unsigned r) { return (k % 400 / 8 + k / 400 / 5 + r % 6) & 255; }), 79687,
       0xf8e20853ba357ffb},
      {"random 4-bit", 4, make(300 * 200, [](std::size_t, unsigned r) { return r % 16; }), 36640, 0x76e07948755a018b},
      {"random 1-bit", 2, make(200 * 200, [](std::size_t, unsigned r) { return r % 2; }), 5993, 0xae54aa5f59d8981e},
      {"long runs", 8, make(500 * 400, [](std::size_t k, unsigned) { return (k / 997) % 3; }), 1574, 0x7e2ea346f49aa8f2},
      {"one colour", 2, std::vector<std::uint8_t>(300000, 1), 854, 0x8374bb166f1f3af6},
      {"one pixel", 2, {3}, 5, 0x15a864406852e42a},
      {"nothing", 8, {}, 6, 0xb08eb2122ffb262f},
      // More than 4096 clears: the encoder's table goes through every generation of its slots.
      {"past 4096 clears", 8, make(4800 * 4000, [](std::size_t, unsigned r) { return r % 256; }), 26398764,
       0x2d030dea62b77bad},
      // Runs between noisy stretches (drawn last, so the rows above keep their draws): run
      // strings are made, the table clears many times, and the same runs come back after it.
      {"runs among noise", 8,
       make(640 * 480, [](std::size_t k, unsigned r) { return (k / 61) % 4 == 0 ? r % 256 : (k / 1500) % 9 * 13; }), 120691,
       0xbdf2f745ccc34b67},
      {"runs of 16 colours among noise", 4,
       make(500 * 400, [](std::size_t k, unsigned r) { return (k / 37) % 5 == 0 ? r % 16 : (k / 700) % 16; }), 34467,
       0x5daf3ccf22f1ae42},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::uint8_t> out;
    formats::gif_lzw_encode(r.pixels, r.code_size, out);
    // 64-bit FNV-1a: XOR the byte in, then multiply, with the unsigned overflow wrapping as
    // intended. The hash stands in for the expected output, which reaches 26 MB in one row.
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : out) h = (h ^ b) * 1099511628211ull;
    EXPECT_EQ(out.size(), r.size);
    EXPECT_EQ(h, r.hash) << std::hex << h;
    // And the decoder gives the pixels back from the codes out of their sub-blocks.
    std::vector<std::uint8_t> codes;
    // out[0] is the code size and out[1] the first length. Each step passes a length and its data
    // until the zero terminator.
    for (std::size_t at = 1; at < out.size() && out[at] != 0; at += out[at] + 1u)
      codes.insert(codes.end(), out.begin() + std::ptrdiff_t(at + 1), out.begin() + std::ptrdiff_t(at + 1 + out[at]));
    // One pixel of spare room lets a decoder that produces too many show it in the count.
    std::vector<std::uint8_t> back(r.pixels.size() + 1, 0);
    EXPECT_EQ(formats::gif_lzw_decode(out[0], codes, back), r.pixels.size());
    back.pop_back();
    EXPECT_EQ(back, r.pixels);
  }
}

// The encoder marks its slots with a 12-bit generation instead of emptying them at each clear;
// after 4,096 clears the generations wrap and a slot of the first stretch would read as current.
// Every row below is one stretch: a window of a de Bruijn sequence over 64 colours whose 3,839
// pairs (the one into the next row included) all differ, so each pixel is one code and the
// table fills and clears exactly at the end of each row. The first and the last row use colours
// 64..127 and the rows between 0..63, which leave most slots of the first row as they were.
TEST(GifWriter, AStretchAfterTheGenerationsWrapDecodesExactly) {
  // At 8 bits the codes 258..4095 are free, 3,838 entries, which is one fewer than the pixels in a
  // stretch.
  constexpr int kColours = 64, kStretch = 3839, kClears = 4096;
  std::vector<std::uint8_t> bruijn;   // its Lyndon words of length 1 and 2 in order
  for (int a = 0; a < kColours; ++a) {
    bruijn.push_back(std::uint8_t(a));
    // With three colours the loops would give 0 0 1 0 2 1 1 2 2, in which each of the nine pairs
    // occurs once if the end joins the start. With 64 colours the length is 64 + 2 * 2016 = 4096.
    for (int b = a + 1; b < kColours; ++b) bruijn.insert(bruijn.end(), {std::uint8_t(a), std::uint8_t(b)});
  }
  const std::vector<std::uint8_t> row(bruijn.begin() + 1, bruijn.begin() + 1 + kStretch);
  std::vector<bool> seen(kColours * kColours);
  for (int x = 0; x < kStretch; ++x) {
    // The modulo joins the last pixel to the first, which is the pair formed across two equal
    // rows. The check comes first because a repeated pair would make longer strings and move the
    // clears off the row ends.
    const int pair = row[std::size_t(x)] * kColours + row[std::size_t((x + 1) % kStretch)];
    ASSERT_FALSE(seen[std::size_t(pair)]) << x;
    seen[std::size_t(pair)] = true;
  }
  IndexImage img(kStretch, kClears);
  for (int y = 0; y < kClears; ++y) {
    // Adding 64 keeps the pairs within a row distinct, and a pair crossing between shifted and
    // unshifted rows matches none inside them.
    const int shift = y == 0 || y == kClears - 1 ? kColours : 0;
    for (int x = 0; x < kStretch; ++x) img.pixels[std::size_t(y) * kStretch + std::size_t(x)] = std::uint8_t(row[std::size_t(x)] + shift);
  }
  formats::GifWriteOptions opt;
  // The highest index is 127, for which 7 bits would do. Asking for 8 keeps the code size at 8, on
  // which the stretch length depends.
  opt.bppx = 8;
  const auto written = formats::write_gif(img, test_palette(), opt);
  ASSERT_TRUE(written.ok());
  const auto g = giflib_oracle::decode(written.bytes);
  ASSERT_TRUE(g.ok);
  ASSERT_EQ(g.raster.size(), img.pixels.size());
  // Gives the position of the first difference instead of printing some 15.7 million pixels. The
  // sizes must be compared before this, as mismatch reads the second range for the length of the
  // first.
  const auto differ = std::mismatch(g.raster.begin(), g.raster.end(), img.pixels.begin());
  EXPECT_TRUE(differ.first == g.raster.end()) << "first wrong pixel: " << (differ.first - g.raster.begin());
}

TEST(GifLzw, RowOrderOfInterlacedImages) {
  EXPECT_EQ(formats::gif_row_order(3, false), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(formats::gif_row_order(1, true), (std::vector<int>{0}));
  EXPECT_EQ(formats::gif_row_order(2, true), (std::vector<int>{0, 1}));
  // The second pass would start at row 4, which does not exist, so the third pass follows at once
  // with row 2 and the last brings row 1.
  EXPECT_EQ(formats::gif_row_order(3, true), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(formats::gif_row_order(4, true), (std::vector<int>{0, 2, 1, 3}));
  EXPECT_EQ(formats::gif_row_order(9, true), (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
}

TEST(GifPalette, OptimiserCountsCompactsAndChoosesTableBits) {
  // The result is the fewest bits that hold the count, at least 1: 16 colours fit in 4 and 17 need
  // 5. From 129 up only a full 8-bit table would do, and the result is 0.
  const std::pair<int, int> bits[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {16, 4},
                                      {17, 5}, {64, 6}, {128, 7}, {129, 0}, {200, 0}};
  for (auto [count, want] : bits) EXPECT_EQ(formats::gif_optimised_bppx(count), want) << count;

  IndexImage img(4, 1);
  img.pixels = {7, 200, 7, 3};
  Palette pal = test_palette();
  // Compacting rewrites both the pixels and the palette in place, so the old colours have to be
  // kept for the comparison.
  const Palette before = pal;
  EXPECT_EQ(formats::gif_count_used(img), 3);
  formats::gif_compact_palette(img, pal);
  // Used indexes are renumbered in ascending order, not in order of appearance: 3, 7 and 200
  // become 0, 1 and 2.
  EXPECT_EQ(img.pixels, (std::vector<std::uint8_t>{1, 2, 1, 0}));
  for (auto [to, from] : {std::pair{0, 3}, {1, 7}, {2, 200}})
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pal[std::size_t(to * 3 + k)], before[std::size_t(from * 3 + k)]);
  // Three entries are in use, so everything from int 9 on is cleared.
  EXPECT_TRUE(std::all_of(pal.begin() + 9, pal.end(), [](int v) { return v == 0; }));
}

}  // namespace
