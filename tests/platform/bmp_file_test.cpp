// BMP reader and writer: round trips, ImageMagick as the independent oracle, damaged headers.
#include "platform/bmp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/base/byte_reader.h"
#include "support/bmp_fixture.h"
#include "support/temp_files.h"

namespace fs = std::filesystem;
using platform::BmpError;
using Bytes = std::vector<std::uint8_t>;

namespace {

using support::TempDir;

Bytes read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

void write_all(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Pixels as 0x00BBGGRR colours, rows top to bottom.
std::vector<TColor> colours_of(const TBitmap& b) {
  std::vector<TColor> out;
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) out.push_back(b.pixel_color(x, y));
  return out;
}

void set_colours(TBitmap& b, int w, int h, const std::vector<TColor>& c) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Canvas->Pixels[x][y] = c[std::size_t(y * w + x)];
}

// A binary PPM of the colours: ImageMagick's input for the files it writes.
Bytes ppm_of(int w, int h, const std::vector<TColor>& c) {
  const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  Bytes out(head.begin(), head.end());
  for (const TColor v : c) {
    out.push_back(std::uint8_t(GetRValue(v)));
    out.push_back(std::uint8_t(GetGValue(v)));
    out.push_back(std::uint8_t(GetBValue(v)));
  }
  return out;
}

// The colours ImageMagick reads from a file.
std::vector<TColor> convert_read(const TempDir& dir, const std::string& file) {
  const std::string raw = dir.file("out.rgb");
  const std::string cmd = "convert '" + file + "' -depth 8 rgb:'" + raw + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  const Bytes b = read_all(raw);
  std::vector<TColor> out;
  for (std::size_t i = 0; i + 2 < b.size(); i += 3) out.push_back(RGB(b[i], b[i + 1], b[i + 2]));
  return out;
}

std::vector<TColor> many_colours(int n) {
  std::vector<TColor> c;
  for (int i = 0; i < n; ++i) c.push_back(RGB(i * 12 + 3, 250 - i * 11, (i * 37) % 256));
  return c;
}

// Colours with channels 0 or 255 only: exact in every depth, 16-bit fields included.
std::vector<TColor> primaries(int n) {
  const TColor set[] = {clRed, clLime, clBlue, clWhite, clBlack, clYellow, clAqua, clFuchsia};
  std::vector<TColor> c;
  for (int i = 0; i < n; ++i) c.push_back(set[(i * 5 + i / 8) % 8]);
  return c;
}

std::vector<TColor> black_and_white(int n) {
  std::vector<TColor> c;
  for (int i = 0; i < n; ++i) c.push_back((i % 3 == 0) ? clBlack : clWhite);
  return c;
}

std::uint32_t u32_at(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

}  // namespace

TEST(BmpFile, WriteThenReadGivesTheSamePixels) {
  for (const int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    TBitmap a;
    set_colours(a, 7, 3, many_colours(21));   // odd width: 24-bit rows need padding
    a.row32(1)[2] |= 0x5A000000u;
    const Bytes file = platform::write_bmp(a, bits);
    EXPECT_EQ(file.size(), 54u + (bits == 24 ? 24u : 28u) * 3u);
    TBitmap b;
    ASSERT_EQ(platform::read_bmp(file, b), BmpError::None);
    EXPECT_EQ(colours_of(b), colours_of(a));
    EXPECT_EQ(b.row32(1)[2] >> 24, bits == 32 ? 0x5Au : 0u);
    EXPECT_EQ(b.PixelFormat, pf32bit);
  }
}

