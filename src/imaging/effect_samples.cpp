// The sample pictures beside the two-way choices (the main window's image list effimg, numbers 2
// to 64 in pairs: option 0, then option 1), drawn at start-up. Where a choice picks how an effect
// looks, the sample is that effect run by its own kernel on a small scene.
#include "imaging/effect_samples.h"

#include <algorithm>

#include "core/image.h"
#include "imaging/effects/filters.h"
#include "imaging/effects/generative.h"
#include "imaging/effects/outline.h"
#include "platform/bitmap.h"
#include "platform/image_list.h"

namespace {

namespace fx = imaging::effects;
constexpr int kSize = 50;
// Colour integers 0x00BBGGRR.
constexpr std::uint32_t kInk = 0x402010;     // the shapes the effects grow around
constexpr std::uint32_t kBlue = 0xC08040;    // the region a colour mask picks
constexpr std::uint32_t kPaper = 0xF0F0F0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kOrange = 0x0080FF;
constexpr std::uint32_t kRed = 0x0000D0;
constexpr std::uint32_t kGreen = 0x00A000;
constexpr std::uint32_t kGrey = 0x808080;

core::Image32 blank(std::uint32_t c = kWhite) {
  return core::Image32{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize, c), {}};
}

void rect(core::Image32& p, int x0, int y0, int x1, int y1, std::uint32_t c) {
  for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x) p.at(x, y) = c;
}

void disc(core::Image32& p, int cx, int cy, int r, std::uint32_t c) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) p.at(x, y) = c;
}

// A scene: pale ground, a blue band at the bottom, a dark disc.
core::Image32 scene() {
  core::Image32 p = blank(kPaper);
  rect(p, 0, 34, kSize, kSize, kBlue);
  disc(p, 20, 20, 10, kInk);
  return p;
}

// A small pixel-art figure, enlarged by n with plain copies.
core::Image32 pixel_figure(int n, std::uint32_t back) {
  static const char* const kFigure[] = {"..##..", ".####.", "##..##", "######", "##..##", "##..##"};
  core::Image32 p = blank(back);
  const int x0 = (kSize - 6 * n) / 2, y0 = (kSize - 6 * n) / 2;
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i)
      if (kFigure[j][i] == '#') rect(p, x0 + i * n, y0 + j * n, x0 + (i + 1) * n, y0 + (j + 1) * n, kInk);
  return p;
}

core::Image32 gradient(bool flat, bool down, bool masked) {
  core::Image32 p = masked ? scene() : blank();
  fx::SeededRandom r(3);
  fx::gradient(p, fx::Mode(), {0xFF0000, kOrange, flat, down}, fx::Mask{masked, kBlue, true}, r, {});
  return p;
}

core::Image32 sparkles(bool snow, bool masked) {
  core::Image32 p = scene();
  fx::SeededRandom r(5);
  const fx::Mask mask{masked, kBlue, true};
  if (snow) fx::snow(p, fx::Mode(), kWhite, 96, mask, r, {});
  else fx::stars(p, fx::Mode(), 0x00FFFF, 96, mask, r, {});
  return p;
}

core::Image32 bevelled(int shape) {
  core::Image32 p = blank(kGrey);
  fx::bevel(p, fx::Mode(), shape, 10, {});
  return p;
}

core::Image32 glowing(bool shadow, bool masked) {
  core::Image32 p = scene();
  fx::GlowSpec s;
  s.weight = shadow ? 3 : 6;
  s.shadow = shadow;
  s.dx = s.dy = shadow ? 4 : 0;
  s.colour = shadow ? 0 : 0x00FFFF;
  s.only_tc = masked;
  s.tc = kPaper;
  fx::glow(p, fx::Mode(), kInk, s, {});
  return p;
}

core::Image32 combusted(bool around) {
  core::Image32 p = scene();
  fx::SeededRandom r(9);
  fx::combust(p, fx::Mode(), 0x00C0FF, 0x0000FF, {2, 40, kBlue, around, true}, r, {});
  return p;
}

