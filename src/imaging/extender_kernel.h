// src/imaging/extender_kernel.h: the pixel-art enlargers: each source pixel becomes a block of 2 by
// 2, 3 by 3 or the internal clipboard's size whose cells follow the pixel and its eight
// neighbours. Pure code over mode values: no Qt, no forms, no globals.
#pragma once
#include <cstdint>

#include "core/image.h"
#include "core/progress.h"
#include "imaging/effects/effect_plane.h"

namespace imaging {

struct ExtenderSpec {
  int item = 4;                  // a kernel item: 0-4, 6-8, 14-16, 19-21
  int type = 0;                  // items 0 and 19-21: 0 Standard, 1 Mild
  bool background = false;       // the background colour is on
  std::uint32_t bg = 0;          // its mode value
  const core::Image32* clipboard = nullptr;   // item 16: the internal clipboard's mode values
  std::uint32_t wfc = 0, wbc = 0;             // item 16: the saved foreground and background
};

// Growth of each side for a kernel item (the clipboard's size for item 16: 0 here).
int extender_scale(int item);

// The enlarged picture of src (mode values, rows from the top). Channels come from m, and every
// computed colour is written as m.uni; source columns are visited left to right, each top to
// bottom, which fixes the order of item 15's draws. Progress per source column.
core::Image32 extend(const core::Image32& src, const effects::Mode& m, const ExtenderSpec& spec,
                     effects::Random& rnd, const core::ProgressFn& progress);

}  // namespace imaging
