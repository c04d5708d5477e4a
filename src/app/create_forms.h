// Creation of the program's windows, in the order the start-up relies on.
#pragma once

namespace app {
// Makes every window, Form1 .. Form43 (each through Application->CreateForm), in the fixed order;
// a window that exists already is kept.
void create_forms();
// What the program makes at start, in two steps. The first makes the main and start-up windows.
// The second makes the windows the start-up sequence reads settings into straight (palette, music
// generator, browser); the start-up window runs it while its timer runs, so that their making and
// the timer's wait overlap. Every other window is made on its first use (platform::LateForm) and
// then gets its captions and what the sequence gave it (late_windows.h); the chat settings the
// sequence reads wait in plain data for their window (net/form30.h).
// Whatever may need the sequence's windows before then (an error report, an end signal) calls
// create_other_forms() first; it makes only what is missing.
void create_first_forms();
void create_other_forms();
// True while create_other_forms() runs (a window's creation may pump messages meanwhile).
bool making_other_forms();
}  // namespace app
