// The main window's GIF open and save on the picture state, and its byte routines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/byte_routines.h"
#include "formats/codecs/gif_codec.h"
#include "formats/gif_globals.h"
#include "platform/bitmap.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// A fresh main window with a 3 x 2 index plane and a palette of its own as the picture.
class GifCommands : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    // mkdtemp replaces the trailing XXXXXX inside the buffer it is given, so the template has to
    // be a writable string and not a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "gifformXXXXXX").string();
    m_dir = mkdtemp(tmpl.data());
    m_plane.SetSize(3, 2);
    // The index is x + 3 * y in the red byte, so the six pixels hold 0 to 5 in reading order and
    // (2, 1) holds 5.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) m_plane.row32(y)[x] = platform::pixel_of(RGB(x + 3 * y, 0, 0));
    Lg::fo(Unit1::bm256);
    // The window now works directly on the fixture's member, which lets a test tell by address
    // whether the plane was replaced.
    Unit1::bm256 = &m_plane;
    // Entry k holds the bytes 9k, 9k + 3 and 9k + 6, cut to eight bits. Entry 7 starts at byte 21
    // and is 63, 66, 69.
    for (int i = 0; i < 768; ++i) Unit1::Palette[std::size_t(i)] = (i * 3) & 255;
    m_palette = Unit1::Palette;
  }
  void TearDown() override {
    Unit1::bm256 = nullptr;   // the plane is the fixture's own, not the window's to free
    std::filesystem::remove_all(m_dir);
  }

  AnsiString path(const char* name) const { return AnsiString::FromUtf8((m_dir / name).string()); }
  void put(const char* name, const std::vector<std::uint8_t>& bytes) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test opens it.
    std::ofstream(m_dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
  }
  std::vector<std::uint8_t> get(const char* name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int plane_index(int x, int y) const { return platform::color_of(Unit1::bm256->row32(y)[x]) & 255; }

  std::filesystem::path m_dir;
  TBitmap m_plane;
  core::Palette768 m_palette{};
};

// Builds a one-frame GIF in which every pixel has the index `first`. Palette byte i is 255 - i %
// 256, so entry 4 is 243, 242, 241 and entry 5 starts with 240. Index 5 is marked transparent only
// when `keyed` is set; passing 5 as `first` as well makes the whole picture transparent.
std::vector<std::uint8_t> gif_of(int w, int h, std::uint8_t first, bool keyed) {
  formats::IndexImage img(w, h, first);
  core::Palette768 pal{};
  for (int i = 0; i < 768; ++i) pal[std::size_t(i)] = 255 - i % 256;
  formats::GifWriteOptions opt;
  opt.transparent = keyed;
  opt.transparent_index = 5;
  opt.delay_ms = 120;
  return formats::write_gif(img, pal, opt).bytes;
}

TEST_F(GifCommands, OpenGifReplacesThePictureStateAndShowsProgress) {
  TForm1* f = Unit1::Form1;
  // No pixel uses the transparent index here, since all are 9, yet curgiftrans is still expected
  // to follow the file's flag.
  put("a.gif", gif_of(4, 5, 9, true));
  f->OpenGIF(path("a.gif"), true, false, 0, false, false);
  EXPECT_EQ(Unit1::bm256->Width, 4);
  EXPECT_EQ(Unit1::bm256->Height, 5);
  EXPECT_EQ(plane_index(3, 4), 9);
  EXPECT_EQ(Unit1::Palette[0], 255);
  EXPECT_TRUE(Unit1::curgiftrans);
  EXPECT_EQ(Unit1::curgifdelay, 120);
  AnsiString unpacking;
  // The caption is compared only by its start, with the text that Lg::GR puts into its second
  // argument.
  Lg::GR(319, unpacking);
  const AnsiString caption = f->Label23->Caption;
  EXPECT_TRUE(caption.str().starts_with(unpacking.str()));
}

TEST_F(GifCommands, FailedOpensKeepPaletteAndPlane) {
  TForm1* f = Unit1::Form1;
  auto cut = gif_of(4, 5, 9, false);
  cut.resize(200);  // inside the colour table
  put("cut.gif", cut);
  put("text.gif", std::vector<std::uint8_t>(40, 'x'));
  // The failures differ: a file that ends early and a missing file each raise their own exception,
  // while a file that is no GIF returns quietly. In all three cases the palette has to equal the
  // snapshot, so a half-read colour table must not reach it.
  EXPECT_THROW(f->OpenGIF(path("cut.gif"), true, false, 0, false, false), EInOutError);
  EXPECT_THROW(f->OpenGIF(path("none.gif"), true, false, 0, false, false), EFOpenError);
  f->OpenGIF(path("text.gif"), true, false, 0, false, false);  // not a GIF: passed over
  EXPECT_EQ(Unit1::Palette, m_palette);
  EXPECT_EQ(Unit1::bm256, &m_plane);
  EXPECT_EQ(m_plane.Width, 3);
  EXPECT_EQ(plane_index(2, 1), 5);

  TBitmap out;
  // Here the same text file is an error, unlike in OpenGIF, which passes over it.
  EXPECT_THROW(f->LoadGIFto24BMP(&out, path("text.gif")), EInvalidGraphic);
  EXPECT_THROW(f->LoadGIFto24BMP(&out, path("cut.gif")), EInOutError);
  EXPECT_EQ(Unit1::Palette, m_palette);
}