core::Image32 hot_air(bool vertical) {
  core::Image32 p = blank();
  for (int k = 4; k < kSize; k += 9) {
    rect(p, k, 0, k + 3, kSize, kInk);
    rect(p, 0, k, kSize, k + 3, kBlue);
  }
  fx::SeededRandom r(1);
  fx::hot_air(p, {fx::WaveLaw::Sine, 0, 3, 25, 0, vertical}, r, {});
  return p;
}

// Scan lines over the doubled figure: dark (standard) or half-dark (mild) between rows; with
// keep_back the background colour stays whole.
core::Image32 scanlines(bool mild, bool keep_back) {
  core::Image32 p = pixel_figure(6, kBlue);
  for (int y = 1; y < kSize; y += 2)
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t& c = p.at(x, y);
      if (keep_back && c == kBlue) continue;
      c = mild ? ((c >> 1) & 0x7F7F7F) : 0;
    }
  return p;
}

// Sub-pixel stripes by column parity: each pixel as red, green and blue columns, odd columns
// shifted half a pixel down; mild keeps some of the other channels.
core::Image32 hex_scanline(int factor, bool mild, bool checkered) {
  core::Image32 p = pixel_figure(factor * 2, kOrange);
  const int cell = factor;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint32_t& c = p.at(x, y);
      const int column = x / cell, shift = (column % 2) * (cell / 2 + 1);
      const bool line = checkered ? ((y + shift) % (2 * cell) == 0) : ((y + shift) % cell == 0);
      const int lane = x % 3;
      std::uint32_t keep = lane == 0 ? 0x0000FF : lane == 1 ? 0x00FF00 : 0xFF0000;
      if (mild) keep |= 0x606060;
      c &= keep;
      if (line) c = (c >> 1) & 0x7F7F7F;
    }
  return p;
}

// An enlarger's background question: with "All colors" the smoothing reaches the background
// too (a soft edge), with a defined colour the background stays flat.
core::Image32 enlarger_background(int variant, bool defined) {
  core::Image32 p = pixel_figure(5, kGreen);
  const std::uint32_t edge = variant % 2 ? 0x80C080 : 0x408040;
  for (int y = 1; y + 1 < kSize; ++y)
    for (int x = 1; x + 1 < kSize; ++x) {
      if (p.at(x, y) != kGreen) continue;
      const bool near = p.at(x - 1, y) == kInk || p.at(x + 1, y) == kInk || p.at(x, y - 1) == kInk ||
                        p.at(x, y + 1) == kInk;
      if (near && !defined) p.at(x, y) = edge;
    }
  if (variant % 3 == 1)
    for (int y = 0; y < kSize; y += 5) rect(p, 0, y, kSize, y + 1, defined ? kGreen : 0x306030);
  if (!defined) return p;
  // The defined colour, marked in the corner as the picker shows it.
  rect(p, 0, 0, 12, 12, kGreen);
  rect(p, 2, 2, 10, 10, 0x0000FF);
  rect(p, 4, 4, 8, 8, kGreen);
  return p;
}

// The pixels of the figure in black with their colour in one corner of each cell.
core::Image32 pixels_in_black() {
  core::Image32 p = blank(0);
  for (int y = 0; y < kSize; y += 2)
    for (int x = 0; x < kSize; x += 2) p.at(x, y) = ((x / 10 + y / 10) % 2) ? kOrange : kBlue;
  return p;
}

core::Image32 mirrored(bool up_down) {
  core::Image32 p = blank();
  rect(p, 5, 5, 22, 12, kInk);
  rect(p, 5, 5, 12, 22, kInk);
  if (up_down) {
    rect(p, 5, 38, 22, 45, kGrey);
    rect(p, 5, 28, 12, 45, kGrey);
  } else {
    rect(p, 28, 5, 45, 12, kGrey);
    rect(p, 38, 5, 45, 22, kGrey);
  }
  return p;
}

