// src/imaging/alpha_kernel.cpp: the alpha paste, the render over a background and the mask.
#include "imaging/alpha_kernel.h"

#include <algorithm>
#include <cstddef>

#include "core/pascal.h"

namespace imaging::alpha {

void paste(core::Image32& target, const effects::Mode& m, const core::Image32& src, const core::Image32& alpha,
           Placement at, long double strength, core::Image32* buffer, const core::ProgressFn& progress) {
  const int W = target.width, H = target.height;
  // Alpha is read with src's row offsets, so their sizes must agree; a mismatch returns without a
  // word or any progress. The test for an empty target also keeps floored_mod from dividing by 0.
  if (W < 1 || H < 1 || alpha.width != src.width || alpha.height != src.height) return;
  // A buffer of another size is dropped, not an error: the picture is still pasted, but the buffer
  // stays as it was.
  if (buffer && (buffer->width != W || buffer->height != H)) buffer = nullptr;
  const long double k = std::clamp<long double>(strength, 0.0L, 1.0L);
  // The scaled opacity of every alpha level, floored as each pixel would be.
  int scaled[256];
  // With k = 0.5, level 128 becomes 64 and 255 becomes 127.
  for (int v = 0; v < 256; ++v) scaled[v] = int(core::Floor(k * v));
  for (int j = 0; j < src.height; ++j) {
    int y = at.y + j;
    // Row -1 of a target 100 high lands on row 99. A src larger than the target meets some pixels
    // again, and each pass blends over the last.
    if (at.loop) y = core::floored_mod(y, H);
    if (y >= 0 && y < H) {
      const std::uint32_t* s = src.pixels.data() + std::size_t(j) * std::size_t(src.width);
      const std::uint32_t* al = alpha.pixels.data() + std::size_t(j) * std::size_t(src.width);
      std::uint32_t* row = target.pixels.data() + std::size_t(y) * std::size_t(W);
      std::uint32_t* brow = buffer ? buffer->pixels.data() + std::size_t(y) * std::size_t(W) : nullptr;
      for (int i = 0; i < src.width; ++i) {
        int x = at.x + i;
        if (at.loop) x = core::floored_mod(x, W);
        else if (x < 0 || x >= W) continue;
        const int a = scaled[alpha_of(al[i])];
        const std::uint32_t d = row[x], c = s[i];
        // Channel by channel: 100 under 200 at opacity 127 gives (128 * 100 + 127 * 200) / 255 =
        // 149.
        row[x] = m.uni(blend(m.r(d), core::red_of(c), a), blend(m.g(d), core::green_of(c), a),
                       blend(m.b(d), core::blue_of(c), a));
        if (brow) {
          const std::uint32_t bv = brow[x];
          // Opacity 127 over a stored 128 gives (65025 - 128 * 127) / 255 = 191; the combined
          // level is never below the stored one.
          const int ra = combine(a, alpha_of(m.r(bv), m.g(bv), m.b(bv)));
          brow[x] = m.uni(ra, ra, ra);
        }
      }
    }
    // Rows that fall outside the target are reported too, so the count still ends at src.height.
    core::report(progress, j + 1, src.height);
  }
}

void render(core::Image32& picture, const core::Image32& alpha, Background bg, std::uint32_t fc, std::uint32_t bc,
            const core::ProgressFn& progress) {
  if (alpha.width != picture.width || alpha.height != picture.height) return;
  // Grid also ends up with bc here, but the loop takes grid_colour instead and leaves plain
  // unread.
  const std::uint32_t plain = bg == Background::Black ? 0u
                              : bg == Background::White ? core::rgb(255, 255, 255)
                              : bg == Background::Fc    ? fc
                                                        : bc;
  for (int y = 0; y < picture.height; ++y) {
    std::uint32_t* row = picture.pixels.data() + std::size_t(y) * std::size_t(picture.width);
    const std::uint32_t* al = alpha.pixels.data() + std::size_t(y) * std::size_t(picture.width);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t back = bg == Background::Grid ? grid_colour(x, y) : plain, p = row[x];
      const int a = alpha_of(al[x]);
      // Opacity 255 keeps the pixel and 0 gives the pure background; 50 over grid grey 200 at
      // opacity 51 gives 170.
      row[x] = core::rgb(blend(core::red_of(back), core::red_of(p), a), blend(core::green_of(back), core::green_of(p), a),
                         blend(core::blue_of(back), core::blue_of(p), a));
    }
    core::report(progress, y + 1, picture.height);
  }
}

// The whole pixel value is compared, without tolerance: one step off key in one channel already
// makes the mask white.
core::Image32 mask(const core::Image32& picture, std::uint32_t key, const core::ProgressFn& progress) {
  core::Image32 out = core::rows_to_come(picture.width, picture.height);   // no wait before the first row
  for (int y = 0; y < picture.height; ++y) {
    core::rows_up_to(out, y);
    const std::size_t row = std::size_t(y) * std::size_t(picture.width);
    for (int x = 0; x < picture.width; ++x)
      out.pixels[row + std::size_t(x)] = picture.pixels[row + std::size_t(x)] == key ? 0u : core::rgb(255, 255, 255);
    core::report(progress, y + 1, picture.height);
  }
  return out;
}

}  // namespace imaging::alpha
