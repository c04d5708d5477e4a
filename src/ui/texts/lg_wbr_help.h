// src/ui/texts/lg_wbr_help.h: the help lines of the WBR command words (unit Lg), by the word's index
// in the command word table: the syntax line and the title. An index outside 0..24 leaves s as
// it was.
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"

namespace Lg {
void WBH(std::int32_t num, AnsiString& s);
void WBHT(std::int32_t num, AnsiString& s);
}  // namespace Lg