// A picture of several bands is written a band at a time, each band whole rows of at most
// kBmpBandBytes, and the file is the same to the byte as one built here from the pixels.
TEST(BmpFile, LargePicturesAreWrittenInBandsWithTheSameBytes) {
  constexpr int w = 1001, h = 700;   // 24-bit rows of 3003 bytes and a byte of padding
  TBitmap a;
  a.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a.row32(y)[x] = std::uint32_t(x * 2654435761u ^ y * 40503u);
  TempDir dir;
  for (const TPixelFormat f : {pf24bit, pf32bit}) {
    const int bits = f == pf24bit ? 24 : 32;
    SCOPED_TRACE(bits);
    const std::size_t stride = bits == 24 ? 3004 : 4004;
    Bytes want(54 + stride * h, 0);
    const std::uint32_t fields[] = {0, std::uint32_t(want.size()), 0, 54, 40, w, h};
    want[0] = 'B', want[1] = 'M';
    for (int i = 1; i < 7; ++i) put32(want, std::size_t(2 + 4 * (i - 1)), fields[i]);
    want[26] = 1, want[28] = std::uint8_t(bits);
    put32(want, 34, std::uint32_t(stride * h));
    put32(want, 38, 3780), put32(want, 42, 3780);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int b = 0; b < bits / 8; ++b)
          want[54 + std::size_t(h - 1 - y) * stride + std::size_t(x) * std::size_t(bits / 8) + std::size_t(b)] =
              std::uint8_t(a.row32(y)[x] >> (8 * b));
    Bytes got;
    std::vector<std::size_t> pieces;
    EXPECT_TRUE(platform::write_bmp_bands(a, bits, [&](const std::uint8_t* p, std::size_t n) {
      got.insert(got.end(), p, p + n);
      pieces.push_back(n);
      return true;
    }));
    ASSERT_EQ(got, want);
    ASSERT_GT(pieces.size(), 3u);
    EXPECT_EQ(pieces.front(), 54u);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i] % stride, 0u);
      EXPECT_LE(pieces[i], platform::kBmpBandBytes);
    }
    // A sink that refuses stops the writing at once.
    int calls = 0;
    EXPECT_FALSE(platform::write_bmp_bands(a, bits, [&calls](const std::uint8_t*, std::size_t) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    a.PixelFormat = f;
    a.SaveToFile(AnsiString(dir.file("big.bmp")));
    EXPECT_EQ(read_all(dir.file("big.bmp")), want);
    EXPECT_EQ(platform::write_bmp(a, bits), want);
  }
}

TEST(BmpFile, ImageMagickReadsWhatWeWrite) {
  ASSERT_TRUE(support::tool_installed("convert"));
  TempDir dir;
  for (const TPixelFormat f : {pf24bit, pf32bit}) {
    SCOPED_TRACE(f);
    TBitmap a;
    set_colours(a, 5, 4, many_colours(20));
    a.PixelFormat = f;
    const std::string path = dir.file("ours.bmp");
    a.SaveToFile(path.c_str());
    EXPECT_EQ(read_all(path)[28], f == pf24bit ? 24 : 32);
    EXPECT_EQ(convert_read(dir, path), colours_of(a));
  }
}

TEST(BmpFile, ReadsEveryDepthImageMagickWrites) {
  ASSERT_TRUE(support::tool_installed("convert"));
  struct Row {
    const char* args;
    std::vector<TColor> (*colours)(int);
    int bits, compression;
  };
  const Row rows[] = {
      {"-type Bilevel BMP3:", black_and_white, 1, 0},
      {"-type Palette BMP3:", primaries, 4, 0},
      {"-type Palette -compress None BMP3:", many_colours, 8, 0},
      {"-type Palette -compress RLE BMP3:", many_colours, 8, 1},
      {"-type Palette -compress RLE BMP3:", primaries, 8, 1},
      {"-type TrueColor BMP3:", many_colours, 24, 0},
      {"-type TrueColor BMP:", many_colours, 24, 0},           // V5 header
      {"-type TrueColorAlpha BMP:", many_colours, 32, 3},      // bit fields with alpha
      {"-type TrueColor -define bmp:subtype=RGB565 BMP:", primaries, 16, 3},
      {"-type TrueColor BMP2:", many_colours, 24, 0},          // core header
      {"-type Palette BMP2:", primaries, 4, 0},                // core header, 3-byte palette
  };
  TempDir dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args);
    const std::vector<TColor> want = r.colours(20);
    write_all(dir.file("src.ppm"), ppm_of(5, 4, want));
    const std::string out = dir.file("im.bmp");
    const std::string cmd = "convert '" + dir.file("src.ppm") + "' " + r.args + "'" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Bytes file = read_all(out);
    const bool core = u32_at(file, 14) == 12;
    EXPECT_EQ(file[core ? 24 : 28], r.bits);
    if (!core) {
      EXPECT_EQ(u32_at(file, 30), std::uint32_t(r.compression));
    }
    TBitmap b;
    ASSERT_EQ(platform::read_bmp(file, b), BmpError::None);
    EXPECT_EQ(b.Width, 5);
    EXPECT_EQ(b.Height, 4);
    EXPECT_EQ(colours_of(b), want);
  }
}

