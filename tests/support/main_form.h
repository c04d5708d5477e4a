// The main window and the new-picture dialog, created once for the suites that need them.
#pragma once

class TForm1;

namespace support {
// Form1 (with the palette window Form3, Form2 and the message box Form12, which it shows),
// created on first use.
TForm1* main_form();
}  // namespace support
