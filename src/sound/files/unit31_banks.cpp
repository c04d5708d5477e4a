// src/sound/files/unit31_banks.cpp: the one definition of the sound bank browser's globals.
#include "sound/files/unit31_banks.h"

namespace Unit31 {
std::vector<dlsinst> dlsinsts;
std::int32_t lastdlsi = 0, lastdlsp = 0;
std::int32_t lastdls1i = 0, lastdls1p = 0;
std::int32_t lastfori = 0, lastforp = 0;
}  // namespace Unit31
