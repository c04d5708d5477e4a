// src/ui/unit9.h: state of the list menu (menu number, page, key-up guard, the list, slots and
// the frame list's delays and effects), shared by the list window and its callers.
#pragma once
#include "platform/base/ansistring.h"

#include <array>
#include <cstdint>
#include <vector>

class TBitmap;

namespace Unit9 {

struct List {
  std::int32_t si = 0;              // item shown in the first visible row
  std::int32_t sp = 0;              // cursor row within the visible rows; the item is si + sp
  std::int32_t ic = 0;              // items on the current page
  std::int32_t he = 0;              // visible rows
  std::vector<AnsiString> Items;    // captions, ic of them
  std::vector<bool> enables;        // one flag per item, all true after MenuInit
  std::vector<TBitmap*> Imgs;       // reserved, never filled
  std::array<std::int32_t, 4> slot1{}, slot2{};   // reserved, never used (see Unit9::slot1/2)
};

extern std::int32_t numer;        // menu number: 1..82 first table, -1..-18 second table
extern std::int32_t cursub;       // current page; callers set 0
extern std::int32_t pushedlast;   // last key down in the list window; callers set -1
extern List L;
extern std::array<std::int32_t, 4> slot1;   // saved si per slot
extern std::array<std::int32_t, 4> slot2;   // saved sp per slot
extern std::vector<std::int32_t> delays;    // menu 8: delay of each item in ms
extern std::vector<std::int32_t> clers;     // menu 8: frame effect of each item, 1..3

// The chosen item, L.si + L.sp; -1 ("no choice") when that is not an item of the list, as on
// an empty list. Callers treat -1 like Cancel.
std::int32_t GetIndex();

}  // namespace Unit9

namespace ui {

// Cursor moves of the list menu; they change si and sp only. Each wraps at the ends.
void list_down(Unit9::List& l);
void list_up(Unit9::List& l);
void list_page_down(Unit9::List& l);
void list_page_up(Unit9::List& l);
// Brings the cursor back into the visible rows by scrolling; true when si changed.
bool list_keep_cursor_visible(Unit9::List& l);

}  // namespace ui
