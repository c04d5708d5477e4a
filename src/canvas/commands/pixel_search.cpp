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
  TBitmap* plane = Unit1::OldMode ? Unit1::bm256 : Unit1::bm;
  if (!plane) return false;
  // Mode values: the index is the red byte of the index plane; a colour, the three bytes.
  const std::uint32_t mask = Unit1::OldMode ? 0x00FF0000u : 0x00FFFFFFu;
  const std::uint32_t value = Unit1::OldMode ? std::uint32_t(Unit1::crf & 255) << 16
                                      : platform::pixel_of(RGB(Unit1::crf & 255, Unit1::cgf & 255, Unit1::cbf & 255));
  const canvas::PixelBox box = canvas::clip_box({Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH}, plane->Width, plane->Height);
  const auto found = canvas::find_pixel([plane](int y) { return static_cast<const TBitmap*>(plane)->row32(y); }, box,
                                        canvas::pixel_of_centre(Unit1::cx), canvas::pixel_of_centre(Unit1::cy), forward, skip,
                                        mask, value);
  if (!found) return false;
  Unit1::cx = found->x + 0.5L;
  Unit1::cy = found->y + 0.5L;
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
  if (Unit1::OldMode) {
    PrepareForceEff(gr_text(505), gr_text(506), gr_text(507), 0, 255, Unit1::crf, false);
    const int index = GetForceEff();
    if (index < 0) return;
    Unit1::crf = index;
  } else {
    PrepareRGBforce(gr_text(505), 0, 255, Unit1::crf, false, 0, 255, Unit1::cgf, false, 0, 255, Unit1::cbf, false);
    if (GetRGBForce() != 0) return;
    Unit1::crf = Unit14::cur1;
    Unit1::cgf = Unit14::cur2;
    Unit1::cbf = Unit14::cur3;
  }
  show_result(this, FindNextPixel(false));
}

void TForm1::N106Click(TObject* Sender) {
  Unit1::crf = Unit1::BC & 255;   // the index in 8-bit mode, the red of the colour in 24-bit mode
  if (!Unit1::OldMode) {
    Unit1::cgf = (Unit1::BC >> 8) & 255;
    Unit1::cbf = (Unit1::BC >> 16) & 255;
  }
  N102Click(Sender);
}

void TForm1::N103Click(TObject*) { show_result(this, FindNextPixel(true)); }

void TForm1::N105Click(TObject*) { show_result(this, FindPrevPixel(true)); }
