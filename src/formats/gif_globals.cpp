// src/formats/gif_globals.cpp: the one definition of each GIF codec global, with its start value.
#include "formats/gif_globals.h"

namespace Unit1 {
int bppx = 8;
bool curgiftrans = false;
int curgiftranscol = -1;
int lbgindex = -1;
bool interlace = false;
std::int64_t lastgifclrpos = -1;
int lastgifclrbyt = -1;
std::array<std::uint8_t, 256> block{};
int lastreadblen = -1;
std::int32_t lastfc = 0;
}  // namespace Unit1
