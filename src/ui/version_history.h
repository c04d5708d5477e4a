// src/ui/version_history.h: the program's own release notes, compiled in, in both languages.
#pragma once
#include "platform/base/ansistring.h"

namespace ui {
// The history named "HISTRU" (Russian) or "HISTEN" (English), any letter case: code page 1251,
// CR LF line ends, newest release first. Another name gives an empty text.
AnsiString history_resource(const AnsiString& name);
}  // namespace ui
