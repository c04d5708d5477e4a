// TForm1: the pixel search of the Edit menu: find a pixel of a chosen colour (or of the
// background colour) in the selection, then the next or the previous one.
#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/commands/pixel_search_kernel.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "ui/form14.h"
#include "ui/lg.h"

using canvas::gr_text;

namespace {

// Moves the cursor to the next (or previous) pixel of the colour sought, from the cursor.
bool search_from_cursor(TForm1* f, bool forward, bool skip) {
  using namespace Unit1;
  TBitmap* plane = OldMode ? bm256 : bm;
  if (!plane) return false;
  // Mode values: the index is the red byte of the index plane; a colour, the three bytes.
  const std::uint32_t mask = OldMode ? 0x00FF0000u : 0x00FFFFFFu;
  const std::uint32_t value = OldMode ? std::uint32_t(crf & 255) << 16
                                      : platform::pixel_of(RGB(crf & 255, cgf & 255, cbf & 255));
  const canvas::PixelBox box = canvas::clip_box({SelX, SelY, SelW, SelH}, plane->Width, plane->Height);
  const auto found = canvas::find_pixel([plane](int y) { return static_cast<const TBitmap*>(plane)->row32(y); }, box,
                                        canvas::pixel_of_centre(cx), canvas::pixel_of_centre(cy), forward, skip,
                                        mask, value);
  if (!found) return false;
  cx = found->x + 0.5L;
  cy = found->y + 0.5L;
  f->N100Click(nullptr);
  f->RepaintImg();
  return true;
}

void show_result(TForm1* f, bool found) {
  f->StatusBar1->Panels->Items[4]->Text = gr_text(found ? 509 : 508);
  f->StatusBar1->panels_changed();
}

}  // namespace

bool TForm1::FindNextPixel(bool skip) { return search_from_cursor(this, true, skip); }

bool TForm1::FindPrevPixel(bool skip) { return search_from_cursor(this, false, skip); }

void TForm1::N102Click(TObject*) {
  using namespace Unit1;
  if (OldMode) {
    PrepareForceEff(gr_text(505), gr_text(506), gr_text(507), 0, 255, crf, false);
    const int index = GetForceEff();
    if (index < 0) return;
    crf = index;
  } else {
    PrepareRGBforce(gr_text(505), 0, 255, crf, false, 0, 255, cgf, false, 0, 255, cbf, false);
    if (GetRGBForce() != 0) return;
    crf = Unit14::cur1;
    cgf = Unit14::cur2;
    cbf = Unit14::cur3;
  }
  show_result(this, FindNextPixel(false));
}

void TForm1::N106Click(TObject* Sender) {
  using namespace Unit1;
  crf = BC & 255;   // the index in 8-bit mode, the red of the colour in 24-bit mode
  if (!OldMode) {
    cgf = (BC >> 8) & 255;
    cbf = (BC >> 16) & 255;
  }
  N102Click(Sender);
}

void TForm1::N103Click(TObject*) { show_result(this, FindNextPixel(true)); }

void TForm1::N105Click(TObject*) { show_result(this, FindPrevPixel(true)); }
