// src/canvas/controls/list_choice.h: a question of the main window put as a list menu.
#pragma once

namespace canvas {
// Shows list menu `menu` (negative: menu -menu of the second table) at the remembered rows; the
// chosen item (rows remembered again), or -1.
int choose_from_list(int menu, int& si, int& sp);
}  // namespace canvas
