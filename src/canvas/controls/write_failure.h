// The program's messages for a file that could not be written or read: its name, and after it
// the system's reason when known ("No space left on device").
#pragma once
#include <string>

class AnsiString;

namespace canvas {
void report_write_failure(const AnsiString& name, const std::string& why);
void report_read_failure(const AnsiString& name, const std::string& why);
}  // namespace canvas
