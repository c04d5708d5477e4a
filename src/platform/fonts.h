// The fonts of the screen: the names a font list offers.
#pragma once
#include <vector>

#include "platform/base/ansistring.h"

namespace platform {
// Installed families and the names of the free stand-in table, sorted without regard to case,
// each once; names that code page 1251 cannot spell are left out.
std::vector<AnsiString> screen_font_names();
// The desktop's font smoothing: fontconfig's anti-alias answer for the default font. Read only;
// false when it cannot be asked.
bool desktop_font_smoothing();
}  // namespace platform
