// TForm1: the selection rectangle and the internal clipboard: cut, copy, paste, clear, fill,
// invert and mirror of the selection.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/tool_hooks.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/com_controls.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/edits.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/form5.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"


namespace {

using canvas::ert_text;
using canvas::gr_text;
using canvas::copy_block;

// Fills the selection rectangle of b (cut to b) with one raw pixel value.
void fill_block(TBitmap& b, int x, int y, int w, int h, std::uint32_t value) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + w, b.Width));
  const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + h, b.Height));
  for (int j = y0; j < y1; ++j) std::fill(b.row32(j) + x0, b.row32(j) + std::max(x0, x1), value);
}

// The selection as it stands inside the picture (a fresh second click may leave it negative).
struct SelRect {
  int x, y, w, h;
};
SelRect selection_in(const TBitmap* b) {
  if (!b) return {0, 0, 0, 0};
  std::int64_t x0 = Unit1::SelX, y0 = Unit1::SelY, x1 = std::int64_t(Unit1::SelX) + Unit1::SelW, y1 = std::int64_t(Unit1::SelY) + Unit1::SelH;
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  x0 = std::clamp<std::int64_t>(x0, 0, b->Width);
  y0 = std::clamp<std::int64_t>(y0, 0, b->Height);
  x1 = std::clamp<std::int64_t>(x1, x0, b->Width);
  y1 = std::clamp<std::int64_t>(y1, y0, b->Height);
  return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// The name of a selection command of the tool picker.
AnsiString command_name(int n) {
  AnsiString s;
  Lg::SL(n, s);
  return s;
}

// The progress strip shown full over h rows, once the work is done at a stroke.
void progress_full(TScrollBar* pb, int h) {
  pb->Max = std::max(0, h - 1);
  pb->Position = pb->Max;
  Application->ProcessMessages();
}

}  // namespace

void TForm1::ResetSelBorders() {
  Unit1::SelX = 0;
  Unit1::SelY = 0;
  Unit1::SelW = Unit1::bm ? Unit1::bm->Width : 0;
  Unit1::SelH = Unit1::bm ? Unit1::bm->Height : 0;
  StatusBar1->Panels->Items[3]->Text = canvas::point_text(0, 0) + "-" + canvas::point_text(Unit1::SelW - 1, Unit1::SelH - 1) +
                                       " (" + IntToStr(Unit1::SelW) + "x" + IntToStr(Unit1::SelH) + ")";
}

void TForm1::CopyToCB() {
  const SelRect s = selection_in(Unit1::bm);
  CreateCB(s.w, s.h);
  // In a long job the copies and the system clipboard's picture show its progress.
  canvas::in_bands(s.h, s.w, [&s](int first, int end) {
    copy_block(*Unit1::bm, s.x, s.y + first, *Unit1::cbm, 0, first, s.w, end - first);
    if (Unit1::OldMode && Unit1::bm256) copy_block(*Unit1::bm256, s.x, s.y + first, *Unit1::cbm256, 0, first, s.w, end - first);
  });
  canvas::put_on_clipboard_in_bands(Unit1::cbm);
  Label23->Caption = gr_text(69);
  progress_full(pb, s.h);
}

void TForm1::ClearSelection() { fill_selection(Unit1::BC, 70); }

void TForm1::FillSelection() { fill_selection(Unit1::FC, 71); }

void TForm1::fill_selection(int value, int done_text) {
  const SelRect s = selection_in(Unit1::bm);
  fill_block(*Unit1::bm, s.x, s.y, s.w, s.h, platform::pixel_of(GetPalCol(value)));
  if (Unit1::OldMode && Unit1::bm256) fill_block(*Unit1::bm256, s.x, s.y, s.w, s.h, platform::pixel_of(TColor(value & 255)));
  RepaintImg();
  progress_full(pb, s.h);
  Label23->Caption = gr_text(done_text);
}

void TForm1::InvertSelection(int x1, int y1, int w1, int h1) {
  const int xe = int(std::min<std::int64_t>(std::int64_t(x1) + w1, Unit1::bm->Width));
  const int ye = int(std::min<std::int64_t>(std::int64_t(y1) + h1, Unit1::bm->Height));
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  PrepareProgressBar(gr_text(121), 0, std::max(0, xe - x1), 0);
  for (int x = x1; x < xe; ++x) {
    for (int y = y1; y < ye; ++y) {
      const int c = GetPica(x, y);
      SetPica(x, y, GetUniCol(255 - R(c), 255 - G(c), 255 - B(c)));
    }
    SetProgressBar(x - x1 + 1);
  }
  RepaintImg();
}

