// src/canvas/picture/open_state.h: state of the central open routine that its callers read and set.
#pragma once

namespace Unit1 {
extern bool opnerr;        // the last run of N6Click obtained no picture
extern bool LoadPNGmask;   // the next PNG read yields its alpha as a grey picture
extern bool IsPNGmasked;   // the last PNG read carried transparency
}  // namespace Unit1
