// src/music/vrib_settings.h: the music generator's settings file (vrib.ini) in the program
// folder. The start-up window's routines of the same names call these.
#pragma once

namespace music {
void check_vrib_ini();   // writes the current settings when there is no file
void save_vrib_ini();
void load_vrib_ini();
}  // namespace music