TEST(BmpFile, TopDownRowsAndRle4) {
  TBitmap a;
  set_colours(a, 3, 2, {clRed, clLime, clBlue, clWhite, clBlack, clYellow});
  // Top-down: negative height with the rows stored in reading order.
  Bytes file = platform::write_bmp(a, 32);
  put32(file, 22, std::uint32_t(-2));
  std::vector<std::uint8_t> top(file.begin() + 54, file.begin() + 66);
  std::copy(file.begin() + 66, file.begin() + 78, file.begin() + 54);
  std::copy(top.begin(), top.end(), file.begin() + 66);
  TBitmap b;
  ASSERT_EQ(platform::read_bmp(file, b), BmpError::None);
  EXPECT_EQ(colours_of(b), colours_of(a));

  // RLE4, 4 x 3 with a 2-colour palette: a run, a literal, a jump and an early end.
  Bytes rle = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
               40, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 1, 0, 4, 0, 2, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
               0, 0, 255, 0, 255, 0, 0, 0,            // index 0 red, 1 blue
               4, 0x01, 0, 0,                         // bottom row: 0 1 0 1, end of line
               0, 3, 0x10, 0x10, 0, 0,                // middle row: literal 1 0 1, end of line
               0, 2, 3, 0, 0, 1};                     // jump 3 right on the top row, end
  // Pixels no code reaches take palette entry 0, as in the palette mode's reader.
  ASSERT_EQ(platform::read_bmp(rle, b), BmpError::None);
  EXPECT_EQ(colours_of(b), (std::vector<TColor>{clRed, clRed, clRed, clRed,
                                                 clBlue, clRed, clBlue, clRed,
                                                 clRed, clBlue, clRed, clBlue}));
}

