// TForm1: the guide marks menu and the stored areas menu of the Commands menu.
#include <cmath>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/shell/list_choice.h"
#include "canvas/commands/marks_kernel.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"

using canvas::gr_text;
using canvas::kAreaLimit;
using canvas::kMarkLimit;

namespace {

void marks_error(int text) { Unit1::MsgBoxStop(gr_text(text), gr_text(222)); }
void areas_error(int text) { Unit1::MsgBoxStop(gr_text(text), gr_text(381)); }

// Adds marks of the given kinds at the cursor when they all fit; false after the refusal.
bool add_at_cursor(std::initializer_list<int> kinds) {
  using namespace Unit1;
  if (metkacount + int(kinds.size()) > kMarkLimit) {
    marks_error(223);
    return false;
  }
  const int w = bm ? int(bm->Width) : 0, h = bm ? int(bm->Height) : 0;
  for (int kind : kinds) metkas[metkacount++] = canvas::mark_at_cursor(kind, cx, cy, w, h, pka);
  return true;
}

}  // namespace

void TForm1::marks_menu() {
  using namespace Unit1;
  const int row = canvas::choose_from_list(6, lastmetsi, lastmetsp);
  if (row < 0) return;
  const int w = bm ? int(bm->Width) : 0, h = bm ? int(bm->Height) : 0;
  const int crow = canvas::pixel_of_centre(cy), ccolumn = canvas::pixel_of_centre(cx);
  bool changed = false;
  switch (row) {
    case 0: changed = add_at_cursor({1}); break;
    case 1: changed = add_at_cursor({3}); break;
    case 2: changed = add_at_cursor({5}); break;
    case 3: changed = add_at_cursor({2}); break;
    case 4: changed = add_at_cursor({4}); break;
    case 5: changed = add_at_cursor({6}); break;
    case 6: changed = add_at_cursor({1, 2}); break;
    case 7: changed = add_at_cursor({3, 4}); break;
    case 8: changed = add_at_cursor({5, 6}); break;
    case 9: {
      if (SelW < 1 || SelH < 1) break;
      PrepareForceEff(gr_text(226), gr_text(227), gr_text(228), 1, SelW, 1, false);
      const int hstep = GetForceEff();
      if (hstep < 1) break;
      PrepareForceEff(gr_text(226), gr_text(229), gr_text(230), 1, SelH, hstep <= SelH ? hstep : 1, false);
      const int vstep = GetForceEff();
      if (vstep < 1) break;
      canvas::add_mark_grid(metkas, metkacount, SelX, SelY, SelW, SelH, hstep, vstep);
      RepaintImg();
      if (metkacount >= kMarkLimit) marks_error(223);
      break;
    }
    case 10:
    case 11:
    case 12:
    case 13:
      if (metkacount <= 0) {
        marks_error(224);
        break;
      }
      changed = true;
      if (row == 10) --metkacount;
      else if (row == 13) metkacount = 0;
      else if (row == 11)
        canvas::remove_marks(metkas, metkacount, [&](const Metka& m) { return canvas::mark_on_row(m, crow, h, pka); });
      else
        canvas::remove_marks(metkas, metkacount,
                             [&](const Metka& m) { return canvas::mark_on_column(m, ccolumn, w, pka); });
      break;
    default: break;
  }
  if (changed) RepaintImg();
}

void TForm1::areas_menu() {
  using namespace Unit1;
  Lg::menn.clear();
  for (int i = 0; i < areacount; ++i) Lg::menn.push_back(canvas::area_row(i + 1, areas[i]));
  int si = lastareasi, sp = lastareasp;
  if (si + sp > areacount + 2) si = 0, sp = 2;   // remembered rows beyond the list
  const int row = canvas::choose_from_list(14, si, sp);
  if (row < 0) return;
  lastareasi = si;
  lastareasp = sp;
  switch (row) {
    case 0:
      if (areacount <= 0) areas_error(383);
      else areacount = 0;
      break;
    case 1:
      if (areacount <= 0) areas_error(383);
      else --areacount;
      break;
    case 2:
      if (areacount >= kAreaLimit) areas_error(382);
      else areas[areacount++] = Area{SelX, SelY, SelW, SelH};
      break;
    default:
      if (row - 3 < areacount) {
        const Area& a = areas[row - 3];
        SelX = a.x, SelY = a.y, SelW = a.w, SelH = a.h;
        CheckSelBorders();
        RepaintImg();
      }
      break;
  }
}
