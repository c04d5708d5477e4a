// The program's message for a file that could not be written: its name, and after it the
// system's reason when known ("No space left on device").
#pragma once
#include <string>

class AnsiString;

namespace canvas {
void report_write_failure(const AnsiString& name, const std::string& why);
}  // namespace canvas
