// src/core/resample_kernel.h: the three raster-resize methods over plain pictures; no Qt, no forms.
#pragma once
#include "core/image.h"
#include "core/palette.h"
#include "core/progress.h"

namespace core {

// Simple: each target pixel takes the source pixel at (i * sw / tw, j * sh / th), truncated.
// Values are copied as they are (colours, or palette indexes in 8-bit mode).
core::Image32 resample_simple(const core::Image32& src, int tw, int th, const core::ProgressFn& progress = {});

// Smart: over the source footprint of each target pixel, the area-weighted mean colour; the pixel
// takes the value of the first footprint piece whose colour lies nearest that mean. With palette,
// values are indexes (low byte) into it; without, values are colours 0x00BBGGRR.
core::Image32 resample_smart(const core::Image32& src, const core::Palette768* palette, int tw, int th,
                             const core::ProgressFn& progress = {});

// Universal: colours enlarged by bilinear sampling along each side that grows, then shrunk by
// area averaging (channels truncated). Colours in, colours out; 8-bit callers snap the result.
core::Image32 resample_universal(const core::Image32& colours, int tw, int th, const core::ProgressFn& progress = {});

}  // namespace core
