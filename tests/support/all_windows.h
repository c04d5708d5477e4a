// Every window of the program, for the suites that look at all of them.
#pragma once
#include <functional>

class TForm;

namespace support {
// Makes the 43 windows (once per test program) and captions them in Russian, with the language
// marks of the main menu set, as the start-up does in Russian.
void all_windows_in_russian();

// Shows form modally, runs act while it shows (after its show handler laid it out) and closes it;
// what the show handler asks is answered with Cancel.
void while_shown(TForm* form, const std::function<void()>& act);
}  // namespace support
