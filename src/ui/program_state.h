// src/ui/program_state.h: what the windows know of the program's run: its arguments and the
// crash trap's flags about the browser's runs.
#pragma once
#include <vector>

#include "platform/base/ansistring.h"

// Process arguments after the program name, as the command line gave them.
extern std::vector<AnsiString> program_args;

namespace Unit4 {
extern AnsiString lastm; // text of the last exception
extern bool wasbr;       // an exception reached the crash trap
extern bool skipexcepts; // the browser runs: the crash trap rebuilds it instead of the crash window
}  // namespace Unit4