TEST_F(GifCommands, LoadGifTo24BmpRendersTheFileAndKeepsThePicture) {
  TForm1* f = Unit1::Form1;
  // OldMode is a global that outlives the test, so its value is put back after the load.
  const bool mode = Unit1::OldMode;
  Unit1::OldMode = true;
  put("b.gif", gif_of(2, 3, 4, false));
  TBitmap out;
  f->LoadGIFto24BMP(&out, path("b.gif"));
  Unit1::OldMode = mode;
  EXPECT_EQ(out.Width, 2);
  EXPECT_EQ(out.Height, 3);
  // Index 4 starts at palette byte 12, which gives 243, 242, 241 from the file's palette and not
  // from the picture's.
  EXPECT_EQ(out.pixel_color(1, 2), RGB(255 - 12, 255 - 13, 255 - 14));
  EXPECT_EQ(Unit1::Palette, m_palette);
  EXPECT_EQ(m_plane.Width, 3);
}

TEST_F(GifCommands, TransparentPixelsTakeTheForegroundColourWhenTheOptionIsOn) {
  TForm1* f = Unit1::Form1;
  TMenuItem option(nullptr);
  option.Checked = true;
  // The window now points at a local menu item, so GIF5 has to go back to null before the test
  // returns.
  f->GIF5 = &option;
  const bool mode = Unit1::OldMode;
  const int fc = Unit1::FC;
  Unit1::OldMode = true;
  Unit1::FC = 7;  // entry 7 of the picture's palette: 63, 66, 69
  put("keyed.gif", gif_of(2, 2, 5, true));
  TBitmap out;
  f->LoadGIFto24BMP(&out, path("keyed.gif"));
  // Every pixel is transparent. Without the option the colour would be the file's entry 5, which
  // is 240, 239, 238.
  EXPECT_EQ(out.pixel_color(1, 1), RGB(63, 66, 69));
  EXPECT_EQ(Unit1::lastfc, RGB(63, 66, 69));

  // A value different from entry 7 shows that OpenGIF takes the colour from lastfc and not from
  // FC. Entry 5 covers palette bytes 15 to 17.
  Unit1::lastfc = RGB(1, 2, 3);
  f->OpenGIF(path("keyed.gif"), true, false, 0, false, false);
  EXPECT_EQ(Unit1::Palette[15], 1);
  EXPECT_EQ(Unit1::Palette[17], 3);
  option.Checked = false;
  f->OpenGIF(path("keyed.gif"), true, false, 0, false, false);
  EXPECT_EQ(Unit1::Palette[15], 240);  // the file's own colour
  f->GIF5 = nullptr;
  Unit1::OldMode = mode;
  Unit1::FC = fc;
}

TEST_F(GifCommands, SaveGifWritesThePlaneWithTheFrameGlobals) {
  TForm1* f = Unit1::Form1;
  // Three bits per pixel give a colour table of 8 entries, or 24 bytes, which the position check
  // below relies on.
  Unit1::bppx = 3;
  Unit1::curgifdelay = 70;
  Unit1::curgifclr = 1;
  f->SaveGIF(path("s.gif"), true, 2, true, 1, 1, 5, 4);
  const auto bytes = get("s.gif");
  formats::IndexImage back;
  core::Palette768 pal{};
  const auto r = formats::read_gif(bytes, {}, back, pal);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 4);
  // The plane lies at offset (1, 1) on a 5 x 4 screen, so its last pixel (2, 1) with index 5 comes
  // back at (3, 2).
  EXPECT_EQ(back.at(3, 2), 5);
  EXPECT_EQ(back.at(0, 0), 2);  // the background index is the transparent one
  EXPECT_EQ(r.frame.delay_ms, 70);
  EXPECT_EQ(r.frame.disposal, 1);
  // The position is 13 bytes of header and screen descriptor, 24 of colour table and 3 that open
  // the graphic control extension, so 40. The byte there packs the disposal method from bit 2
  // upwards and the transparency flag in bit 0: 1 * 4 + 1 = 5.
  EXPECT_EQ(Unit1::lastgifclrpos, 13 + 3 * 8 + 3);
  EXPECT_EQ(bytes[std::size_t(Unit1::lastgifclrpos)], 1 * 4 + 1);
  EXPECT_THROW(f->SaveGIF(path("no/folder.gif"), false, 0, false, 0, 0, 0, 0), EFCreateError);
}

TEST_F(GifCommands, ByteRoutinesOfTheMainWindow) {
  TForm1* f = Unit1::Form1;
  formats::MemoryStream s;
  // Only the low byte is written, so 0x141 reads back as 0x41.
  f->Writeb(s, 0x141);
  // The result is the 1 passed in plus the four bytes written. The high byte goes first, so the
  // stream continues with 0A 0B 0C 0D.
  EXPECT_EQ(f->WriteInt4(s, 0x0A0B0C0D, 1), 5);
  s.seek(0);
  EXPECT_EQ(f->Readb(s), 0x41);
  EXPECT_EQ(f->Readb(s), 0x0A);
  std::array<std::uint8_t, 256> mass{};
  // Takes the three bytes left, 0B 0C 0D, and leaves the stream at its end for the ReadBlock
  // check.
  EXPECT_EQ(f->Readj(s, mass, 0, 3), 3);
  EXPECT_EQ(mass[2], 0x0D);
  EXPECT_EQ(f->ReadBlock(s), 0);  // the end of the stream
  EXPECT_EQ(f->Pow(3, 3), 27);
}

}  // namespace
