// src/imaging/alpha_kernel.h: compositing through an alpha picture: the grey level (mean of the
// channels) of a pixel is its opacity, 0 transparent .. 255 opaque.
#pragma once
#include <cstdint>

#include "core/image.h"
#include "core/progress.h"
#include "imaging/effects/effect_plane.h"

namespace imaging::alpha {

constexpr int alpha_of(int r, int g, int b) { return (r + g + b) / 3; }
constexpr int alpha_of(std::uint32_t colour) {
  return alpha_of(core::red_of(colour), core::green_of(colour), core::blue_of(colour));
}
// One channel a/255 of the way from dest to src.
constexpr int blend(int dest, int src, int a) { return ((255 - a) * dest + a * src) / 255; }
// The alpha of a paste of alpha a over a buffer of alpha b.
constexpr int combine(int a, int b) { return (65025 - (255 - a) * (255 - b)) / 255; }
static_assert(combine(128, 128) == 191 && combine(0, 77) == 77 && combine(255, 0) == 255);

// Where the pasted picture lands: its top-left at (x, y); with loop the points outside the
// target wrap round its edges, without it they are skipped.
struct Placement {
  int x = 0, y = 0;
  bool loop = false;
};

// Pastes src (colours 0x00BBGGRR) onto target (mode values of m) with the opacity of alpha
// (a colour picture of src's size), scaled by strength 0..1 (floored per pixel). buffer, when
// given, is the target's alpha buffer (mode values, the target's size): it takes the combined
// alpha as a grey. Progress after each row of src.
void paste(core::Image32& target, const effects::Mode& m, const core::Image32& src, const core::Image32& alpha,
           Placement at, long double strength, core::Image32* buffer, const core::ProgressFn& progress);

// The background that shows through where the alpha buffer is transparent.
enum class Background { Black, White, Fc, Bc, Grid };
// Grey 200 and white squares of 10 pixels: grey where x and y lie in the same half of 20.
constexpr std::uint32_t grid_colour(int x, int y) {
  return ((x % 20) < 10) == ((y % 20) < 10) ? core::rgb(200, 200, 200) : core::rgb(255, 255, 255);
}
// Each pixel of picture (colours) toward the background by the alpha of alpha (its size): what
// the alpha buffer lets show. fc and bc are colours.
void render(core::Image32& picture, const core::Image32& alpha, Background bg, std::uint32_t fc, std::uint32_t bc,
            const core::ProgressFn& progress);

// Black where picture (values) equals key, white elsewhere: an alpha mask that hides key.
core::Image32 mask(const core::Image32& picture, std::uint32_t key, const core::ProgressFn& progress);

}  // namespace imaging::alpha
