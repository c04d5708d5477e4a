// src/sound/files/unit31_banks.h: the sound editor's globals of the sound bank browser: the sample
// table of the open bank and the remembered rows of its three list menus (for the life of the
// process, never stored). Defined once in unit31_banks.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "sound/files/bank_kernel.h"

namespace Unit31 {
extern std::vector<dlsinst> dlsinsts;   // samples of the last bank opened, in list order
inline constexpr const auto& notz = banks::kNoteNames;
inline constexpr const auto& badsyms = banks::kBadFileChars;
extern std::int32_t lastdlsi, lastdlsp;     // sample list (menu 65 or 59)
extern std::int32_t lastdls1i, lastdls1p;   // actions (menu 60)
extern std::int32_t lastfori, lastforp;     // file-name format (menu 61)
}  // namespace Unit31
