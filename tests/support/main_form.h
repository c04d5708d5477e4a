// The main window and the new-picture dialog, created once for the suites that need them.
#pragma once

class TForm1;

namespace support {
// Form1 (and Form2, which its new-picture routine shows), created on first use.
TForm1* main_form();
}  // namespace support