void TForm1::Mirror() {
  AnsiString question, left_right, up_down;
  Lg::FNS(4, question);
  Lg::FNS(5, left_right);
  Lg::FNS(6, up_down);
  AttachSamplesShowBvl(29, 30);
  const int choice = ShowBvl(gr_text(186), question, left_right, up_down);
  if (choice < 0) return;
  const SelRect s = selection_in(Unit1::bm);
  // The undo copy and the exchanges move the strip band by band.
  const canvas::LongJob job(gr_text(186));
  WriteUndo();
  const auto swap_pixels = [this](int xa, int ya, int xb, int yb) {
    const int a = GetPica(xa, ya);
    SetPica(xa, ya, GetPica(xb, yb));
    SetPica(xb, yb, a);
  };
  if (choice == 0) {
    canvas::in_bands(s.h, s.w, [&](int first, int end) {
      for (int y = s.y + first; y < s.y + end; ++y)
        for (int k = 0; k < s.w / 2; ++k) swap_pixels(s.x + k, y, s.x + s.w - 1 - k, y);
    });
  } else {
    canvas::in_bands(s.h / 2, 2 * s.w, [&](int first, int end) {   // a pair of rows at a time
      for (int k = first; k < end; ++k)
        for (int x = s.x; x < s.x + s.w; ++x) swap_pixels(x, s.y + k, x, s.y + s.h - 1 - k);
    });
  }
  RepaintImg();
}

// ---- Edit menu

bool TForm1::clipboard_refused_in_3d() {
  if (!N74 || !N74->Checked) return false;
  Unit1::MsgBoxStop(gr_text(391), gr_text(392));
  return true;
}

bool TForm1::clipboard_empty_refused() {
  if (Unit1::wascb && Unit1::cbm && (!Unit1::OldMode || Unit1::cbm256)) return false;
  Unit1::MsgBoxStop(ert_text(4), ert_text(5));
  return true;
}

void TForm1::N43Click(TObject*) {
  if (clipboard_refused_in_3d() || !Unit1::bm) return;
  const canvas::LongJob job(gr_text(196));
  WriteUndo();
  CopyToCB();
  ClearSelection();
  Label23->Caption = gr_text(72);
}

void TForm1::N44Click(TObject*) {
  if (clipboard_refused_in_3d() || !Unit1::bm) return;
  const canvas::LongJob job(gr_text(197));
  CopyToCB();
}

void TForm1::N45Click(TObject*) {
  if (!Unit1::bm || clipboard_empty_refused()) return;
  canvas::tool_hooks::paste_from_cb(*this, canvas::pixel_of_centre(Unit1::cx), canvas::pixel_of_centre(Unit1::cy));
}

// ---- the selection commands of the tool picker

void TForm1::N15Click(TObject* Sender) { Image3Click(Sender); }