core::Image32 tiles(bool random, bool loop) {
  core::Image32 p = blank();
  fx::SeededRandom r(4);
  for (int ty = 0; ty < 5; ++ty)
    for (int tx = 0; tx < 5; ++tx) {
      const int x = tx * 10 + (random ? r.below(5) - 2 : 0), y = ty * 10 + (random ? r.below(5) - 2 : 0);
      if (!loop && (tx == 4 || ty == 4)) continue;
      rect(p, x + 2, y + 2, x + 8, y + 8, (tx + ty) % 2 ? kInk : kBlue);
    }
  return p;
}

// Tiles over the whole picture, or only over the region of one colour.
core::Image32 tiles_where(bool defined) {
  core::Image32 p = scene();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if ((!defined || p.at(x, y) == kBlue) && (x / 5 + y / 5) % 2 == 0) p.at(x, y) = kOrange;
  return p;
}

// One picture or a stack of them: a tile source.
core::Image32 sources(bool many) {
  core::Image32 p = blank();
  if (!many) {
    rect(p, 10, 10, 40, 40, kInk);
    rect(p, 14, 14, 36, 36, kOrange);
    return p;
  }
  for (int k = 0; k < 3; ++k) {
    rect(p, 4 + 8 * k, 4 + 8 * k, 30 + 8 * k, 30 + 8 * k, kInk);
    rect(p, 6 + 8 * k, 6 + 8 * k, 28 + 8 * k, 28 + 8 * k, k == 1 ? kBlue : kOrange);
  }
  return p;
}

// Frames of an animation side by side (direct) or laid over each other (re-assembled).
core::Image32 frames(bool assembled) {
  core::Image32 p = blank();
  for (int k = 0; k < 3; ++k) {
    const int x = assembled ? 12 : 2 + 16 * k, y = assembled ? 8 + 6 * k : 16;
    rect(p, x, y, x + (assembled ? 26 : 14), y + 18, kInk);
    rect(p, x + 1, y + 1, x + (assembled ? 25 : 13), y + 17, k == 0 ? kOrange : k == 1 ? kBlue : kGreen);
  }
  return p;
}

// A palette of 256 entries or a few: the GIF optimizer.
core::Image32 palette_grid(bool small) {
  core::Image32 p = blank();
  const int n = small ? 4 : 16, cell = 48 / n;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int k = j * n + i;
      const std::uint32_t c = std::uint32_t((k * 37) % 256) | std::uint32_t((k * 91) % 256) << 8 |
                              std::uint32_t((k * 151) % 256) << 16;
      rect(p, 1 + i * cell, 1 + j * cell, i * cell + cell, j * cell + cell, c);
    }
  return p;
}

core::Image32 verdict(bool yes) {
  core::Image32 p = blank();
  for (int k = 0; k < 30; ++k) {
    if (yes) {
      const int x = 10 + k, y = k < 10 ? 25 + k : 35 - (k - 10);
      rect(p, x, y, x + 3, y + 3, kGreen);
    } else {
      rect(p, 10 + k, 10 + k, 13 + k, 13 + k, kRed);
      rect(p, 39 - k, 10 + k, 42 - k, 13 + k, kRed);
    }
  }
  return p;
}

// FC (orange) becomes BC (blue); with the swap BC becomes FC as well.
core::Image32 colour_switch(bool swap) {
  core::Image32 p = blank();
  rect(p, 3, 6, 19, 22, kOrange);
  rect(p, 3, 28, 19, 44, kBlue);
  rect(p, 31, 6, 47, 22, kBlue);
  rect(p, 31, 28, 47, 44, swap ? kOrange : kBlue);
  for (int k = 0; k < 6; ++k) {
    rect(p, 21 + k, 13 - k / 2, 22 + k, 15 + k / 2, kInk);                // the arrow of row one
    if (swap) rect(p, 21 + k, 33 + k / 2, 22 + k, 39 - k / 2, kInk);    // and back in row two
  }
  rect(p, 21, 13, 29, 15, kInk);
  if (swap) rect(p, 21, 35, 29, 37, kInk);
  return p;
}

