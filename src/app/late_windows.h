// src/app/late_windows.h: what a window made on its first use gets of the start-up, so that it
// comes up as it would have had it been made at start.
#pragma once

class TForm;

namespace app {
// Installed as the platform's hook for windows made on first use: the captions of the current
// language (once the start-up has captioned the windows) and what the start-up sequence gave
// that window in the steps it has done (form4.cpp).
void window_made_late(TForm* f);
// The captions of the current language for that window alone, as Unit1::Recreation gives them;
// nothing before the first Recreation (recreation.cpp).
void recaption_window(TForm* f);
}  // namespace app
