// The program's run as the windows see it.
#include "ui/program_state.h"

std::vector<AnsiString> program_args;

namespace Unit4 {
AnsiString lastm;
bool wasbr = false;
bool skipexcepts = false;
}  // namespace Unit4