// A run, a literal or a jump that reaches past the end of the bottom row (the first row in
// the bitmap's memory) drops those pixels: the row above, which no code reaches, takes palette
// entry 0 (red).
TEST(BmpFile, RleCodesStopAtTheirRowsEnd) {
  struct Row {
    const char* name;
    int bits;
    Bytes codes;
    std::vector<TColor> bottom;
  };
  const Row rows[] = {
      {"rle8 run", 8, {4, 1, 0, 1}, {clLime, clLime, clLime}},
      {"rle8 literal", 8, {0, 5, 1, 2, 1, 2, 1, 0, 0, 1}, {clLime, clBlue, clLime}},
      {"rle8 jump to the row's end", 8, {1, 2, 0, 2, 2, 0, 1, 1, 0, 1}, {clBlue, clRed, clRed}},
      {"rle4 run", 4, {4, 0x12, 0, 1}, {clLime, clBlue, clLime}},
      {"rle4 literal", 4, {0, 5, 0x21, 0x21, 0x20, 0, 0, 1}, {clBlue, clLime, clBlue}},
      {"rle4 jump to the row's end", 4, {1, 0x20, 0, 2, 2, 0, 1, 0x10, 0, 1}, {clBlue, clRed, clRed}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TBitmap b;
    ASSERT_EQ(platform::read_bmp(support::rle_bmp(r.bits, 3, 2, {clRed, clLime, clBlue}, r.codes), b), BmpError::None);
    std::vector<TColor> want = {clRed, clRed, clRed};
    want.insert(want.end(), r.bottom.begin(), r.bottom.end());
    EXPECT_EQ(colours_of(b), want);
  }
}

// The palette of an RLE8 picture follows its info header of any size (ImageMagick writes 124
// bytes), and the pixels no code reaches take entry 0's colour, whatever it is.
TEST(BmpFile, RlePaletteFollowsHeadersOfEverySizeAndUnreachedPixelsTakeEntry0) {
  const std::vector<TColor> c = {TColor(0x123456), TColor(0xA0B0C0), TColor(0x0080FF), TColor(0x40E020)};
  for (const std::uint32_t header : {40u, 108u, 124u}) {
    SCOPED_TRACE(header);
    const std::vector<std::uint32_t> colours(c.begin(), c.end());
    TBitmap b;
    // Bottom row: 3 2 1; top row: 2, then two pixels no code reaches.
    ASSERT_EQ(platform::read_bmp(support::rle_bmp(8, 3, 2, colours, {0, 3, 3, 2, 1, 0, 0, 0, 1, 2, 0, 1}, header), b),
              BmpError::None);
    EXPECT_EQ(colours_of(b), (std::vector<TColor>{c[2], c[0], c[0], c[3], c[2], c[1]}));
  }
}

TEST(BmpFile, DamagedFilesGiveErrorsAndLeaveTheBitmap) {
  TBitmap a;
  set_colours(a, 4, 4, many_colours(16));
  const Bytes good = platform::write_bmp(a, 24);
  struct Row {
    const char* name;
    Bytes (*damage)(Bytes);
    BmpError want;
  };
  const Row rows[] = {
      {"empty", [](Bytes) { return Bytes{}; }, BmpError::Truncated},
      {"not a bmp", [](Bytes b) { b[0] = 'P'; return b; }, BmpError::NotBmp},
      {"cut in the header", [](Bytes b) { b.resize(30); return b; }, BmpError::Truncated},
      {"cut in the pixels", [](Bytes b) { b.resize(b.size() - 1); return b; }, BmpError::Truncated},
      {"height claims more rows", [](Bytes b) { put32(b, 22, 5); return b; }, BmpError::Truncated},
      {"huge width", [](Bytes b) { put32(b, 18, 0x7FFFFFFF); return b; }, BmpError::TooLarge},
      {"zero width", [](Bytes b) { put32(b, 18, 0); return b; }, BmpError::BadSize},
      {"zero height", [](Bytes b) { put32(b, 22, 0); return b; }, BmpError::BadSize},
      {"data offset past the end", [](Bytes b) { put32(b, 10, 0xFFFFFF00u); return b; }, BmpError::Truncated},
      {"header size nonsense", [](Bytes b) { put32(b, 14, 0xFFFFFFF0u); return b; }, BmpError::BadHeader},
      {"bit count 7", [](Bytes b) { b[28] = 7; return b; }, BmpError::Unsupported},
      {"jpeg inside", [](Bytes b) { b[30] = 4; return b; }, BmpError::Unsupported},
      {"rle8 on 24 bits", [](Bytes b) { b[30] = 1; return b; }, BmpError::BadHeader},
      {"palette past the end", [](Bytes b) { b[28] = 8; put32(b, 46, 256); return b; }, BmpError::Truncated},
      {"rle runs out", [](Bytes b) { b[28] = 8; b[30] = 1; put32(b, 46, 1); put32(b, 10, 58); b.resize(62); return b; },
       BmpError::Truncated},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TBitmap b;
    set_colours(b, 1, 1, {clRed});
    EXPECT_EQ(platform::read_bmp(r.damage(good), b), r.want);
    EXPECT_EQ(colours_of(b), std::vector<TColor>{clRed});
  }
}

TEST(BmpFile, LoadAndSaveThroughFileNames) {
  TempDir dir;
  TBitmap a;
  set_colours(a, 2, 2, {clRed, clLime, clBlue, clWhite});
  const AnsiString name = AnsiString(dir.file("")) + "картинка.bmp"_a;   // a Cyrillic name in 1251
  a.SaveToFile(name);
  EXPECT_TRUE(fs::exists(fs::path(dir.file("картинка.bmp"))));
  TBitmap b;
  b.Transparent = true;
  b.LoadFromFile(name);
  EXPECT_EQ(colours_of(b), colours_of(a));
  EXPECT_TRUE(b.Transparent);
  EXPECT_THROW(b.LoadFromFile(AnsiString(dir.file("missing.bmp"))), EFOpenError);
  write_all(dir.file("bad.bmp"), {'B', 'M', 1});
  EXPECT_THROW(b.LoadFromFile(AnsiString(dir.file("bad.bmp"))), EInvalidGraphic);
  EXPECT_EQ(colours_of(b), colours_of(a));
  EXPECT_THROW(a.SaveToFile(AnsiString(dir.file("no/such/folder.bmp"))), EFCreateError);
}

// A file read in chunks (as LoadFromFile reads it) reads as the same bytes read whole: rows in
// the headers' first read and across bands, pixels far after the headers, compressed data and
// damaged files alike, whatever the size of the chunks.
TEST(BmpFile, ReadInChunksAsReadWhole) {
  TBitmap wide;   // rows of 3004 bytes at 24 bits: 1.8 MB, more than one band
  wide.SetSize(1001, 600);
  for (int y = 0; y < wide.Height; ++y)
    for (int x = 0; x < wide.Width; ++x) wide.row32(y)[x] = std::uint32_t(x * 7 + y * 131) & 0xFFFFFFu;
  TBitmap small;
  set_colours(small, 4, 4, many_colours(16));
  Bytes far = platform::write_bmp(small, 32);   // 20 000 bytes between the headers and the pixels
  far.insert(far.begin() + 54, 20000, 0);
  put32(far, 10, 54 + 20000);
  const Bytes rle8 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 255, 0, 255, 0, 0, 0,
                      2, 0, 0, 0, 2, 1, 0, 1};
  Bytes cut = platform::write_bmp(wide, 24);
  cut.resize(cut.size() - 5);
  const struct {
    const char* name;
    Bytes file;
  } rows[] = {
      {"24 bits", platform::write_bmp(wide, 24)},
      {"32 bits", platform::write_bmp(wide, 32)},
      {"small", platform::write_bmp(small, 24)},
      {"pixels far after the headers", far},
      {"rle8", rle8},
      {"cut in the pixels", cut},
      {"cut in the header", Bytes(cut.begin(), cut.begin() + 30)},
  };
  for (const auto& r : rows) {
    TBitmap whole;
    const BmpError want = platform::read_bmp(r.file, whole);
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4093}, std::size_t{1} << 22}) {
      SCOPED_TRACE(testing::Message() << r.name << ", chunks of " << chunk);
      std::size_t at = 0;
      const platform::BmpPull pull = [&](std::uint8_t* into, std::size_t most) {
        const std::size_t n = std::min({most, chunk, r.file.size() - at});
        std::copy_n(r.file.begin() + std::ptrdiff_t(at), n, into);
        at += n;
        return n;
      };
      TBitmap b;
      set_colours(b, 1, 1, {clRed});
      ASSERT_EQ(platform::read_bmp(pull, r.file.size(), b), want);
      if (want != BmpError::None) {
        EXPECT_EQ(colours_of(b), std::vector<TColor>{clRed});
        continue;
      }
      ASSERT_EQ(b.Width, whole.Width);
      ASSERT_EQ(b.Height, whole.Height);
      for (int y = 0; y < b.Height; ++y)
        ASSERT_TRUE(std::equal(b.row32(y), b.row32(y) + b.Width, whole.row32(y))) << "row " << y;
    }
  }
}