// The option mark of a choice that no picture explains better: one dot or two.
core::Image32 option_mark(int option) {
  core::Image32 p = blank();
  if (option == 0) {
    rect(p, 20, 20, 30, 30, kInk);
  } else {
    rect(p, 10, 20, 20, 30, kInk);
    rect(p, 30, 20, 40, 30, kInk);
  }
  return p;
}

// Sample n (2..64).
core::Image32 sample(int n) {
  switch (n) {
    case 2: return gradient(false, false, false);   // gradient type: normal, flat
    case 3: return gradient(true, false, false);
    case 4: return gradient(false, false, false);   // direction
    case 5: return gradient(false, true, false);
    case 6: return gradient(false, false, false);   // where to fill
    case 7: return gradient(false, false, true);
    case 8: return sparkles(false, false);          // stars
    case 9: return sparkles(false, true);
    case 10: return sparkles(true, false);          // snow
    case 11: return sparkles(true, true);
    case 12: return combusted(true);                // fire around, over the surface
    case 13: return combusted(false);
    case 14: return scanlines(false, false);        // scanline: standard, mild; background
    case 15: return scanlines(true, false);
    case 16: return scanlines(false, true);
    case 17: return bevelled(0);                    // bevel outside, inside
    case 18: return bevelled(1);
    case 19: return glowing(true, false);           // shadow background: all, defined
    case 20: return glowing(true, true);
    case 21: return glowing(false, false);          // glow background
    case 22: return glowing(false, true);
    case 23: return tiles_where(false);             // tile: where to fill
    case 24: return tiles_where(true);
    case 25: return verdict(true);                  // apply?
    case 26: return verdict(false);
    case 27: return tiles(false, true);             // tile order
    case 28: return tiles(true, true);
    case 29: return mirrored(false);                // mirror direction
    case 30: return mirrored(true);
    case 31: return tiles(false, false);            // tile loop
    case 32: return tiles(false, true);
    case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41: case 42:
      return enlarger_background((n - 33) / 2, n % 2 == 0);   // enlargers 1, 2, 3, 5, 6
    case 43: return sources(false);                 // tile source: clipboard, multibuffer
    case 44: return sources(true);
    case 45: return frames(false);                  // GIF unpack: direct, re-assembled
    case 46: return frames(true);
    case 47: return palette_grid(false);            // GIF optimizer: nothing, fewer colours
    case 48: return palette_grid(true);
    case 51: return hot_air(false);                 // hot air direction
    case 52: return hot_air(true);
    case 53: return pixels_in_black();              // pixels in black: background all, defined
    case 54: return enlarger_background(5, true);
    case 55: return enlarger_background(6, false);  // random fill background
    case 56: return enlarger_background(6, true);
    case 57: return colour_switch(false);           // FC to BC, FC<->BC
    case 58: return colour_switch(true);
    case 59: return hex_scanline(3, false, false);  // x3 hex-scanline: standard, mild
    case 60: return hex_scanline(3, true, false);
    case 61: return hex_scanline(2, false, false);  // x2 hex-scanline
    case 62: return hex_scanline(2, true, false);
    case 63: return hex_scanline(2, false, true);   // x2 checkered scanline
    case 64: return hex_scanline(2, true, true);
    default: return option_mark(n % 2);
  }
}

}  // namespace

namespace imaging {

void draw_effect_samples(TImageList* list) {
  TBitmap b;
  b.SetSize(kSize, kSize);
  for (int n = 0; n < kEffectSampleCount; ++n) {
    const core::Image32 p = n < 2 ? blank() : sample(n);
    for (int y = 0; y < kSize; ++y) {
      std::uint32_t* row = b.row32(y);
      for (int x = 0; x < kSize; ++x) {
        const std::uint32_t c = p.at(x, y);
        row[x] = ((c & 255) << 16) | (c & 0xFF00) | ((c >> 16) & 255);
      }
    }
    b.changed();
    list->Add(&b, nullptr);
  }
}

}  // namespace imaging
