// src/formats/gif_globals.h: the GIF codec's globals, kept for the frame tools and the byte routines.
// The frame delay and disposal (curgifdelay, curgifclr) belong to the picture state of Unit1.
#pragma once
#include <array>
#include <cstdint>

namespace Unit1 {
extern int bppx;                  // colour table bits: set by the reader, used by the writer
extern bool curgiftrans;          // the last control extension read had its transparency flag
extern int curgiftranscol;        // its transparent index
extern int lbgindex;              // background index of the last screen descriptor read
extern bool interlace;            // interlace flag of the last image descriptor read
extern std::int64_t lastgifclrpos;  // offset of the control extension's packed byte, last GIF written
extern int lastgifclrbyt;         // the value written there
extern std::array<std::uint8_t, 256> block;  // the last sub-block read by ReadBlock
extern int lastreadblen;          // bytes obtained by the last Readb: 1, or 0 at the end
extern std::int32_t lastfc;       // foreground colour (0x00BBGGRR) stored before each GIF read

inline constexpr int HSIZE = 5003;  // size of the encoder's hash tables
inline constexpr int BITS = 12;     // largest LZW code size
}  // namespace Unit1
