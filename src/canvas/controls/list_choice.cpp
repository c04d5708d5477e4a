// src/canvas/controls/list_choice.cpp: a question of the main window put as a list menu, over the
// shared list window (ui/form9.h).
#include "canvas/controls/list_choice.h"

#include "platform/forms.h"
#include "ui/form9.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace canvas {
int choose_from_list(int menu, int& si, int& sp) {
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = menu >= 0 ? Lg::Menu(0, -2, menu) : Lg2::Menu(0, -2, -menu);
  Unit9::numer = menu;
  Form9->MenuInit();
  Unit9::L.si = si;
  Unit9::L.sp = sp;
  Form9->MenuRepaint(Form9->Image1, Form9->Image2);
  if (Form9->ShowModal() != mrOk) return -1;
  const int chosen = Unit9::GetIndex();
  if (chosen < 0) return -1;
  si = Unit9::L.si;
  sp = Unit9::L.sp;
  return chosen;
}
}  // namespace canvas
