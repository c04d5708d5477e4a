// Creation of every window of the program, in the order the start-up relies on.
#pragma once

namespace app {
// Creates Form1 .. Form43 (each through Application->CreateForm) in the fixed order; a window
// that exists already is kept.
void create_forms();
// The same order in two steps. The first makes the main and start-up windows. The second makes
// the rest, the IRC settings window first; the start-up window runs it while its timer runs,
// so that their making and the timer's wait overlap. The main window's first show draws
// the tool button without its icon when the icon window is not there yet; its show at the end
// of the start-up draws it again, with the icon.
// Whatever may need a window before then (an error report, an end signal) calls
// create_other_forms() first; it makes only what is missing.
void create_first_forms();
void create_other_forms();
// True while create_other_forms() runs (a window's creation may pump messages meanwhile).
bool making_other_forms();
}  // namespace app
