// src/shell/front_end.h: the state of the music generator's main-menu items (the handlers are
// TForm1 members, see canvas/form1.h).
#pragma once

namespace Unit1 {
extern int lastvribset;      // the settings row chosen last
extern int altpsi, altpsp;   // first visible row and cursor row of the save menu
}  // namespace Unit1
