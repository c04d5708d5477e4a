// Main and pop-up menus. A menu item keeps its own state; the Qt menu is rebuilt from it when
// shown. Shortcuts are matched by the platform's key dispatch on virtual-key codes (so they
// follow the physical key), before the form's OnKeyDown; an item's shortcut works while it is
// enabled, also when it or its parent is hidden. Setting Checked from code fires nothing.
#pragma once
#include "platform/controls.h"
#include "platform/keyboard.h"

class QMenu;
class QMenuBar;
class TImageList;
class TMenu;

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  platform::Field<AnsiString> Caption;        // "-" makes a separator; "&" marks the accelerator
  platform::Field<TShortCut> ShortCut{0};
  platform::Field<bool> Checked{false}, Enabled{true}, Visible{true}, RadioItem{false};
  platform::Field<bool> Default{false};       // shown in bold: the item a double click would run
  platform::Field<int> GroupIndex{0};
  platform::Field<int> ImageIndex{-1};
  platform::Field<AnsiString> Hint;
  TNotifyEvent OnClick;
  ItemList<TMenuItem> Items;

  int Count() const { return Items.Count(); }
  TMenuItem* Parent() const { return m_parent; }
  int MenuIndex() const;
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Delete(int index);   // removes and frees the item
  void Remove(TMenuItem* item);   // takes the item out without freeing it
  void Clear();
  // What a user's choice does: a radio item checks itself (unchecking its group), then OnClick.
  void Click();
  // The enabled item (this or below) with the shortcut, or nullptr.
  TMenuItem* FindShortCut(TShortCut sc);
  // For the platform: fills a Qt menu with the visible sub-items.
  void fill_qmenu(QMenu* menu);

private:
  friend class TMenu;
  TMenuItem* m_parent = nullptr;
  TMenu* m_menu = nullptr;   // set on the root item of a menu
};

class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* const Items;   // the invisible root; its sub-items are the menu
  TImageList* Images = nullptr;   // icons of the items, by ImageIndex
  // Runs the item with this shortcut, if any; true when one ran.
  bool IsShortCut(TShortCut sc);
};

// A form's menu bar (set TForm::Menu). The bar is rebuilt after item changes via Rebuild();
// with no visible top-level item it is hidden and the client area takes its place. A caption's
// '&' marks its accelerator ("&&" is a plain '&'). From the keyboard (keyboard.h dispatches the
// keys the program leaves alone): F10 and Alt alone open the bar's first menu, Alt and a title's
// accelerator that title's.
class TMainMenu : public TMenu {
public:
  explicit TMainMenu(TComponent* AOwner);
  void Rebuild();
  void attach_bar(QMenuBar* bar);   // for TForm
  bool bar_shown() const;
  // Opens the first enabled title that has items, its first item current; false when none.
  bool open_bar();
  // Opens the enabled title whose accelerator is on the key; false when none has it.
  bool open_by_mnemonic(WORD vk);
  // A key while the keys have made a title without items current (Left or Right from an open
  // menu): Enter, Space and Down run its command, Left and Right go on to the next titles,
  // Escape leaves the bar. True when the key was the bar's.
  bool title_key(WORD vk);
  // What F10 and Alt alone do while the bar is hidden (the program shows the menu another way);
  // unset, nothing.
  TNotifyEvent on_menu_key_without_bar;

private:
  bool open_title(class QAction* title);
  void leave_bar();
  QMenuBar* m_bar = nullptr;
};

class TPopupMenu : public TMenu {
public:
  explicit TPopupMenu(TComponent* AOwner);
  TNotifyEvent OnPopup;
  TObject* PopupComponent = nullptr;
  // Shows the menu at a screen point and returns once it is closed (the chosen item's
  // OnClick has run by then). Tests script it through the modal answers: an answer's
  // action runs instead of the menu.
  void Popup(int X, int Y);
};
