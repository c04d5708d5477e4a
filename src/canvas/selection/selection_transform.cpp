// TForm1: the selection transforms that work pixel by pixel: rotation with its twists, special
// paste, tile, and the multibuffer key.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/shell/list_choice.h"
#include "formats/open_routine.h"
#include "canvas/selection/rotation_kernel.h"
#include "canvas/unit1_globals.h"
#include "formats/form21.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "text/unit11.h"
#include "ui/form12.h"
#include "ui/form20.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using namespace Unit1;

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
  return {std::max(SelX, 0), std::max(SelY, 0), int(std::min<std::int64_t>(std::int64_t(SelX) + SelW, b->Width)),
          int(std::min<std::int64_t>(std::int64_t(SelY) + SelH, b->Height))};
}

// A copy of b whose rectangle (cut to b) is filled with one raw pixel value.
TBitmap* copy_with_hole(const TBitmap* b, int x, int y, int w, int h, std::uint32_t value) {
  TBitmap* c = Lg::TBC();
  c->Assign(b);
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + w, c->Width));
  const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + h, c->Height));
  for (int j = y0; j < y1; ++j) std::fill(c->row32(j) + x0, c->row32(j) + std::max(x0, x1), value);
  return c;
}
}  // namespace

void TForm1::RotateSelection(int ugl, int rottyp, int twityp) {
  if (!bm || (OldMode && !bm256)) return;
  const int w = SelW, h = SelH;
  if (w <= 0 || h <= 0) return;
  const long double a = ugl * std::numbers::pi_v<long double> / 1800;
  const long double hw = w / 2.0L, hh = h / 2.0L;
  const long double rd = std::sqrt(hw * hw + hh * hh);
  const canvas::RotationBox box =
      canvas::rotation_box(w, h, a, twityp, SelX + hw, SelY + hh, bm->Width, bm->Height);
  TBitmap* work = copy_with_hole(bm, SelX, SelY, w, h, platform::pixel_of(GetPalCol(BC)));
  TBitmap* work256 =
      OldMode ? copy_with_hole(bm256, SelX, SelY, w, h, platform::pixel_of(TColor(BC & 255))) : nullptr;
  PrepareProgressBar(gr_text(221), 0, box.fh, 0);
  const long double left = SelX + hw - box.fw / 2.0L, top = SelY + hh - box.fh / 2.0L;
  for (int j = 0; j < box.fh; ++j) {
    const long double dy = j + 0.5L - box.fh / 2.0L;
    const int yt = int(std::floor(top + j + 0.5L));
    for (int i = 0; i < box.fw; ++i) {
      const long double dx = i + 0.5L - box.fw / 2.0L;
      const long double p = std::sqrt(dx * dx + dy * dy);
      const long double phi = std::atan2(dy, dx);
      const canvas::TwistAngles t = canvas::twist_angles(twityp, a, p, w, h, rd);
      const long double xs = SelX + hw + p * std::cos(phi - t.ax);
      const long double ys = SelY + hh + p * std::sin(phi - t.ay);
      if (!(xs >= SelX && xs < SelX + w && ys >= SelY && ys < SelY + h)) continue;
      const int xt = int(std::floor(left + i + 0.5L));
      if (!IsInBitmap(bm, xt, yt)) continue;
      const int sx = int(std::floor(xs)), sy = int(std::floor(ys));
      if (istc && GetPica(sx, sy) == TCV) continue;
      int colour = 0, index = 0;
      if (rottyp == 0) {
        colour = GetPixelz(bm, sx, sy);
        if (OldMode) index = GetPixelz(bm256, sx, sy) & 255;
      } else {
        colour = GetPixVal(bm, double(xs - 0.5L), double(ys - 0.5L), rottyp == 1);
        if (OldMode && rottyp == 1) index = gpvc;
        if (OldMode && rottyp == 2) {
          // The picture shows the snapped colour of the index it gets, so that the two planes
          // of an 8-bit picture never disagree.
          index = GetUniCol24(colour);
          colour = GetPalCol(index);
        }
      }
      SetPixelz(work, xt, yt, colour);
      if (OldMode) SetPixelz(work256, xt, yt, index);
    }
    SetProgressBar(j + 1);
  }
  ZeroBMpointers();
  oldtbi = nullptr;
  bm->adopt_pixels(*work);
  Lg::fo(work);
  if (OldMode) {
    bm256->adopt_pixels(*work256);
    Lg::fo(work256);
  }
  RepaintImg();
}

