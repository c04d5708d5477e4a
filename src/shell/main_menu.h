// src/shell/main_menu.h: the main menu's click handlers under the names its table gives them.
// Those defined in src/app (exit, language, test crash, safe restart, About, update check) are
// added by the program at start (app::install_hooks), before the main window is made.
#pragma once
#include <string>
#include <vector>

class TForm1;
class TObject;

namespace shell::main_menu {
using Handler = void (TForm1::*)(TObject*);

// Adds a handler the table names; one of the same name is replaced.
void add_handler(const std::string& name, Handler handler);
// The handler of that name; std::logic_error when there is none, so that no item of the menu
// is silently dead.
Handler handler(const std::string& name);
// Every item of the menu table that has a handler, with the handler's name, in table order.
struct HandledItem {
  std::string item;
  std::string handler;
};
std::vector<HandledItem> handled_items();
}  // namespace shell::main_menu
