// The palette window's effects menu: nine operations on the window's palette, two of which close
// the window with requests for the main window.
#include <algorithm>
#include <vector>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/index_planes.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "imaging/form3.h"
#include "imaging/palette_effects_kernel.h"
#include "imaging/rainbow_tables.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// Each menu item either edits Unit3::Palette, the palette the window works on, and repaints, or
// hands over to a helper method. Items that act on a block call end_started_range before
// range_block, so a half-marked range is closed first. Unit1::Palette is written only by
// reorder_colours, and only when the change is to reach the index planes. Injection and that last
// case pass their result on through Unit1 flags, set before BitBtn1 is clicked.
AnsiString gr2(int id) {
  AnsiString s;
  Lg2::GR(id, s);
  return s;
}

constexpr const char* kOtherPalettes[7] = {"palcga4",    "palcga16",   "palcga16ntsc", "palmsvga16",
                                           "palzxs16",   "palcommo16", "palvga256"};

void export_palette() {
  TBitmap* b = nullptr;
  try {
    b = Lg::TBC();
    Form1->ZeroBMpointers();
    formats::assign_image(*b, imaging::palette_picture(Unit3::Palette));
    Clipboard()->Assign(b);
    Lg::fo(b);
    Unit1::MsgBox(ui::gr_text(774), ui::gr_text(773));
  } catch (...) {
    Lg::fo(b);
    Unit1::MsgBoxStop(ui::gr_text(775), ui::gr_text(773));
  }
}

// Rewrites the plane's indexes through map, column by column with the progress strip.
void remap_plane(TBitmap* plane, const std::array<std::uint8_t, 256>& map) {
  Form1->PrepareProgressBar(gr2(87), 0, plane->Width - 1, 0);
  canvas::remap_index_plane_by_columns(*plane, map, [](std::int64_t x, std::int64_t) { Form1->SetProgressBar(int(x)); });
}

}  // namespace

void TForm3::Panel30MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  switch (canvas::choose_from_list(37, Unit3::lasteffsi, Unit3::lasteffsp)) {
    case 0:
      Unit3::Palette.fill(0);
      RepaintPalette();
      return;
    case 1: {
      const int item = canvas::choose_from_list(-7, Unit3::lastunipsi, Unit3::lastunipsp);
      // A negative item means nothing was picked, so the palette stays as it was.
      if (item < 0) return;
      imaging::set_uni_palette(Unit3::Palette, item);
      RepaintPalette();
      return;
    }
    case 2: {
      const int item = canvas::choose_from_list(-9, Unit3::lastopsi, Unit3::lastopsp);
      // The bounds match the seven names in kOtherPalettes. LoadPalFromStream repaints by itself,
      // so no repaint follows here.
      if (item >= 0 && item < 7) LoadPalFromStream(kOtherPalettes[item]);
      return;
    }
    case 3:
      if (Unit3::PalCBW == 0 || Unit3::PalCBH == 0) {
        Unit1::MsgBoxStop(ui::gr_text(310), ui::gr_text(311));
        return;
      }
      end_started_range();
      // Only the first clipboard entry gives the fill colour, however large the copied block is.
      imaging::fill_block(Unit3::Palette, range_block(), core::rgb(Unit3::PalCB[0], Unit3::PalCB[1], Unit3::PalCB[2]));
      RepaintPalette();
      return;
    case 4:
      end_started_range();
      // The gradient runs from RFC to RBC in row order: over three entries a channel going from 0
      // to 255 gets 0, 127, 255.
      imaging::gradient_block(Unit3::Palette, range_block(), std::uint32_t(Unit3::RFC), std::uint32_t(Unit3::RBC));
      RepaintPalette();
      return;
    case 5: export_palette(); return;
    case 6: import_palette(); return;
    case 7: request_injection(); return;
    case 8: reorder_colours(); return;
    default: return;
  }
}

void TForm3::import_palette() {
  TBitmap* b = Lg::TBC();
  // Pictures without pixels are turned away here, so r.ok needs no test further down.
  if (!Clipboard()->GetBitmap(*b) || b->Width <= 0 || b->Height <= 0) {
    Lg::fo(b);
    Unit1::MsgBoxStop(ui::gr_text(776), ui::gr_text(771));
    return;
  }
  Form1->ZeroBMpointers();
  const imaging::PaletteImport r = imaging::palette_from_picture(formats::image_of(*b));
  Lg::fo(b);
  // The whole palette is replaced: a 10 by 10 picture sets entries 0 to 99, the other 156 turn
  // black and the message below appears.
  Unit3::Palette = r.pal;
  RepaintPalette();
  if (!r.complete) Unit1::MsgBoxExcl(ui::gr_text(772), ui::gr_text(771));
}