// ---- special paste

void TForm1::SuperPasteFromCB(int stax, int stay) {
  if (!bm || !cbm || (OldMode && !cbm256)) return;
  istc = false;
  TCV = 0;
  const bool alpha = alphacomp && alphacomp->Width == cbm->Width && alphacomp->Height == cbm->Height;
  int mode = 1;
  if (!alpha) {
    const int picked = GetColorFromCB();
    if (picked < 0) return;
    if (picked == 1) {
      istc = true;
      Unit11::cltrans = TColor(GetPalCol(TCV));
      mode = 2;
    }
  }
  const bool placed = position_clipboard(stax, stay, mode);
  Lg::fo(Unit11::r);
  if (!placed) return;
  AttachSamplesShowBvl(31, 32);
  const int loop = ShowBvl(gr_text(188), gr_text(189), gr_text(190), gr_text(191));
  if (loop < 0) return;
  int t = 0;
  const bool uni = IsUniPal();
  if (uni) {
    PrepareForceEff(gr_text(73), gr_text(74), gr_text(75), 0, 100, 0, true);
    t = GetForceEff();
    if (t < 0) return;
  }
  WriteUndo();
  lockd = true;
  const int w = cbm->Width, h = cbm->Height;
  PrepareProgressBar(gr_text(188), 0, h, 0);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      int x = Unit11::picx + i, y = Unit11::picy + j;
      if (loop == 1) {
        x = floored_mod(x, bm->Width);
        y = floored_mod(y, bm->Height);
      }
      if (!IsInBitmap(bm, x, y)) continue;
      const int c = GetCB(i, j);
      if (istc && c == TCV) continue;
      if (!uni) {
        SetPica(x, y, c);
        continue;
      }
      const int p = GetPica(x, y);
      const int src[3] = {R(c), G(c), B(c)}, dst[3] = {R(p), G(p), B(p)};
      int out[3];
      if (alpha) {
        const TColor a = alphacomp->pixel_color(i, j);
        const int grey = (GetRValue(a) + GetGValue(a) + GetBValue(a)) / 3;
        const int o = (100 - t) * grey / 100;
        for (int k = 0; k < 3; ++k) out[k] = (src[k] * o + dst[k] * (255 - o)) / 255;
      } else {
        for (int k = 0; k < 3; ++k) out[k] = (src[k] * (100 - t) + t * dst[k]) / 100;
      }
      SetPica(x, y, GetUniCol(out[0], out[1], out[2]));
    }
    SetProgressBar(j + 1);
  }
  lockd = false;
  RepaintImg();
}

void TForm1::N47Click(TObject*) {
  if (!bm || clipboard_empty_refused()) return;
  SuperPasteFromCB(canvas::pixel_of_centre(cx), canvas::pixel_of_centre(cy));
}

void TForm1::N46Click(TObject*) {
  if (!bm) return;
  N6Click(Shape3);
  CheckSelBorders();
  // A load that gave no clipboard picture (also a declined colour matching) pastes nothing.
  if (!opnerr && wascb && cbm) SuperPasteFromCB(0, 0);
}

// ---- tile

