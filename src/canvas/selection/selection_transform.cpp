// TForm1: the selection transforms that work pixel by pixel: rotation with its twists, special
// paste, and tile (also from the multibuffer's pictures).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/open_state.h"
#include "canvas/selection/rotation_kernel.h"
#include "canvas/selection/multibuffer_state.h"
#include "canvas/tool_hooks.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/form20.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"


#include "core/pascal.h"

namespace {
using canvas::ert_text;
using canvas::gr_text;

using core::floored_mod;

// The selection cut to the picture, as [x0, x1) by [y0, y1).
struct Span {
  int x0, y0, x1, y1;
};
Span selection_span(const TBitmap* b) {
  return {std::max(Unit1::SelX, 0), std::max(Unit1::SelY, 0), int(std::min<std::int64_t>(std::int64_t(Unit1::SelX) + Unit1::SelW, b->Width)),
          int(std::min<std::int64_t>(std::int64_t(Unit1::SelY) + Unit1::SelH, b->Height))};
}

// A copy of b whose rectangle (cut to b) is filled with one raw pixel value.
TBitmap* copy_with_hole(const TBitmap* b, int x, int y, int w, int h, std::uint32_t value) {
  TBitmap* c = Lg::TBC();
  canvas::assign_in_bands(c, b);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + w, c->Width));
  const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + h, c->Height));
  for (int j = y0; j < y1; ++j) std::fill(c->row32(j) + x0, c->row32(j) + std::max(x0, x1), value);
  return c;
}
}  // namespace

void TForm1::RotateSelection(int ugl, int rottyp, int twityp) {
  if (!Unit1::bm || (Unit1::OldMode && !Unit1::bm256)) return;
  const int w = Unit1::SelW, h = Unit1::SelH;
  if (w <= 0 || h <= 0) return;
  const long double a = ugl * std::numbers::pi_v<long double> / 1800;
  const long double hw = w / 2.0L, hh = h / 2.0L;
  const long double rd = std::sqrt(hw * hw + hh * hh);
  const canvas::RotationBox box =
      canvas::rotation_box(w, h, a, twityp, Unit1::SelX + hw, Unit1::SelY + hh, Unit1::bm->Width, Unit1::bm->Height);
  TBitmap* work = copy_with_hole(Unit1::bm, Unit1::SelX, Unit1::SelY, w, h, platform::pixel_of(GetPalCol(Unit1::BC)));
  TBitmap* work256 =
      Unit1::OldMode ? copy_with_hole(Unit1::bm256, Unit1::SelX, Unit1::SelY, w, h, platform::pixel_of(TColor(Unit1::BC & 255))) : nullptr;
  PrepareProgressBar(gr_text(221), 0, box.fh, 0);
  const long double left = Unit1::SelX + hw - box.fw / 2.0L, top = Unit1::SelY + hh - box.fh / 2.0L;
  for (int j = 0; j < box.fh; ++j) {
    const long double dy = j + 0.5L - box.fh / 2.0L;
    const int yt = int(std::floor(top + j + 0.5L));
    for (int i = 0; i < box.fw; ++i) {
      const long double dx = i + 0.5L - box.fw / 2.0L;
      const long double p = std::sqrt(dx * dx + dy * dy);
      const long double phi = std::atan2(dy, dx);
      const canvas::TwistAngles t = canvas::twist_angles(twityp, a, p, w, h, rd);
      const long double xs = Unit1::SelX + hw + p * std::cos(phi - t.ax);
      const long double ys = Unit1::SelY + hh + p * std::sin(phi - t.ay);
      if (!(xs >= Unit1::SelX && xs < Unit1::SelX + w && ys >= Unit1::SelY && ys < Unit1::SelY + h)) continue;
      const int xt = int(std::floor(left + i + 0.5L));
      if (!IsInBitmap(Unit1::bm, xt, yt)) continue;
      const int sx = int(std::floor(xs)), sy = int(std::floor(ys));
      if (Unit1::istc && GetPica(sx, sy) == Unit1::TCV) continue;
      int colour = 0, index = 0;
      if (rottyp == 0) {
        colour = GetPixelz(Unit1::bm, sx, sy);
        if (Unit1::OldMode) index = GetPixelz(Unit1::bm256, sx, sy) & 255;
      } else {
        colour = GetPixVal(Unit1::bm, double(xs - 0.5L), double(ys - 0.5L), rottyp == 1);
        if (Unit1::OldMode && rottyp == 1) index = Unit1::gpvc;
        if (Unit1::OldMode && rottyp == 2) {
          // The picture shows the snapped colour of the index it gets, so that the two planes
          // of an 8-bit picture never disagree.
          index = GetUniCol24(colour);
          colour = GetPalCol(index);
        }
      }
      SetPixelz(work, xt, yt, colour);
      if (Unit1::OldMode) SetPixelz(work256, xt, yt, index);
    }
    SetProgressBar(j + 1);
  }
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
  Unit1::bm->adopt_pixels(*work);
  Lg::fo(work);
  if (Unit1::OldMode) {
    Unit1::bm256->adopt_pixels(*work256);
    Lg::fo(work256);
  }
  RepaintImg();
}