void TForm3::request_injection() {
  if (Unit3::OldMode) {
    Unit1::MsgBoxStop(ui::gr_text(538), gr2(53));
    return;
  }
  const int i = canvas::choose_from_list(-8, Unit3::lastinjsi, Unit3::lastinjsp);
  if (i < 0) return;
  // The list is read as pairs: i / 2 picks the flag and i % 2 the method, so item 5 sets
  // needinject3 with needinjectmet 1. The item must stay within 0..7.
  bool* const flags[4] = {&Unit1::needinject, &Unit1::needinject2, &Unit1::needinject3, &Unit1::needinject4};
  *flags[i / 2] = true;
  Unit1::needinjectmet = i % 2;
  BitBtn1->Click();
}

void TForm3::reorder_colours() {
  end_started_range();
  const int how = canvas::choose_from_list(-12, Unit3::sortsi, Unit3::sortsp);
  if (how < 0) return;
  imaging::GridBlock block = range_block();
  // One cell alone has nothing to reorder, so the whole grid is taken instead.
  if (block.count() == 1) block = {0, 0, 15, 15};
  const int last = block.count() - 1;
  int shift = 0;
  if (how == int(imaging::ColourOrder::Rotation)) {
    // The remembered shift may come from a larger block: 40 becomes 15 when the block has 16
    // entries.
    Unit3::lastrot = std::clamp(Unit3::lastrot, -last, last);
    const AnsiString line = gr2(86) + IntToStr(-last) + gr2(88) + IntToStr(last) + gr2(89);
    Form1->PrepareForceEff(gr2(84), gr2(85), line, -last, last, Unit3::lastrot, false);
    const int a = Form1->GetForceEff();
    // A value below -last lies outside the offered range and ends the operation without being
    // remembered.
    if (a < -last) return;
    Unit3::lastrot = a;
    if (a == 0) return;
    shift = a;
  }
  // 0 changes the window's palette only, 1 also remaps bm256, 2 cbm256, and 3 both. Outside 8-bit
  // mode it stays 0.
  int choice = 0;
  if (Unit3::OldMode) {
    choice = canvas::choose_from_list(-11, Unit3::rotsi, Unit3::rotsp);
    if (choice < 0) return;
  }
  std::vector<std::uint32_t> colours;
  // All colours are copied before the palette is written, since a later position may need an entry
  // that an earlier one has already overwritten.
  for (int k = 0; k <= last; ++k) colours.push_back(std::uint32_t(Unit3::GetPalCol(true, block.entry(k))));
  const std::vector<int> order = imaging::colour_order(colours, imaging::ColourOrder(how), shift,
                                                       [] { return int(TForm1::NextInt() % 256); });
  for (int p = 0; p <= last; ++p) {
    const std::uint32_t c = colours[std::size_t(order[std::size_t(p)])];
    const int n = block.entry(p);
    Unit3::Palette[std::size_t(3 * n)] = core::red_of(c);
    Unit3::Palette[std::size_t(3 * n + 1)] = core::green_of(c);
    Unit3::Palette[std::size_t(3 * n + 2)] = core::blue_of(c);
  }
  if (!Unit3::OldMode || choice == 0) {
    RepaintPalette();
    return;
  }
  // Mended: the undo point is written before the index planes move, and the palette goes with
  // them at once, so one Undo gives back the old palette with the old indexes.
  const canvas::LongJob job(gr2(87));
  Form1->WriteUndo();
  const std::array<std::uint8_t, 256> map = imaging::index_map(block, order);
  if ((choice == 1 || choice == 3) && Unit1::bm256) remap_plane(Unit1::bm256, map);
  if ((choice == 2 || choice == 3) && Unit1::wascb && Unit1::cbm256) remap_plane(Unit1::cbm256, map);
  Form1->ZeroBMpointers();
  // The main palette takes the new order before the two Recreate calls, the same sequence as in
  // PAL1Click.
  for (int i = 0; i < 768; ++i) Unit1::Palette[std::size_t(i)] = Unit3::Palette[std::size_t(i)];
  Form1->RecreateWithNewPal();
  Form1->RecreateCBWithNewPal();
  Unit1::needshowpal = true;
  BitBtn1->Click();
}
