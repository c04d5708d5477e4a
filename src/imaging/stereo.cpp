// TForm1: the stereo generator over the picture (left frame or Z-map) and the internal clipboard
// (right frame or buffer picture), and the anaglyph and stereo-pair commands that make its result
// the new picture. The pixel rules are in stereo_kernel.
#include <cstdint>
#include <vector>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/unit1_globals.h"
#include "core/image.h"
#include "imaging/effect_access.h"
#include "imaging/stereo_kernel.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace st = imaging::stereo;

namespace {

// The two eye dots of a stereo pair's band, drawn by the canvas's ellipse in colour c.
void draw_eye_dots(TBitmap* b, TColor c) {
  const int q = b->Width / 4;
  TCanvas* cv = b->Canvas;
  cv->Pen->Color = c;
  cv->Pen->Width = 1;
  cv->Pen->Style = psSolid;
  cv->Brush->Color = c;
  cv->Brush->Style = bsSolid;
  cv->Ellipse(q - 10, 5, q + 10, 25);
  cv->Ellipse(3 * q - 10, 5, 3 * q + 10, 25);
}

}  // namespace

int TForm1::GetDivider() {
  TMenuItem* const order[] = {N1281, N641, N321, N161, N810, N410};
  for (int i = 0; i < 6; ++i)
    if (order[i]->Checked) return st::divider_of_depth(i);
  return 1;
}

// for256 is not read: the mode is Unit1::OldMode's.
void TForm1::Get3DImage(TBitmap* tbm, TBitmap* tbm256, int typ, bool) {
  // Every check comes before any change: a refused call leaves picture and buffer as they were
  // (the split of an anaglyph used to recreate the buffer before its palette check).
  if (typ != 6 && !stereo_frames_match()) return;
  if (Unit1::OldMode && (!IsUniPal() || !Unit1::bm256)) return;
  if (!Unit1::bm || ((typ == 1 || typ == 3 || typ == 4) && !tbm)) return;
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  const imaging::effects::Mode mode = imaging::current_mode();
  const int band = N85->Checked ? st::kEyeBand : 0;
  const st::ZmapOptions opts{GetDivider(), Z4->Checked, N88->Checked};
  // Each frame is read (band by band, in a long job) before the strip is made ready for the
  // kernel, which then moves it from its first row.
  const auto progress = [](int last_row) { return imaging::progress_strip(ui::gr_text(96), last_row); };
  ZeroBMpointers();
  const core::Image32 picture = imaging::read_frame(Unit1::bm, Unit1::bm256);
  const core::Image32 buffer = typ == 6 ? core::Image32() : imaging::read_frame(Unit1::cbm, Unit1::cbm256);
  switch (typ) {
    case 1:
      imaging::write_frame(tbm, tbm256, st::anaglyph(picture, buffer, mode, progress(H - 1)));
      break;
    case 3:
    case 4: {
      const core::Image32 out = typ == 3 ? st::pair(picture, buffer, band, progress(H + band - 1))
                                         : st::zmap_pair(picture, buffer, mode, opts, band, progress(H - 1));
      imaging::write_frame(tbm, tbm256, out);
      if (band > 0) {
        draw_eye_dots(tbm, TColor(0xFFFFFF));
        if (Unit1::OldMode && tbm256) draw_eye_dots(tbm256, TColor(LastUNIcol()));
      }
      break;
    }
    case 5: {
      const st::Frames f = st::zmap_frames(picture, buffer, mode, opts, progress(H - 1));
      imaging::write_frame(Unit1::bm, Unit1::bm256, f.left);
      imaging::write_frame(Unit1::cbm, Unit1::cbm256, f.right);
      break;
    }
    case 6: {
      const st::Frames f = st::split_anaglyph(picture, mode, progress(H - 1));
      CreateCB(W, H);
      imaging::write_frame(Unit1::bm, Unit1::bm256, f.left);
      imaging::write_frame(Unit1::cbm, Unit1::cbm256, f.right);
      break;
    }
    default:
      break;
  }
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
}

void TForm1::Do3Daction(TObject* Sender) {
  if (Unit1::OldMode && !IsUniPal()) {
    Unit1::MsgBoxStop(ui::ert_text(0), ui::ert_text(3));
    return;
  }
  if (!Unit1::wascb || !Unit1::cbm) {
    Unit1::MsgBoxStop(ui::gr_text(310), ui::gr_text(309));
    return;
  }
  if (!stereo_frames_match()) {
    Unit1::MsgBoxStop(ui::gr_text(387), ui::gr_text(309));
    return;
  }
  const int typ = Sender == N80 ? 3 : Sender == Z2 ? 4 : 1;
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  const int tw = typ == 1 ? W : 2 * W, th = typ == 1 ? H : H + (N85->Checked ? st::kEyeBand : 0);
  TBitmap* target = Lg::TBC();
  target->SetSize(tw, th);
  TBitmap* target256 = nullptr;
  if (Unit1::OldMode) {
    target256 = Lg::TBC();
    target256->SetSize(tw, th);
  }
  Get3DImage(target, target256, typ, Unit1::OldMode);
  canvas::assign_in_bands(Unit1::bm, target);
  if (Unit1::OldMode) canvas::assign_in_bands(Unit1::bm256, target256);
  Lg::fo(target);
  Lg::fo(target256);
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
  const int zoom = StrToIntDef(Label19->Caption, 1);
  Image1->Width = tw * zoom;
  Image1->Height = th * zoom;
  Lg::fo(Unit1::imbm);
  Unit1::imbm = Lg::TBC();
  Unit1::imbm->SetSize(tw, th);
  ResetSelBorders();
  RepaintImgZoom();
  RepaintImg();
}
