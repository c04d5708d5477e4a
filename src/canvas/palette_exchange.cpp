// src/canvas/palette_exchange.cpp: handing the palette and the two colours to the palette window
// before it shows and taking them back after it closes with OK.
#include "canvas/form1.h"
#include "canvas/index_planes.h"
#include "canvas/unit1_globals.h"
#include "imaging/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/std_controls.h"

void TForm1::PreparePalette(TObject* Sender, bool fast) {
  for (int i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(Unit1::Palette[i]);
  Unit3::OldMode = Unit1::OldMode;
  Unit3::wasus.fill(false);
  Unit3::wasusc = 0;
  if (!fast && Unit1::OldMode && Unit1::bm256) {
    ZeroBMpointers();
    canvas::mark_used_indexes(*Unit1::bm256, Unit3::wasus);
    for (bool used : Unit3::wasus) Unit3::wasusc += used;
  }
  Unit3::senab = !Unit1::OldMode || IsUniPal();
  if (Unit1::OldMode) {
    Unit3::FC = Unit1::FC;
    Unit3::BC = Unit1::BC;
    Unit3::RFC = Unit3::RFC2 = GetPalCol(Unit1::FC);
    Unit3::RBC = Unit3::RBC2 = GetPalCol(Unit1::BC);
  } else {
    // Seam: with the palette window's pages the grid page keeps its picks when they agree.
    Unit3::RFC = Unit3::RFC2 = Unit1::FC;
    Unit3::RBC = Unit3::RBC2 = Unit1::BC;
  }
  Unit3::FCsel = Sender == Shape2;
  // Seam: the palette window's caption label and active page are redrawn here (ChangeFC twice,
  // RepaintPalette) once the window has them.
}

void TForm1::CheckPaletteChanges() {
  bool changed = false;
  for (int i = 0; i < 768 && !changed; ++i) changed = Unit3::Palette[i] != Unit1::Palette[i];
  if (changed) {
    WriteUndo();
    for (int i = 0; i < 768; ++i) Unit1::Palette[i] = Unit3::Palette[i];
    if (Unit1::OldMode) {
      RecreateWithNewPal();
      RecreateCBWithNewPal();
    }
  }
  Unit1::FC = Unit1::OldMode ? Unit3::FC : Unit3::RFC;
  Unit1::BC = Unit1::OldMode ? Unit3::BC : Unit3::RBC;
  repaint_colour_cells();
  // Seam: the minipalette (PrepareMP when Panel49 is shown) is refreshed here once it exists.
  RepaintImg();
}
