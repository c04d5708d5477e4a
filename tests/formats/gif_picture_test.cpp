// Tests of GIF files to and from index-plane bitmaps and the Unit1 GIF globals they keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "canvas/unit1_globals.h"
#include "formats/gif_globals.h"
#include "formats/gif_picture.h"
#include "platform/bitmap.h"
#include "support/giflib_oracle.h"

namespace {

using formats::CodecError;

// Gives the GIF globals back at the end of a test.
struct GifGlobalsGuard {
  // The default member initialisers copy the globals at the moment the guard is constructed, so
  // the guard has to exist before a test changes or loads anything.
  int bppx = Unit1::bppx, lbgindex = Unit1::lbgindex, delay = Unit1::curgifdelay, clr = Unit1::curgifclr;
  bool trans = Unit1::curgiftrans, interlace = Unit1::interlace;
  int transcol = Unit1::curgiftranscol, clrbyt = Unit1::lastgifclrbyt;
  std::int64_t clrpos = Unit1::lastgifclrpos;
  ~GifGlobalsGuard() {
    Unit1::bppx = bppx;
    Unit1::lbgindex = lbgindex;
    Unit1::curgifdelay = delay;
    Unit1::curgifclr = clr;
    Unit1::curgiftrans = trans;
    Unit1::interlace = interlace;
    Unit1::curgiftranscol = transcol;
    Unit1::lastgifclrbyt = clrbyt;
    Unit1::lastgifclrpos = clrpos;
  }
};

// Each test gets its own temporary folder, a 2 by 2 index plane whose rows both hold 40, 41, and a
// palette filled with 17. These start values differ from what the tests' files bring in, so a
// stray write to the plane or palette shows up in expect_untouched.
class GifFiles : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the name has to sit in a writable string
    // rather than a temporary path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "gifpicXXXXXX").string();
    m_dir = mkdtemp(tmpl.data());
    m_plane.SetSize(2, 2);
    // An index plane keeps the palette index in the low (red) byte of a 32-bit pixel, so column x
    // gets index 40 + x.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) m_plane.row32(y)[x] = platform::pixel_of(RGB(40 + x, 0, 0));
    m_palette.fill(17);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  AnsiString path(const char* name) const { return AnsiString::FromUtf8((m_dir / name).string()); }
  void put(const char* name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(m_dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
  }
  // Undoes the packing of SetUp: the low byte of each pixel's colour is its palette index.
  std::vector<std::uint8_t> index_row(int y) const {
    std::vector<std::uint8_t> out;
    for (int x = 0; x < m_plane.Width; ++x) out.push_back(std::uint8_t(platform::color_of(m_plane.row32(y)[x]) & 255));
    return out;
  }
  // The plane and palette as SetUp left them.
  void expect_untouched() const {
    // Width, the second row and both ends of the palette are compared. An opened file would change
    // the palette ends, since ramp() starts with 0 and ends with 251.
    EXPECT_EQ(m_plane.Width, 2);
    EXPECT_EQ(index_row(1), (std::vector<std::uint8_t>{40, 41}));
    EXPECT_EQ(m_palette[0], 17);
    EXPECT_EQ(m_palette[767], 17);
  }

  // Declared first, so it is constructed before SetUp runs and destroyed after the other members,
  // when TearDown has already finished.
  GifGlobalsGuard m_guard;
  std::filesystem::path m_dir;
  TBitmap m_plane;
  core::Palette768 m_palette{};
};

// Fills row by row with 0, 7, 1, 8, 2, 9, 3, ... and repeats after 13 pixels. Neighbours differ
// and the values stay below 13, so a shifted or transposed row is noticed. The expected rows in
// the tests are read off this sequence.
formats::IndexImage sample(int w, int h) {
  formats::IndexImage img(w, h);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = std::uint8_t(i * 7 % 13);
  return img;
}

// Byte i is i * 5 modulo 256. The first bytes of the 256 entries are all different, so a colour
// looked up under the wrong index cannot match by chance. Entry 7, for example, is bytes 21 to 23:
// 105, 110, 115.
core::Palette768 ramp() {
  core::Palette768 pal{};
  for (int i = 0; i < 768; ++i) pal[std::size_t(i)] = (i * 5) & 255;
  return pal;
}

TEST_F(GifFiles, OpenReplacesPlaneAndPaletteAndResetsFrameSettingsForEveryFile) {
  formats::GifWriteOptions w;
  w.transparent = true;
  w.transparent_index = 3;
  w.disposal = 3;
  // GIF stores delays in hundredths of a second, so 50 ms is written as 5 and survives the round
  // trip exactly; a value that is not a multiple of 10 could not.
  w.delay_ms = 50;
  w.userelpos = true;
  w.left = 1;
  w.top = 1;
  w.screen_width = 6;
  w.screen_height = 4;
  // A 5 by 3 image at (1, 1) on a 6 by 4 screen leaves a border of one pixel above and to the
  // left, which lets the checks tell screen size from image size.
  put("keyed.gif", formats::write_gif(sample(5, 3), ramp(), w).bytes);

  const auto r = formats::open_gif_file(path("keyed.gif"), {}, m_plane, m_palette);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(m_plane.Width, 6);
  EXPECT_EQ(m_plane.Height, 4);
  EXPECT_EQ(index_row(0), std::vector<std::uint8_t>(6, 3));            // the background index
  EXPECT_EQ(index_row(1), (std::vector<std::uint8_t>{3, 0, 7, 1, 8, 2}));  // the image's first row at (1, 1)
  EXPECT_EQ(m_palette, ramp());
  EXPECT_EQ(Unit1::curgiftrans, true);
  EXPECT_EQ(Unit1::curgiftranscol, 3);
  // The disposal method of the control extension ends up in curgifclr.
  EXPECT_EQ(Unit1::curgifclr, 3);
  EXPECT_EQ(Unit1::curgifdelay, 50);
  EXPECT_EQ(Unit1::lbgindex, 3);
  EXPECT_EQ(Unit1::bppx, 1);  // no local table: the image descriptor says 1

  // A file without a control extension takes none of the previous file's settings.
  giflib_oracle::Image plain;
  plain.screen_width = plain.width = 2;
  plain.screen_height = plain.height = 1;
  plain.pixels = {3, 1};
  plain.colours = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {9, 9, 9}};
  put("plain.gif", giflib_oracle::encode(plain));
  ASSERT_TRUE(formats::open_gif_file(path("plain.gif"), {}, m_plane, m_palette).ok());
  EXPECT_EQ(index_row(0), (std::vector<std::uint8_t>{3, 1}));
  EXPECT_FALSE(Unit1::curgiftrans);
  // -1 stands for no transparent index, since 0 is a valid one.
  EXPECT_EQ(Unit1::curgiftranscol, -1);
  EXPECT_EQ(Unit1::curgifdelay, 0);
  // Without a control extension the disposal becomes 1, not the 3 left by keyed.gif.
  EXPECT_EQ(Unit1::curgifclr, 1);
}

