// The font text source on disk: converting "~~~~~.tmp" beside a target into the MLF font file.
#pragma once
#include "platform/base/ansistring.h"

namespace text {
// Name of the font text source, in the folder of the font file to be written.
inline constexpr const char* kFontSourceName = "~~~~~.tmp";

// Reads the source in the folder of target, writes the font file target (replacing it) and
// deletes the source. A missing source, a malformed one or a target that cannot be written
// throws EInOutError; then the source stays and an existing target is untouched.
void convert_font_source_file(const AnsiString& target);
}  // namespace text
