// src/canvas/controls/menu_switch.cpp: the menu bar switch (PanelM): key 0, the keypad's menu key and
// the switch itself show or hide the fourteen menus of the menu bar.
#include "canvas/form1.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/lg_helpers.h"

void TForm1::RedrawMenu() {
  const bool show = PanelM->Color != Lg::flagoff;
  TMenuItem* root = MainMenu1->Items;
  for (int i = 0; i < root->Count() - 1; ++i) root->Items[i]->Visible = show;
  MainMenu1->Rebuild();
}

void TForm1::PanelMClick(TObject*) {
  PanelM->Color = PanelM->Color == Lg::flagoff ? Lg::flagon : Lg::flagoff;
  RedrawMenu();
}