void TForm1::Image3Click(TObject*) {
  if (!Unit1::bm) return;
  Unit5::curmod = 2;
  Form5->SpinEdit1->Value = Unit1::lastsel;
  if (Form5->ShowModal() != 1) return;
  const int chosen = Form5->SpinEdit1->Value;
  if (Unit1::step != 0) {   // a pending corner of the selection or a shape is dropped
    Unit1::step = 0;
    RepaintImg();
  }
  bool refused = false;
  switch (chosen) {
    case 0:
      Unit1::Instr = 15;
      DrawIconTextToTool();
      break;
    case 1:
      ResetSelBorders();
      StatusBar1->Panels->Items[4]->Text = gr_text(49);
      RepaintImg();
      break;
    case 2:
      refused = N74 && N74->Checked;
      N43Click(nullptr);
      break;
    case 3:
      refused = N74 && N74->Checked;
      N44Click(nullptr);
      break;
    case 4:
      refused = !Unit1::wascb || !Unit1::cbm || (Unit1::OldMode && !Unit1::cbm256);
      N45Click(nullptr);
      break;
    case 5:
    case 6: {
      const canvas::LongJob job(command_name(chosen));   // the undo copy's progress
      WriteUndo();
      if (chosen == 5) ClearSelection();
      else FillSelection();
      break;
    }
    case 7:
    case 8: {
      if (!IsUniPal()) {
        Unit1::MsgBoxStop(ert_text(0), ert_text(3));
        refused = true;
        break;
      }
      const canvas::LongJob job(gr_text(121));
      WriteUndo();
      Unit1::lockd = true;
      InvertSelection(Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH);
      Unit1::lockd = false;
      break;
    }
    case 10:
      {
        const canvas::LongJob job(gr_text(196));   // the cut, up to the positioning window
        CopyToCB();
        WriteUndo();
        ClearSelection();
      }
      Label23->Caption = gr_text(72);
      canvas::tool_hooks::paste_from_cb(*this, Unit1::SelX, Unit1::SelY);
      break;
    case 11:
      {
        const canvas::LongJob job(gr_text(197));
        CopyToCB();
      }
      canvas::tool_hooks::paste_from_cb(*this, Unit1::SelX, Unit1::SelY);
      break;
    case 9:
      refused = !Unit1::wascb || !Unit1::cbm || (Unit1::OldMode && !Unit1::cbm256);
      N47Click(nullptr);
      break;
    case 12:
      refused = (N74 && N74->Checked) || !Unit1::wascb || !Unit1::cbm || (Unit1::OldMode && !Unit1::cbm256);
      Mosaic();
      break;
    case 13:
      Mirror();
      break;
    case 14:
      refused = !rotate_command();
      break;
    default:
      refused = true;
      break;
  }
  if (!refused) Unit1::lastsel = chosen;
}

void TForm1::CheckSelBorders() {
  if (!Unit1::bm) return;
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  // A width or height below 1 is a corner taken leftwards or upwards: read it as the display
  // does before cutting, or the display would widen what is left afterwards.
  long long x = Unit1::SelX, y = Unit1::SelY, sw = Unit1::SelW, sh = Unit1::SelH;
  if (sw < 1) x += sw - 1, sw = 2 - sw;
  if (sh < 1) y += sh - 1, sh = 2 - sh;
  int x1 = int(std::clamp<long long>(x, 0, w)), y1 = int(std::clamp<long long>(y, 0, h));
  sw = std::clamp<long long>(sw, 0, w - x1), sh = std::clamp<long long>(sh, 0, h - y1);
  // A selection that lay wholly beyond the right or bottom edge (undo to a smaller picture, a
  // restored session) would be left empty, and the display would then widen the empty
  // rectangle one pixel past the edge: it becomes the whole picture instead.
  if (sw == 0 || sh == 0) x1 = 0, y1 = 0, sw = w, sh = h;
  if (x1 == Unit1::SelX && y1 == Unit1::SelY && sw == Unit1::SelW && sh == Unit1::SelH) return;
  Unit1::SelX = x1, Unit1::SelY = y1, Unit1::SelW = int(sw), Unit1::SelH = int(sh);
  StatusBar1->Panels->Items[3]->Text = IntToStr(x1) + ":" + IntToStr(y1) + "-" + IntToStr(x1 + int(sw) - 1) + ":" +
                                       IntToStr(y1 + int(sh) - 1) + " (" + IntToStr(int(sw)) + "x" + IntToStr(int(sh)) + ")";
}

namespace canvas {
// Copies the w by h block at (sx, sy) of src to (dx, dy) of dst, raw pixels, cut to both
// bitmaps (a block partly off either side copies only what overlaps).
void copy_block(const TBitmap& src, int sx, int sy, TBitmap& dst, int dx, int dy, int w, int h) {
  std::int64_t x0 = 0, y0 = 0, x1 = w, y1 = h;   // block-relative, 64-bit against overflow
  x0 = std::max({x0, -std::int64_t(sx), -std::int64_t(dx)});
  y0 = std::max({y0, -std::int64_t(sy), -std::int64_t(dy)});
  x1 = std::min({x1, std::int64_t(src.Width) - sx, std::int64_t(dst.Width) - dx});
  y1 = std::min({y1, std::int64_t(src.Height) - sy, std::int64_t(dst.Height) - dy});
  if (x0 >= x1 || y0 >= y1) return;
  const std::size_t bytes = std::size_t(x1 - x0) * sizeof(std::uint32_t);
  for (std::int64_t j = y0; j < y1; ++j)
    std::memcpy(dst.row32(int(dy + j)) + (dx + x0), src.row32(int(sy + j)) + (sx + x0), bytes);
}
}  // namespace canvas
