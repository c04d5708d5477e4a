// src/ui/unit9.cpp: the list menu's globals and its cursor moves.
#include "ui/unit9.h"

namespace Unit9 {
std::int32_t numer = 0;
std::int32_t cursub = 0;
std::int32_t pushedlast = -1;
List L;
std::array<std::int32_t, 4> slot1{};
std::array<std::int32_t, 4> slot2{};
std::vector<std::int32_t> delays;
std::vector<std::int32_t> clers;

std::int32_t GetIndex() {
  const std::int32_t idx = L.si + L.sp;
  // Mended: an empty list (or a position past its end) used to answer an item that is not there.
  return idx >= 0 && idx < L.ic ? idx : -1;
}
}  // namespace Unit9

namespace ui {

void list_down(Unit9::List& l) {
  const int idx = l.si + l.sp;
  if (idx >= l.ic - 1) {
    l.si = 0;
    l.sp = 0;
  } else if (l.sp == l.he - 1) {
    l.si += 1;
  } else {
    l.sp += 1;
  }
}

namespace {
void wrap_to_last(Unit9::List& l) {
  if (l.ic == 0) {   // mended: an empty list has no last item to wrap to
    l.si = 0;
    l.sp = 0;
  } else if (l.ic >= l.he) {
    l.sp = l.he - 1;
    l.si = l.ic - l.he;
  } else {
    l.sp = l.ic - 1;
    l.si = 0;
  }
}
}  // namespace

void list_up(Unit9::List& l) {
  const int idx = l.si + l.sp;
  if (idx <= 0) wrap_to_last(l);
  else if (l.sp == 0) l.si -= 1;
  else l.sp -= 1;
}

void list_page_down(Unit9::List& l) {
  const int idx = l.si + l.sp;
  if (idx + l.he < l.ic) {
    l.si = idx + 1;
    l.sp = l.he - 1;
  } else {
    l.si = 0;
    l.sp = 0;
  }
}

void list_page_up(Unit9::List& l) {
  const int idx = l.si + l.sp;
  if (idx - l.he > 0) {
    l.si = idx - l.he;
    l.sp = 0;
  } else {
    wrap_to_last(l);   // from item he itself this wraps to the end rather than stopping at 0
  }
}

bool list_keep_cursor_visible(Unit9::List& l) {
  if (l.ic <= 0) return false;
  bool moved = false;
  if (l.sp > l.he - 1) {
    l.si += l.sp - (l.he - 1);
    l.sp = l.he - 1;
    moved = true;
  }
  if (l.sp < 0) {
    l.si -= -l.sp;
    l.sp = 0;
    moved = true;
  }
  return moved;
}

}  // namespace ui
