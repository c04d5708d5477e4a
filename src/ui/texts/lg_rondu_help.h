// src/ui/texts/lg_rondu_help.h: the help lines of the 3D program's command words (unit Lg2), by the
// word's index in the command word table (n c sc d t o g x): the syntax line and the title. An
// index outside 0..7 leaves s as it was.
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"

namespace Lg2 {
void RNH(std::int32_t num, AnsiString& s);
void RNHT(std::int32_t num, AnsiString& s);
}  // namespace Lg2