TEST_F(GifFiles, OpenOntoTheCurrentPlaneKeepsItsSize) {
  formats::GifReadOptions opt;
  // With repbm off the image is drawn onto the plane passed in. The 1 by 1 file therefore changes
  // only pixel (0, 0) from 40 to 9, and the other three keep their indexes.
  opt.repbm = false;
  put("one.gif", formats::write_gif(formats::IndexImage(1, 1, 9), ramp(), {}).bytes);
  ASSERT_TRUE(formats::open_gif_file(path("one.gif"), opt, m_plane, m_palette).ok());
  EXPECT_EQ(m_plane.Width, 2);
  EXPECT_EQ(index_row(0), (std::vector<std::uint8_t>{9, 41}));
  EXPECT_EQ(index_row(1), (std::vector<std::uint8_t>{40, 41}));
}

TEST_F(GifFiles, FailedOpensLeavePlanePaletteAndFrameSettings) {
  // Values that a successful open of these files would not leave behind, so that each one still
  // standing proves the failure path did not write it.
  Unit1::curgiftrans = true;
  Unit1::curgifdelay = 70;
  Unit1::bppx = 3;
  Unit1::lbgindex = -1;
  const auto whole = formats::write_gif(sample(4, 4), ramp(), {}).bytes;
  // The header and screen descriptor take 13 bytes and the 256-entry table another 768, so 100
  // bytes end well before the table does.
  put("cut.gif", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 100));  // inside the table
  std::vector<std::uint8_t> other = whole;
  other[3] = '9';  // "GIF99a"
  put("other.gif", other);

  const auto cut = formats::open_gif_file(path("cut.gif"), {}, m_plane, m_palette);
  EXPECT_EQ(cut.read.error, CodecError::Truncated);
  const auto missing = formats::open_gif_file(path("missing.gif"), {}, m_plane, m_palette);
  // A file that cannot be read is reported through its own flag, apart from the codec errors in
  // read.error.
  EXPECT_TRUE(missing.unreadable);
  expect_untouched();
  EXPECT_TRUE(Unit1::curgiftrans);
  EXPECT_EQ(Unit1::curgifdelay, 70);
  EXPECT_EQ(Unit1::bppx, 3);
  EXPECT_EQ(Unit1::lbgindex, -1);

  // Without the signature only the table bits and the background index are taken.
  const auto sig = formats::open_gif_file(path("other.gif"), {}, m_plane, m_palette);
  EXPECT_EQ(sig.read.error, CodecError::BadSignature);
  expect_untouched();
  // The 3 and -1 set above give way to the header's 8 table bits and background index 0, while the
  // transparency flag keeps its old value.
  EXPECT_EQ(Unit1::bppx, 8);
  EXPECT_EQ(Unit1::lbgindex, 0);
  EXPECT_TRUE(Unit1::curgiftrans);
}

