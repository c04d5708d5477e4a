// A picture file of any kind read into a new work bitmap, without a window: the kinds, the
// progress strip it drives, the PNG mask and GIF transparency options, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/picture/open_state.h"
#include "formats/codecs/gif_codec.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
#include "formats/picture_read.h"
#include "platform/bitmap.h"
#include "platform/sysutils.h"
#include "support/main_form.h"
#include "support/temp_files.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// A w by h picture, pixel (x, y) of colour RGB(10 x, 20 y, 7); with alpha, column 0 transparent.
core::Image32 picture(int w, int h, bool alpha = false) {
  core::Image32 p;
  p.width = w, p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p.pixels.push_back(std::uint32_t(RGB(10 * x, 20 * y, 7)));
      if (alpha) p.alpha.push_back(x == 0 ? 0 : 255);
    }
  return p;
}

// A 3 by 2 GIF whose pixel (x, y) is index x + 3 y, entry i of colour (i, 2 i, 3 i); index 5 is
// transparent when keyed.
std::vector<std::uint8_t> gif(bool keyed) {
  formats::IndexImage img(3, 2);
  for (int i = 0; i < 6; ++i) img.pixels[std::size_t(i)] = std::uint8_t(i);
  core::Palette768 pal{};
  for (int i = 0; i < 256; ++i) pal[3 * i] = i, pal[3 * i + 1] = 2 * i & 255, pal[3 * i + 2] = 3 * i & 255;
  formats::GifWriteOptions opt;
  opt.transparent = keyed;
  opt.transparent_index = 5;
  return formats::write_gif(img, pal, opt).bytes;
}

// Every call the read makes on the strip, in order.
struct StripLog {
  std::vector<std::string> calls;
  formats::StripFeed feed() {
    return {[this](const AnsiString& caption, int min, int max, int cur) {
              calls.push_back("prepare " + caption.str() + " " + std::to_string(min) + " " + std::to_string(max) + " " +
                              std::to_string(cur));
            },
            [this](int max) { calls.push_back("max " + std::to_string(max)); },
            [this](int position) { calls.push_back("set " + std::to_string(position)); }};
  }
};

class PictureRead : public support::MainWindowFixture {
protected:
  support::TempDir dir;

  AnsiString put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    support::write_file(dir.file(name), bytes);
    return AnsiString::FromUtf8(dir.file(name));
  }
  static TBitmap* read(const AnsiString& path, const formats::PictureReadOptions& opt = {}) {
    return formats::read_picture_file(path, opt);
  }
};

TEST_F(PictureRead, EachKindGivesANew32BitBitmapOfTheFilesPixels) {
  TBitmap bmp;
  bmp.SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) bmp.row32(y)[x] = platform::pixel_of(RGB(10 * x, 20 * y, 7));
  bmp.SaveToFile(AnsiString::FromUtf8(dir.file("a.bmp")));
  const std::vector<std::uint8_t> jpg = formats::write_jpeg(picture(4, 3), 95).bytes;
  struct Case {
    AnsiString path;
    int w, h;
    TColor at_2_1;
  };
  const Case cases[] = {
      {put("a.png", formats::write_png(picture(4, 3)).bytes), 4, 3, RGB(20, 20, 7)},
      {put("a.jpg", jpg), 4, 3, TColor(formats::read_jpeg(jpg).image.at(2, 1))},
      {AnsiString::FromUtf8(dir.file("a.bmp")), 4, 3, RGB(20, 20, 7)},
      {put("a.gif", gif(false)), 3, 2, RGB(5, 10, 15)},
      {put("A.GIF", gif(false)), 3, 2, RGB(5, 10, 15)},   // the kind from the extension, any case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.str());
    TBitmap* b = read(c.path);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->PixelFormat, pf32bit);
    EXPECT_EQ(b->Width, c.w);
    EXPECT_EQ(b->Height, c.h);
    EXPECT_EQ(b->pixel_color(2, 1), c.at_2_1);
    Lg::fo(b);
  }
}

TEST_F(PictureRead, PngOfManyPiecesGivesEveryPixelAndACutOneRaises) {
  // Noise that deflate hardly shrinks: the file spans several of the pieces it is read in.
  core::Image32 noisy = picture(400, 400);
  std::uint32_t h = 7;
  for (std::uint32_t& c : noisy.pixels) c = (h = h * 1664525u + 1013904223u) >> 8;
  const std::vector<std::uint8_t> file = formats::write_png(noisy).bytes;
  ASSERT_GT(file.size(), std::size_t{400} << 10);
  TBitmap* b = read(put("n.png", file));
  ASSERT_EQ(b->Width, 400);
  ASSERT_EQ(b->Height, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) ASSERT_EQ(b->pixel_color(x, y), TColor(noisy.at(x, y))) << x << "," << y;
  Lg::fo(b);
  for (const std::size_t cut : {file.size() / 2, file.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_THROW(read(put("c.png", std::vector<std::uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(cut)))),
                 EInvalidGraphic);
  }
}

