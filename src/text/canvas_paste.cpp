// TForm1: the commands that place typed text or the clipboard picture on the picture through the
// positioning window.
#include <algorithm>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/open_state.h"
#include "canvas/unit1_globals.h"
#include "core/pascal.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "text/form11.h"
#include "text/mlfont.h"
#include "text/unit11.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
using canvas::copy_block;
using canvas::gr_text;
using core::floored_mod;
}  // namespace

// Sets up the shared Unit11 state, lets the user type and place the text in Form11, then draws the
// finished bitmap at picx, picy. The setup has to come before ShowModal. On cancel no undo step is
// written and nothing is drawn.
void TForm1::use_text_tool() {
  Unit11::pastemode = 0;
  Unit11::EditMode = true;
  Unit11::OldMode = Unit1::OldMode;
  Unit11::r = nullptr;
  Unit11::FC = Unit1::FC;
  Unit11::RFC = Shape2->Brush->Color;
  Unit11::RBC = Shape3->Brush->Color;
  Form11->prepare_positioning(Unit1::bm, canvas::pixel_of_centre(Unit1::cx), canvas::pixel_of_centre(Unit1::cy));
  Form11->Panel29->Color = Lg::flagon;
  Form11->Panel30->Color = Lg::flagon;
  // The entry field leaves room beside it for the preview of a loaded MLF font.
  Form11->RichEdit1->Width = Form11->Width - (mlfont::FontLoaded ? 314 : 32);
  Form11->Image22->Left = Form11->RichEdit1->Left + Form11->RichEdit1->Width + 9;
  if (Form11->ShowModal() == 1 && Unit11::abmp) {
    WriteUndo();
    // Pixels of the key colour are left out when drawing, so the key must differ from the text
    // colour. White serves unless the text is white itself; then a dark green takes its place.
    const TColor key = Shape2->Brush->Color == clWhite ? TColor(0x008000) : clWhite;
    // The two shifts add up to z3d also when it is odd: 5 gives g = 2 and b = 3, so one copy moves
    // 2 right, the other 3 left, and they lie 5 apart.
    const int g = Unit1::z3d / 2, b = Unit1::z3d - g;
    const bool in3d = N74->Checked;
    // This case is tested first, so transparency wins over the 3D setting and the g and b shifts
    // are not used.
    if (Unit1::transopt > 0 && IsUniPal()) {
      TBitmap* mask = new_mask(key);
      mask->Canvas->Draw(Unit11::picx, Unit11::picy, Unit11::abmp);
      UnSetBmClip(mask);
      blend_mask(mask, key, true);
      Lg::fo(mask);
    } else if (in3d) {
      Unit11::DrawTransparentBmp(Unit1::bm->Canvas, Unit11::picx + g, Unit11::picy, Unit11::abmp, key);
      if (Unit1::wascb && Unit1::cbm) Unit11::DrawTransparentBmp(Unit1::cbm->Canvas, Unit11::picx - b, Unit11::picy, Unit11::abmp, key);
      // In OldMode the 256-colour bitmaps get the same drawing at the same place, so that they
      // stay in step with the display bitmaps.
      if (Unit1::OldMode && Unit11::abmp256) {
        Unit11::DrawTransparentBmp(Unit1::bm256->Canvas, Unit11::picx + g, Unit11::picy, Unit11::abmp256, key);
        if (Unit1::wascb && Unit1::cbm256)
          Unit11::DrawTransparentBmp(Unit1::cbm256->Canvas, Unit11::picx - b, Unit11::picy, Unit11::abmp256, key);
      }
    } else {
      Unit11::DrawTransparentBmp(Unit1::bm->Canvas, Unit11::picx, Unit11::picy, Unit11::abmp, key);
      if (Unit1::OldMode && Unit11::abmp256)
        Unit11::DrawTransparentBmp(Unit1::bm256->Canvas, Unit11::picx, Unit11::picy, Unit11::abmp256, key);
    }
  }
  Lg::fo(Unit11::r);
  Lg::fo(Unit11::abmp);
  Lg::fo(Unit11::abmp256);
  RepaintImg();
}

// Needs an existing cbm, which both callers check first. True means the user confirmed, and the
// chosen place is then in picx and picy.
bool TForm1::position_clipboard(int stax, int stay, int mode) {
  Unit11::pastemode = mode;
  Unit11::EditMode = false;
  Unit11::OldMode = Unit1::OldMode;
  Lg::fo(Unit11::r);
  Unit11::r = Lg::TBC();
  Unit11::r->Assign(Unit1::cbm);
  Unit11::FC = Unit1::FC;
  Unit11::RFC = GetPalCol(Unit1::FC);
  Form11->prepare_positioning(Unit1::bm, stax, stay);
  Form11->Panel29->Color = Lg::flagon;
  Form11->Panel30->Color = Lg::flagon;
  return Form11->ShowModal() == 1;
}

