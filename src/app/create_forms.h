// Creation of the program's windows, in the order the start-up relies on.
#pragma once

namespace app {
// Makes every window, Form1 .. Form43 (each through Application->CreateForm), in the fixed order;
// a window that exists already is kept.
void create_forms();
// What the program makes at start, in two steps. The first makes the start-up window alone
// (start_window) or, where a caller wants the main window at once, the main and start-up windows
// (create_first_forms). The second makes the main window if it is missing, then the windows the
// start-up sequence reads settings into straight (palette, music generator, browser); the
// start-up window runs it while its timer runs, so that their making and the timer's wait
// overlap. Every other window is made on its first use (platform::LateForm) and then gets its
// captions and what the sequence gave it (late_windows.h); the chat settings the sequence reads
// wait in plain data for their window (net/form30.h).
// Whatever may need the sequence's windows before then (an error report, an end signal) calls
// create_other_forms() first; it makes only what is missing.
void start_window();
void create_first_forms();
void create_other_forms();
// Makes the main window if it is missing, names it the main form and does what its first show
// does before the start-up window shows (program_life.cpp): the start-up window shown first
// makes it while its timer runs.
void make_main_window();
// True while create_other_forms() runs (a window's creation may pump messages meanwhile).
bool making_other_forms();
}  // namespace app
