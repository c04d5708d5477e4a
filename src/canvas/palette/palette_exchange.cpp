// src/canvas/palette/palette_exchange.cpp: handing the palette and the two colours to the palette
// window before it shows and taking them back after it closes with OK.
#include <optional>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/index_planes.h"
#include "canvas/unit1_globals.h"
#include "canvas/palette/unit3_globals.h"
#include "canvas/window_hooks.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/std_controls.h"
#include "ui/lg.h"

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
    // The grid page keeps its picks while they are still the main window's colours; other
    // colours go to the RGB page, where the grid cannot overwrite them.
    const bool grid = canvas::hooks::call(canvas::hooks::palette_page, "palette_page") == 0;
    if (!grid || Unit3::RFC != Unit1::FC || Unit3::RBC != Unit1::BC) {
      if (grid) canvas::hooks::call(canvas::hooks::turn_palette_page, "turn_palette_page", 2);
      Unit3::RFC = Unit3::RFC2 = Unit1::FC;
      Unit3::RBC = Unit3::RBC2 = Unit1::BC;
    }
  }
  Unit3::FCsel = Sender == Shape2;
  canvas::hooks::call(canvas::hooks::palette_change_fc, "palette_change_fc");
  canvas::hooks::call(canvas::hooks::palette_change_fc, "palette_change_fc");
  canvas::hooks::call(canvas::hooks::repaint_palette, "repaint_palette");
}

void TForm1::CheckPaletteChanges() {
  bool changed = false;
  for (int i = 0; i < 768 && !changed; ++i) changed = Unit3::Palette[i] != Unit1::Palette[i];
  if (changed) {
    // In 8-bit mode the picture is drawn anew: the undo copy shows that job's progress first.
    std::optional<canvas::LongJob> job;
    if (Unit1::OldMode) job.emplace(ui::gr_text(93));
    WriteUndo();
    for (int i = 0; i < 768; ++i) Unit1::Palette[i] = Unit3::Palette[i];
    if (Unit1::OldMode) {
      RecreateWithNewPal();
      RecreateCBWithNewPal();
    }
  }
  Unit1::FC = Unit1::OldMode ? Unit3::FC : Unit3::RFC;
  Unit1::BC = Unit1::OldMode ? Unit3::BC : Unit3::RBC;
  refresh_colour_views();
  RepaintImg();
}

void TForm1::Panel1Click(TObject* Sender) {
  Panel49->Visible = false;
  {
    // Mended: the palette window's repaint pumps messages while it is prepared, and a click or
    // key given again to its opener meanwhile opened it a second time once it closed.
    const TApplication::InputHold preparing;
    PreparePalette(Sender, false);
  }
  if (canvas::hooks::call(canvas::hooks::show_palette_window, "show_palette_window")) {
    CheckPaletteChanges();
    const int met = Unit1::needinjectmet != 0 ? 1 : 0;
    struct Request {
      bool* flag;
      int code;
    };
    const Request requests[] = {{&Unit1::needinject, 0}, {&Unit1::needinject2, 2}, {&Unit1::needinject3, 4},
                                {&Unit1::needinject4, 6}};
    for (const Request& r : requests)
      if (*r.flag) {
        *r.flag = false;
        InjectPalette(r.code + met);
      }
  }
  if (Unit1::needshowpal) {
    Unit1::needshowpal = false;
    Panel1Click(Sender);
  }
}

void TForm1::N9Click(TObject*) { Panel1Click(Shape2); }