TEST_F(GifFiles, SaveWritesThePlaneAndRecordsTheControlByte) {
  formats::GifWriteOptions w;
  // Two bits allow only indexes 0 to 3, so the writer has to go beyond the requested depth for a
  // plane holding 40 and 41.
  w.bppx = 2;
  w.disposal = 2;
  w.transparent = true;
  w.transparent_index = 1;
  ASSERT_EQ(formats::save_gif_file(path("saved.gif"), m_plane, ramp(), w), CodecError::None);
  // The offset counts from 0: 13 bytes of header and screen descriptor, 192 of colour table, then
  // the three bytes that open the control extension, which gives 208.
  EXPECT_EQ(Unit1::lastgifclrpos, 13 + 3 * 64 + 3);  // indexes 40, 41 need a 64-entry table
  // The control byte holds the disposal from bit 2 up and the transparency flag in bit 0, so
  // disposal 2 with transparency is 9.
  EXPECT_EQ(Unit1::lastgifclrbyt, 2 * 4 + 1);
  std::ifstream in(m_dir / "saved.gif", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto g = giflib_oracle::decode(bytes);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.raster, (std::vector<std::uint8_t>{40, 41, 40, 41}));
  EXPECT_EQ(bytes[std::size_t(Unit1::lastgifclrpos)], Unit1::lastgifclrbyt);

  const std::int64_t before = Unit1::lastgifclrpos;
  // The folder does not exist, so nothing is written, and the recorded offset must go on
  // describing the last file that was saved.
  EXPECT_EQ(formats::save_gif_file(path("no/such/folder.gif"), m_plane, ramp(), w), CodecError::WriteFailed);
  EXPECT_EQ(Unit1::lastgifclrpos, before);
}

TEST_F(GifFiles, LoadToBitmapRendersWithTheFileColoursAndKeepsThePicturePalette) {
  // bm256 is about to point at a member of the fixture. This local guard puts the old pointer back
  // before that member is destroyed, so the global never dangles.
  struct PictureGuard {
    bool mode = Unit1::OldMode;
    TBitmap* plane = Unit1::bm256;
    core::Palette768 pal = Unit1::Palette;
    ~PictureGuard() {
      Unit1::OldMode = mode;
      Unit1::bm256 = plane;
      Unit1::Palette = pal;
    }
  } guard;
  Unit1::bm256 = &m_plane;
  Unit1::Palette = m_palette;
  put("pic.gif", formats::write_gif(sample(3, 2), ramp(), {}).bytes);
  // Looks a palette index up in the table written to the file, which is what the rendered pixel
  // must show instead of the picture's own palette of 17s.
  const auto colour = [](int index) {
    const core::Palette768 pal = ramp();
    return RGB(pal[std::size_t(index * 3)], pal[std::size_t(index * 3 + 1)], pal[std::size_t(index * 3 + 2)]);
  };
  // The 8-bit pass has to come first: it expects the plane as SetUp left it, and the 24-bit pass
  // replaces that plane.
  for (bool eight_bit : {true, false}) {
    SCOPED_TRACE(eight_bit ? "8-bit mode" : "24-bit mode");
    Unit1::OldMode = eight_bit;
    TBitmap out;
    ASSERT_TRUE(formats::load_gif_to_bitmap(path("pic.gif"), {}, out).ok());
    ASSERT_EQ(out.Width, 3);
    ASSERT_EQ(out.Height, 2);
    // Pixel (1, 0) is sample number 1, index 7; pixel (2, 1) is sample number 5, index 35 % 13 =
    // 9.
    EXPECT_EQ(out.pixel_color(1, 0), colour(7));
    EXPECT_EQ(out.pixel_color(2, 1), colour(9));
    EXPECT_EQ(Unit1::Palette, m_palette);
    if (eight_bit) {
      expect_untouched();
    } else {
      EXPECT_EQ(m_plane.Width, 3);  // 24-bit mode keeps the file's index plane
      EXPECT_EQ(index_row(1), (std::vector<std::uint8_t>{8, 2, 9}));
    }
  }
  TBitmap untouched;
  untouched.SetSize(1, 1);
  // A failed load must leave the caller's bitmap alone, here still 1 by 1.
  EXPECT_EQ(formats::load_gif_to_bitmap(path("missing.gif"), {}, untouched).unreadable, true);
  EXPECT_EQ(untouched.Width, 1);
}

TEST_F(GifFiles, OptimiserCompactsThePlane) {
  EXPECT_EQ(formats::gif_plane_colour_count(m_plane), 2);
  core::Palette768 pal = ramp();
  formats::gif_compact_plane(m_plane, pal);
  // The used indexes are renumbered from 0, so 40 becomes 0 and 41 becomes 1, and the palette
  // entries move with them.
  EXPECT_EQ(index_row(0), (std::vector<std::uint8_t>{0, 1}));
  // Entry 40 starts at byte 40 * 3 = 120 and is now entry 0; entry 41, at byte 123, is now entry
  // 1.
  EXPECT_EQ(pal[0], ramp()[120]);
  EXPECT_EQ(pal[3], ramp()[123]);
  // Entry 2 is no longer used and is cleared; ramp() had 30 here.
  EXPECT_EQ(pal[6], 0);
}

}  // namespace