// ---- special paste

void TForm1::N47Click(TObject*) {
  if (!Unit1::bm || clipboard_empty_refused()) return;
  canvas::tool_hooks::super_paste_from_cb(*this, canvas::pixel_of_centre(Unit1::cx), canvas::pixel_of_centre(Unit1::cy));
}

// ---- tile

void TForm1::Mosaic() {
  if (!Unit1::bm || clipboard_empty_refused() || clipboard_refused_in_3d()) return;
  const int picked = GetColorFromCB();
  if (picked < 0) return;
  const bool keyed = picked == 1;
  const int key = Unit1::TCV;
  AnsiString where, anywhere, defined;
  Lg::FNS(7, where);
  Lg::FNS(8, anywhere);
  Lg::FNS(9, defined);
  AttachSamplesShowBvl(23, 24);
  const int target = ShowBvl(gr_text(164), where, anywhere, defined);
  if (target < 0) return;
  Unit1::istc = false;
  if (target == 1) {
    // Mended: OK with nothing pointed at tiled with whatever colour an earlier pick had left.
    // Nothing pointed at defines no colour to fill: the command stops as on cancel.
    if (GetColorFromPic() != 1) return;
    Unit1::istc = true;
  }
  AttachSamplesShowBvl(27, 28);
  const int order = ShowBvl(gr_text(164), gr_text(176), gr_text(177), gr_text(178));
  if (order < 0) return;
  // The multibuffer as the tile source (24-bit mode): for the grid only when all its pictures
  // have the size of the first.
  bool from_buffer = false;
  if (!Unit1::OldMode && Unit21::bufc > 0) {
    bool same = true;
    for (int k = 1; k < Unit21::bufc; ++k)
      same = same && Unit21::bufr[k]->Width == Unit21::bufr[0]->Width &&
             Unit21::bufr[k]->Height == Unit21::bufr[0]->Height;
    if (order == 1 || same) {
      AttachSamplesShowBvl(43, 44);
      const int source = ShowBvl(gr_text(164), gr_text(262), gr_text(263), gr_text(264));
      if (source < 0) return;
      from_buffer = source == 1;
    }
  }
  int loaded = -1;   // the slot the clipboard holds a copy of
  const auto load_slot = [&](int slot) {
    if (slot == loaded) return;
    Unit1::cbm->Assign(Unit21::bufr[slot]);
    Unit1::cbm->PixelFormat = pf32bit;
    Unit1::wascb = true;
    Unit1::oldtbi = nullptr;
    ZeroBMpointers();
    loaded = slot;
  };
  const auto random_slot = [] { return NextInt() % Unit21::bufc; };
  if (from_buffer) load_slot(random_slot());
  std::vector<int> column_slots;
  if (from_buffer && order == 0) column_slots.resize(std::size_t((std::int64_t(Unit1::SelW) + Unit1::cbm->Width - 1) / Unit1::cbm->Width));
  int density = 1000;
  for (;;) {
    if (order == 1) {
      PrepareForceEff(gr_text(73), gr_text(164), gr_text(75), 0, 100000, density, false);
      density = GetForceEff();
      if (density < 0) return;
    }
    const canvas::LongJob job(gr_text(164));   // each round's, up to its question
    WriteUndo();
    Unit1::lockd = true;
    const Span s = selection_span(Unit1::bm);
    // The tile is the clipboard picture as it stands: the pictures of a grid share one size, but
    // each random stamp from the multibuffer takes its own, read again after it is loaded.
    int tw = 0, th = 0;
    std::int64_t odds = 0;
    const auto take_tile_size = [&] {
      tw = Unit1::cbm->Width;
      th = Unit1::cbm->Height;
      odds = std::int64_t(tw) * th * 25000;   // 64-bit: large tiles overflow 32
    };
    take_tile_size();
    const auto put = [&](int x, int y, int v) {
      if (keyed && v == key) return;
      if (Unit1::istc && GetPica(x, y) != Unit1::TCV) return;
      SetPica(x, y, v);
    };
    PrepareProgressBar(gr_text(164), 0, std::max(0, s.y1 - s.y0), 0);
    for (int y = s.y0; y < s.y1; ++y) {
      for (int x = s.x0; x < s.x1; ++x) {
        if (order == 0) {
          const int i = floored_mod(x - Unit1::SelX, tw), j = floored_mod(y - Unit1::SelY, th);
          if (!column_slots.empty()) {
            if (x == s.x0 && j == 0)
              for (int& slot : column_slots) slot = random_slot();
            if (i == 0 || j == 0) load_slot(column_slots[std::size_t((x - Unit1::SelX) / tw)]);
          }
          put(x, y, GetCB(i, j));
        } else if (NextInt() % odds < density) {
          if (from_buffer) {
            load_slot(random_slot());
            take_tile_size();
          }
          for (int j = 0; j < th; ++j)
            for (int i = 0; i < tw; ++i) {
              const int tx = x + i - tw / 2, ty = y + j - th / 2;
              if (tx >= s.x0 && tx < s.x1 && ty >= s.y0 && ty < s.y1) put(tx, ty, GetCB(i, j));
            }
        }
      }
      SetProgressBar(y - s.y0 + 1);
    }
    Unit1::lockd = false;
    RepaintImg();
    if (order == 0 && !from_buffer) return;   // the grid from the clipboard is drawn once
    AttachSamplesShowBvl(25, 26);
    const int answer = ShowBvlBR(gr_text(164), gr_text(161), gr_text(162), gr_text(163));
    if (answer == 0) return;
    DoUndo();
    if (answer < 0) return;
    Application->ProcessMessages();
  }
}

// ---- rotate command

bool TForm1::rotate_command() {
  Unit20::bw = Unit1::SelW;
  Unit20::bh = Unit1::SelH;
  if (Form20->ShowModal() != mrOk) return true;   // abandoned before the angle: still remembered
  Unit1::istc = false;
  Unit1::TCV = 0;
  const int picked = GetColorFromPicXY(canvas::pixel_of_centre(Unit1::cx), canvas::pixel_of_centre(Unit1::cy), 1);
  if (picked < 0) return false;
  Unit1::istc = picked == 1;
  int si = 0, sp = Unit1::rotmet;
  const int method = canvas::choose_from_list(75, si, sp);
  if (method < 0) return false;
  Unit1::rotmet = method;
  if (Unit1::OldMode && Unit1::rotmet == 2 && !IsUniPal()) {
    Unit1::MsgBoxStop(ert_text(0), ert_text(3));
    return false;
  }
  si = 0, sp = Unit1::twimet;
  const int twist = canvas::choose_from_list(76, si, sp);
  if (twist < 0) return false;
  Unit1::twimet = twist;
  const canvas::LongJob job(gr_text(221));
  WriteUndo();
  RotateSelection(Unit20::curfang, Unit1::rotmet, Unit1::twimet);
  return true;
}
