// TForm1: the guide marks menu and the stored areas menu of the Commands menu.
#include <cmath>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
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

// Runs the two list menus that edit the guide marks and the stored areas, both held in Unit1 as an
// array with a count. Each menu turns the row returned by choose_from_list into a change of its
// array, and refusals go to the message boxes here. The arithmetic of marks is left to the kernel,
// which gets the picture size, or 0 by 0 without a picture. Mark changes end in a repaint; of the
// area commands only recalling one does.
void marks_error(int text) { Unit1::MsgBoxStop(gr_text(text), gr_text(222)); }
void areas_error(int text) { Unit1::MsgBoxStop(gr_text(text), gr_text(381)); }

// Adds marks of the given kinds at the cursor when they all fit; false after the refusal.
bool add_at_cursor(std::initializer_list<int> kinds) {
  // Tested for the whole group before anything is written, so a pair goes in complete or not at
  // all: at 999 marks {1, 2} would make 1001 and is refused, while a single mark still fits.
  if (Unit1::metkacount + int(kinds.size()) > kMarkLimit) {
    marks_error(223);
    return false;
  }
  const int w = Unit1::bm ? int(Unit1::bm->Width) : 0, h = Unit1::bm ? int(Unit1::bm->Height) : 0;
  for (int kind : kinds) Unit1::metkas[Unit1::metkacount++] = canvas::mark_at_cursor(kind, Unit1::cx, Unit1::cy, w, h, Unit1::pka);
  return true;
}

}  // namespace

void TForm1::marks_menu() {
  // The remembered position is passed by reference and written back only when a row is chosen, so
  // a cancelled menu leaves it alone.
  const int row = canvas::choose_from_list(6, Unit1::lastmetsi, Unit1::lastmetsp);
  if (row < 0) return;
  const int w = Unit1::bm ? int(Unit1::bm->Width) : 0, h = Unit1::bm ? int(Unit1::bm->Height) : 0;
  const int crow = canvas::pixel_of_centre(Unit1::cy), ccolumn = canvas::pixel_of_centre(Unit1::cx);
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
      // Without a selection there is no range for the steps, and the command ends silently.
      if (Unit1::SelW < 1 || Unit1::SelH < 1) break;
      PrepareForceEff(gr_text(226), gr_text(227), gr_text(228), 1, Unit1::SelW, 1, false);
      const int hstep = GetForceEff();
      if (hstep < 1) break;
      PrepareForceEff(gr_text(226), gr_text(229), gr_text(230), 1, Unit1::SelH, hstep <= Unit1::SelH ? hstep : 1, false);
      const int vstep = GetForceEff();
      if (vstep < 1) break;
      canvas::add_mark_grid(Unit1::metkas, Unit1::metkacount, Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH, hstep, vstep);
      // Repainted here, before the message box, so the new marks already show behind it; changed
      // stays false to avoid a second repaint.
      RepaintImg();
      if (Unit1::metkacount >= kMarkLimit) marks_error(223);
      break;
    }
    case 10:
    case 11:
    case 12:
    case 13:
      if (Unit1::metkacount <= 0) {
        marks_error(224);
        break;
      }
      changed = true;
      // Only the count drops; the old entry stays in the array until the next added mark
      // overwrites it.
      if (row == 10) --Unit1::metkacount;
      else if (row == 13) Unit1::metkacount = 0;
      else if (row == 11)
        canvas::remove_marks(Unit1::metkas, Unit1::metkacount, [&](const Unit1::Metka& m) { return canvas::mark_on_row(m, crow, h, Unit1::pka); });
      else
        canvas::remove_marks(Unit1::metkas, Unit1::metkacount,
                             [&](const Unit1::Metka& m) { return canvas::mark_on_column(m, ccolumn, w, Unit1::pka); });
      break;
    default: break;
  }
  if (changed) RepaintImg();
}

void TForm1::areas_menu() {
  Lg::menn.clear();
  // Rows 0 to 2 are commands, so area i is answered as row i + 3; the list must be filled before
  // the menu opens.
  for (int i = 0; i < Unit1::areacount; ++i) Lg::menn.push_back(canvas::area_row(i + 1, Unit1::areas[i]));
  int si = Unit1::lastareasi, sp = Unit1::lastareasp;
  // The last row is areacount + 2: with 4 areas it is 6, and a remembered 7 falls back to row 2.
  if (si + sp > Unit1::areacount + 2) si = 0, sp = 2;   // remembered rows beyond the list
  const int row = canvas::choose_from_list(14, si, sp);
  if (row < 0) return;
  Unit1::lastareasi = si;
  Unit1::lastareasp = sp;
  switch (row) {
    case 0:
      if (Unit1::areacount <= 0) areas_error(383);
      else Unit1::areacount = 0;
      break;
    case 1:
      if (Unit1::areacount <= 0) areas_error(383);
      else --Unit1::areacount;
      break;
    case 2:
      if (Unit1::areacount >= kAreaLimit) areas_error(382);
      else Unit1::areas[Unit1::areacount++] = Unit1::Area{Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH};
      break;
    default:
      if (row - 3 < Unit1::areacount) {
        const Unit1::Area& a = Unit1::areas[row - 3];
        Unit1::SelX = a.x, Unit1::SelY = a.y, Unit1::SelW = a.w, Unit1::SelH = a.h;
        // The stored rectangle does not record the picture's size, so the borders are checked
        // before the repaint uses it.
        CheckSelBorders();
        RepaintImg();
      }
      break;
  }
}