TEST_F(PictureRead, PngAndGifReadsDriveTheStripUnderTheirCaptions) {
  StripLog png;
  formats::PictureReadOptions opt;
  opt.strip = png.feed();
  TBitmap* b = read(put("p.png", formats::write_png(picture(4, 3)).bytes), opt);
  Lg::fo(b);
  ASSERT_GE(png.calls.size(), 3u);
  EXPECT_EQ(png.calls.front(), "prepare " + ui::gr_text(527).str() + " 0 1 0");
  EXPECT_EQ(png.calls[1], "max 3");
  EXPECT_EQ(png.calls.back(), "set 3");   // the last row

  StripLog gif_log;
  opt.strip = gif_log.feed();
  b = read(put("g.gif", gif(false)), opt);
  Lg::fo(b);
  ASSERT_GE(gif_log.calls.size(), 2u);
  EXPECT_EQ(gif_log.calls.front().rfind("prepare " + ui::gr_text(319).str() + " 0 ", 0), 0u) << gif_log.calls.front();
  for (std::size_t i = 1; i < gif_log.calls.size(); ++i) EXPECT_EQ(gif_log.calls[i].rfind("set ", 0), 0u) << i;
}

TEST_F(PictureRead, PngAlphaIsThePictureOnlyWhenAsked) {
  const AnsiString masked = put("m.png", formats::write_png(picture(2, 1, true)).bytes);
  TBitmap* b = read(masked);
  EXPECT_TRUE(Unit1::IsPNGmasked);
  EXPECT_EQ(b->pixel_color(1, 0), RGB(10, 0, 7));
  Lg::fo(b);

  Unit1::LoadPNGmask = true;
  b = read(masked);
  EXPECT_EQ(b->pixel_color(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(b->pixel_color(1, 0), RGB(255, 255, 255));
  Lg::fo(b);
  Unit1::LoadPNGmask = false;   // not among the globals a fresh window sets back

  b = read(put("o.png", formats::write_png(picture(2, 1)).bytes));   // opaque: the colours, no mask
  EXPECT_FALSE(Unit1::IsPNGmasked);
  EXPECT_EQ(b->pixel_color(1, 0), RGB(10, 0, 7));
  Lg::fo(b);
}

TEST_F(PictureRead, GifTransparentEntryTakesTheGivenColour) {
  const AnsiString keyed = put("k.gif", gif(true));
  formats::PictureReadOptions opt;
  TBitmap* b = read(keyed, opt);
  EXPECT_EQ(b->pixel_color(2, 1), RGB(5, 10, 15));   // the file's own colour
  Lg::fo(b);
  opt.gif_transparent_colour = RGB(1, 2, 3);
  b = read(keyed, opt);
  EXPECT_EQ(b->pixel_color(2, 1), RGB(1, 2, 3));
  EXPECT_EQ(b->pixel_color(1, 1), RGB(4, 8, 12));
  Lg::fo(b);
}

TEST_F(PictureRead, UnreadableFilesRaiseTheirErrors) {
  const std::vector<std::uint8_t> text(40, 'x');   // longer than any header
  std::vector<std::uint8_t> cut = gif(false);
  cut.resize(20);   // ends inside the colour table
  std::vector<std::uint8_t> cut_jpg = formats::write_jpeg(picture(64, 48), 90).bytes;
  cut_jpg.resize(cut_jpg.size() / 2);   // ends inside the scan
  const AnsiString missing = AnsiString::FromUtf8(dir.file("none.png"));
  const auto raises = [](const AnsiString& path, auto error) {
    SCOPED_TRACE(path.str());
    EXPECT_THROW(read(path), decltype(error));
  };
  raises(missing, EFOpenError(""));
  raises(AnsiString::FromUtf8(dir.file("none.gif")), EFOpenError(""));
  raises(AnsiString::FromUtf8(dir.file("none.jpg")), EFOpenError(""));
  raises(put("t.png", text), EInvalidGraphic(""));
  raises(put("t.jpg", text), EInvalidGraphic(""));
  raises(put("t.gif", text), EInvalidGraphic(""));
  raises(put("t.bmp", text), EInvalidGraphic(""));
  raises(put("c.gif", cut), EInOutError(""));
  raises(put("c.jpg", cut_jpg), EInvalidGraphic(""));
}

}  // namespace