void TForm1::Mosaic() {
  if (!bm || clipboard_empty_refused() || clipboard_refused_in_3d()) return;
  const int picked = GetColorFromCB();
  if (picked < 0) return;
  const bool keyed = picked == 1;
  const int key = TCV;
  AnsiString where, anywhere, defined;
  Lg::FNS(7, where);
  Lg::FNS(8, anywhere);
  Lg::FNS(9, defined);
  AttachSamplesShowBvl(23, 24);
  const int target = ShowBvl(gr_text(164), where, anywhere, defined);
  if (target < 0) return;
  istc = false;
  if (target == 1) {
    // Nothing pointed at defines no colour to fill: the command stops as on cancel.
    if (GetColorFromPic() != 1) return;
    istc = true;
  }
  AttachSamplesShowBvl(27, 28);
  const int order = ShowBvl(gr_text(164), gr_text(176), gr_text(177), gr_text(178));
  if (order < 0) return;
  // The multibuffer as the tile source (24-bit mode): for the grid only when all its pictures
  // have the size of the first.
  bool from_buffer = false;
  if (!OldMode && Unit21::bufc > 0) {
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
    cbm->Assign(Unit21::bufr[slot]);
    cbm->PixelFormat = pf32bit;
    wascb = true;
    oldtbi = nullptr;
    ZeroBMpointers();
    loaded = slot;
  };
  const auto random_slot = [] { return NextInt() % Unit21::bufc; };
  if (from_buffer) load_slot(random_slot());
  std::vector<int> column_slots;
  if (from_buffer && order == 0) column_slots.resize(std::size_t((std::int64_t(SelW) + cbm->Width - 1) / cbm->Width));
  int density = 1000;
  for (;;) {
    if (order == 1) {
      PrepareForceEff(gr_text(73), gr_text(164), gr_text(75), 0, 100000, density, false);
      density = GetForceEff();
      if (density < 0) return;
    }
    WriteUndo();
    lockd = true;
    const Span s = selection_span(bm);
    const int tw = cbm->Width, th = cbm->Height;   // the pictures of a grid share one size
    const std::int64_t odds = std::int64_t(tw) * th * 25000;   // 64-bit: large tiles overflow 32
    const auto put = [&](int x, int y, int v) {
      if (keyed && v == key) return;
      if (istc && GetPica(x, y) != TCV) return;
      SetPica(x, y, v);
    };
    PrepareProgressBar(gr_text(164), 0, std::max(0, s.y1 - s.y0), 0);
    for (int y = s.y0; y < s.y1; ++y) {
      for (int x = s.x0; x < s.x1; ++x) {
        if (order == 0) {
          const int i = floored_mod(x - SelX, tw), j = floored_mod(y - SelY, th);
          if (!column_slots.empty()) {
            if (x == s.x0 && j == 0)
              for (int& slot : column_slots) slot = random_slot();
            if (i == 0 || j == 0) load_slot(column_slots[std::size_t((x - SelX) / tw)]);
          }
          put(x, y, GetCB(i, j));
        } else if (NextInt() % odds < density) {
          if (from_buffer) load_slot(random_slot());
          for (int j = 0; j < th; ++j)
            for (int i = 0; i < tw; ++i) {
              const int tx = x + i - tw / 2, ty = y + j - th / 2;
              if (tx >= s.x0 && tx < s.x1 && ty >= s.y0 && ty < s.y1) put(tx, ty, GetCB(i, j));
            }
        }
      }
      SetProgressBar(y - s.y0 + 1);
    }
    lockd = false;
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
  Unit20::bw = SelW;
  Unit20::bh = SelH;
  if (Form20->ShowModal() != mrOk) return true;   // abandoned before the angle: still remembered
  istc = false;
  TCV = 0;
  const int picked = GetColorFromPicXY(canvas::pixel_of_centre(cx), canvas::pixel_of_centre(cy), 1);
  if (picked < 0) return false;
  istc = picked == 1;
  int si = 0, sp = rotmet;
  const int method = canvas::choose_from_list(75, si, sp);
  if (method < 0) return false;
  rotmet = method;
  if (OldMode && rotmet == 2 && !IsUniPal()) {
    MsgBoxStop(ert_text(0), ert_text(3));
    return false;
  }
  si = 0, sp = twimet;
  const int twist = canvas::choose_from_list(76, si, sp);
  if (twist < 0) return false;
  twimet = twist;
  WriteUndo();
  RotateSelection(Unit20::curfang, rotmet, twimet);
  return true;
}

// ---- the multibuffer key

void TForm1::Panel42Click(TObject*) {
  if (OldMode) {
    MsgBoxExcl(gr_text(242), "Morlinta");
    return;
  }
  if (clipboard_refused_in_3d()) return;
  Unit21::wascb = wascb && cbm;
  Unit21::cbmh = Unit21::wascb ? cbm : nullptr;
  if (Form21->ShowModal() != mrOk) return;
  const TBitmap* taken = Form21->Image1->Picture->Bitmap;
  if (taken->Width < 1 || taken->Height < 1) return;   // nothing shown: the clipboard stays
  if (!cbm) cbm = Lg::TBC();
  cbm->Assign(taken);
  cbm->PixelFormat = pf32bit;
  wascb = true;
  ZeroBMpointers();
  oldtbi = nullptr;
}

void TForm1::multibuffer1Click(TObject* Sender) { Panel42Click(Sender); }
