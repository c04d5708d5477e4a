// Drawing with a transparent colour: canvas pixels stay where the bitmap has the key colour.
#include "text/unit11.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {
// A bitmap from rows of letters: 'w' white, 'g' green (0, 128, 0), 'k' black, 'r' red.
void paint(TBitmap& b, const std::vector<std::string>& rows) {
  b.SetSize(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) {
      const char c = rows[std::size_t(y)][std::size_t(x)];
      const TColor col = c == 'w' ? clWhite : c == 'g' ? RGB(0, 128, 0) : c == 'r' ? clRed : clBlack;
      b.row32(y)[x] = platform::pixel_of(col);
    }
}
std::vector<std::string> letters(const TBitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height; ++y) {
    std::string row;
    for (int x = 0; x < b.Width; ++x) {
      const TColor c = b.pixel_color(x, y);
      row += c == clWhite ? 'w' : c == RGB(0, 128, 0) ? 'g' : c == clRed ? 'r' : c == clBlack ? 'k' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}
}  // namespace

TEST(DrawTransparentBmp, KeepsCanvasUnderTheKeyColourAndClips) {
  TBitmap canvas, text;
  paint(canvas, {"rrrr", "rrrr", "rrrr"});
  paint(text, {"gk", "kg"});
  Unit11::DrawTransparentBmp(canvas.Canvas, 1, 0, &text, RGB(0, 128, 0));
  EXPECT_EQ(letters(canvas), (std::vector<std::string>{"rrkr", "rkrr", "rrrr"}));
  // Partly off the canvas: only the part inside is drawn, nothing wraps.
  Unit11::DrawTransparentBmp(canvas.Canvas, 3, 2, &text, clWhite);
  Unit11::DrawTransparentBmp(canvas.Canvas, -1, -1, &text, clWhite);
  EXPECT_EQ(letters(canvas), (std::vector<std::string>{"grkr", "rkrr", "rrrg"}));
}

TEST(DrawTransparentBmp, NoKeyPaintsAllAndAllKeyPaintsNothing) {
  TBitmap canvas, all_key, no_key, empty;
  paint(canvas, {"www", "www"});
  paint(all_key, {"gg", "gg"});
  paint(no_key, {"kr", "rk"});
  Unit11::DrawTransparentBmp(canvas.Canvas, 0, 0, &all_key, RGB(0, 128, 0));
  Unit11::DrawTransparentBmp(canvas.Canvas, 0, 0, &empty, RGB(0, 128, 0));
  EXPECT_EQ(letters(canvas), (std::vector<std::string>{"www", "www"}));
  Unit11::DrawTransparentBmp(canvas.Canvas, 1, 0, &no_key, RGB(0, 128, 0));
  EXPECT_EQ(letters(canvas), (std::vector<std::string>{"wkr", "wrk"}));
  // The canvas's clip rectangle limits the drawing too.
  canvas.Canvas->set_clip_rect(TRect(0, 0, 3, 1));
  Unit11::DrawTransparentBmp(canvas.Canvas, 0, 0, &all_key, clWhite);
  EXPECT_EQ(letters(canvas), (std::vector<std::string>{"ggr", "wrk"}));
}
