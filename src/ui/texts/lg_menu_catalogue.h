// src/ui/texts/lg_menu_catalogue.h: the fixed texts of the list menus, as compiled-in tables (UTF-8
// source text; the lookup converts to code page 1251). Internal to the list-menu texts.
#pragma once

namespace ui {

struct MenuText {
  const char* ru;
  const char* en;
};

// One menu of a table. A null title means the title is composed at run time; items may be
// followed or replaced by a run-time list (see lg_menu.cpp).
struct MenuDef {
  int number;
  MenuText title;
  const MenuText* items;
  int count;
};

const MenuDef* lg_menu_def(int number);    // menus 1..82 of the first table, nullptr for none
const MenuDef* lg2_menu_def(int number);   // menus 1..18 of the second table, nullptr for none

}  // namespace ui
