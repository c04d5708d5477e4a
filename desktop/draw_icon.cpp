// desktop/draw_icon.cpp: the program's icon for the desktop's menus and file managers: the
// painter's palette of its window icon, drawn by the program's own rasteriser four times larger
// than asked and averaged down, so that its edges are smooth (the small sizes with their dots
// on whole pixels); written as RGBA PNG files.
//   morlinta_icon <folder> <size>...   writes <folder>/<size>x<size>/apps/morlinta.png
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/codecs/png_codec.h"
#include "platform/base/file_replace.h"
#include "platform/bitmap.h"

namespace {
constexpr int kFine = 4;                         // drawn kFine times larger in each direction
constexpr TColor kClear = RGB(255, 0, 255);      // pixels left out
constexpr TColor kOutline = RGB(40, 44, 56);
constexpr TColor kBoard = RGB(232, 204, 150);

struct Blob {
  int x, y;   // top-left on the 32-unit board
  TColor colour;
};
constexpr Blob kBlobs[] = {{6, 9, RGB(214, 70, 58)},  {13, 6, RGB(250, 200, 50)}, {20, 8, RGB(60, 160, 90)},
                           {6, 16, RGB(58, 110, 200)}, {10, 22, RGB(150, 196, 240)}};

// Below this size outlined round dots average into smudges of their outline and the board.
constexpr int kSmall = 32;

// The palette on a fine bitmap of kClear for an icon of size pixels, in units of 1/32 of it.
// A small icon is drawn for its size: a board outline one pixel wide and the colour dots as
// squares of whole pixels in their pure colours, without outlines.
void paint(TCanvas* c, int size) {
  const int side = size * kFine;
  const auto at = [side](double units) { return int(units * side / 32.0 + 0.5); };
  const auto oval = [&](double x1, double y1, double x2, double y2, TColor fill) {
    c->Brush->Color = fill;
    c->Ellipse(at(x1), at(y1), at(x2), at(y2));
  };
  const bool small = size < kSmall;
  c->Brush->Color = kClear;
  c->FillRect(TRect(0, 0, side, side));
  c->Pen->Color = kOutline;
  c->Pen->Width = small ? kFine : at(1.5);
  oval(1, 4, 31, 29, kBoard);
  oval(18, 17, 25, 24, kClear);   // the thumb hole
  if (!small) {
    c->Pen->Width = at(0.75);
    for (const Blob& b : kBlobs) oval(b.x, b.y, b.x + 6, b.y + 6, b.colour);
    return;
  }
  const int dot = std::max(2, 6 * size / 32 - 1);   // whole pixels, a pixel of board between dots
  for (const Blob& b : kBlobs) {
    const int x = (b.x * size + 16) / 32, y = (b.y * size + 16) / 32;
    c->Brush->Color = b.colour;
    c->FillRect(TRect(x * kFine, y * kFine, (x + dot) * kFine, (y + dot) * kFine));
  }
}

// Each kFine x kFine block of fine becomes one pixel: the average colour of its drawn pixels,
// as opaque as the share of them.
formats::Image32 average_down(TBitmap* fine, int size) {
  formats::Image32 out;
  out.width = out.height = size;
  out.pixels.assign(std::size_t(size) * std::size_t(size), 0);
  out.alpha.assign(out.pixels.size(), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int r = 0, g = 0, b = 0, n = 0;
      for (int fy = y * kFine; fy < (y + 1) * kFine; ++fy) {
        for (int fx = x * kFine; fx < (x + 1) * kFine; ++fx) {
          const TColor c = fine->Canvas->Pixels[fx][fy];
          if (c == kClear) continue;
          r += GetRValue(c), g += GetGValue(c), b += GetBValue(c), ++n;
        }
      }
      if (n == 0) continue;
      out.at(x, y) = formats::rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
      out.alpha[std::size_t(y) * std::size_t(size) + std::size_t(x)] = std::uint8_t((255 * n + kFine * kFine / 2) / (kFine * kFine));
    }
  }
  return out;
}

bool write_icon(const std::filesystem::path& folder, int size) {
  TBitmap fine;
  fine.SetSize(size * kFine, size * kFine);
  paint(fine.Canvas, size);
  const formats::Encoded png = formats::write_png(average_down(&fine, size));
  const std::string side = std::to_string(size);
  const std::filesystem::path dir = folder / (side + "x" + side) / "apps";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return png.ok() && platform::replace_file((dir / "morlinta.png").string(), png.bytes);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024 || !write_icon(argv[1], size)) {
      std::fprintf(stderr, "%s: cannot write the %s pixel icon into %s\n", argv[0], argv[i], argv[1]);
      return 1;
    }
  }
  return 0;
}