void TForm1::PasteFromCB(int stax, int stay) {
  if (!Unit1::cbm) return;
  if (position_clipboard(stax, stay, 1)) {
    // The undo copy and the block's rows move the strip band by band.
    const canvas::LongJob job(gr_text(198));
    WriteUndo();
    const int w = Unit1::cbm->Width, h = Unit1::cbm->Height;
    // Each band covers rows first to end - 1 of the block. With picy 10, a band from 20 to 40
    // lands on picture rows 30 to 49.
    canvas::in_bands(h, w, [w](int first, int end) {
      const int x = Unit11::picx, y = Unit11::picy + first;
      copy_block(*Unit1::cbm, 0, first, *Unit1::bm, x, y, w, end - first);
      if (Unit1::OldMode && Unit1::bm256 && Unit1::cbm256) copy_block(*Unit1::cbm256, 0, first, *Unit1::bm256, x, y, w, end - first);
    });
  }
  Lg::fo(Unit11::r);
  RepaintImg();
}

// Pastes pixel by pixel with a transparent colour, an alpha picture or an overall transparency.
// The questions all come before WriteUndo, so cancelling any of them leaves the picture as it was.
void TForm1::SuperPasteFromCB(int stax, int stay) {
  if (!Unit1::bm || !Unit1::cbm || (Unit1::OldMode && !Unit1::cbm256)) return;
  Unit1::istc = false;
  Unit1::TCV = 0;
  // The alpha picture is read at the same i, j as the clipboard, so it counts only when both sizes
  // agree. Otherwise the user is asked about a transparent colour.
  const bool alpha = Unit1::alphacomp && Unit1::alphacomp->Width == Unit1::cbm->Width && Unit1::alphacomp->Height == Unit1::cbm->Height;
  int mode = 1;
  if (!alpha) {
    const int picked = GetColorFromCB();
    if (picked < 0) return;
    if (picked == 1) {
      Unit1::istc = true;
      Unit11::cltrans = TColor(GetPalCol(Unit1::TCV));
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
  const canvas::LongJob job(gr_text(188));
  WriteUndo();
  // Set after the last early return, so no cancelled question can leave it on.
  Unit1::lockd = true;
  const int w = Unit1::cbm->Width, h = Unit1::cbm->Height;
  PrepareProgressBar(gr_text(188), 0, h, 0);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      int x = Unit11::picx + i, y = Unit11::picy + j;
      if (loop == 1) {
        // The place may be negative, where a plain % would stay negative: x = -3 in a picture 100
        // wide must become 97.
        x = floored_mod(x, Unit1::bm->Width);
        y = floored_mod(y, Unit1::bm->Height);
      }
      if (!IsInBitmap(Unit1::bm, x, y)) continue;
      const int c = GetCB(i, j);
      if (Unit1::istc && c == Unit1::TCV) continue;
      // Without a uniform palette the value is stored as it is; neither alpha nor t plays a part.
      if (!uni) {
        SetPica(x, y, c);
        continue;
      }
      const int p = GetPica(x, y);
      const int src[3] = {R(c), G(c), B(c)}, dst[3] = {R(p), G(p), B(p)};
      int out[3];
      if (alpha) {
        const TColor a = Unit1::alphacomp->pixel_color(i, j);
        const int grey = (GetRValue(a) + GetGValue(a) + GetBValue(a)) / 3;
        // t is the percentage of the picture that shows through, and it scales the alpha down.
        // With t = 25 and grey 200, o is 150, so a source of 255 over 0 gives 150.
        const int o = (100 - t) * grey / 100;
        for (int k = 0; k < 3; ++k) out[k] = (src[k] * o + dst[k] * (255 - o)) / 255;
      } else {
        // With t = 25, a source of 200 over 100 gives (15000 + 2500) / 100 = 175.
        for (int k = 0; k < 3; ++k) out[k] = (src[k] * (100 - t) + t * dst[k]) / 100;
      }
      SetPica(x, y, GetUniCol(out[0], out[1], out[2]));
    }
    SetProgressBar(j + 1);
  }
  Unit1::lockd = false;
  RepaintImg();
}

