// src/formats/open_commands.cpp: the open chooser of the File menu and the 8-bit BMP open.
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/bmp8.h"
#include "formats/codecs/image.h"
#include "formats/tool_hooks.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9.h"

namespace {
// The chooser's rows and their commands in each mode.
void run_open_row(TForm1* f, int row) {
  // A row number means different commands in the two modes. The 8-bit list begins with BMP and
  // GIF, which moves the shared commands down by two: the system clipboard is row 3 here and row 5
  // below. Binary1Click is only in this list, as it refuses to run in 8-bit mode. A change to
  // either menu's rows needs the same change in its switch.
  if (!Unit1::OldMode) {
    switch (row) {
      case 0: f->N6RealClick(f); return;
      case 1: f->Clipboard1Click(f); return;
      case 2: f->Comparator1Click(f); return;
      case 3: f->WindowsClipboard1Click(f); return;
      case 4: f->WindowsClipboardClipboard1Click(f); return;
      case 5: f->MPO2Click(f); return;
      case 6: f->JPS1Click(f); return;
      case 7: f->LR3Click(f); return;
      case 8: formats::tool_hooks::open_palette(*f, f); return;
      case 9: f->AVIBMPJPG1Click(f); return;
      case 10: f->Binary1Click(f); return;
      default: return;
    }
  }
  switch (row) {
    case 0: f->BMP1Click(f); return;
    case 1: f->GIF1Click(f); return;
    case 2: f->N6RealClick(f); return;
    case 3: f->Clipboard1Click(f); return;
    case 4: f->Comparator1Click(f); return;
    case 5: f->WindowsClipboard1Click(f); return;
    case 6: f->WindowsClipboardClipboard1Click(f); return;
    case 7: f->MPO2Click(f); return;
    case 8: f->JPS1Click(f); return;
    case 9: f->LR3Click(f); return;
    case 10: formats::tool_hooks::open_palette(*f, f); return;
    case 11: f->AVIBMPJPG1Click(f); return;
    default: return;
  }
}
}  // namespace

// Shows the chooser for the given menu and returns the picked row, or -1 when it is closed without
// OK. The slot is saved only after OK, so a cancelled choice leaves the stored one alone.
int TForm1::choose_format(int menu, int slot) {
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = ui::gr_text(Unit1::OldMode ? 15 : 14);
  Unit9::numer = menu;
  Form9->MenuInit();
  Form9->LoadSlot(slot);
  Unit1::ld = true;
  if (Form9->ShowModal() != mrOk) return -1;
  Form9->SaveSlot(slot);
  return Unit9::GetIndex();
}

void TForm1::N65Click(TObject*) {
  const bool eight = Unit1::OldMode;
  // Each mode has its own menu and its own slot, because the same row number stands for another
  // command in the other mode.
  const int row = choose_format(eight ? 10 : 9, eight ? 1 : 0);
  if (row < 0) return;
  run_open_row(this, row);
  // The command may have changed the palette.
  if (Unit1::OldMode) refresh_colour_views();
}

void TForm1::BMP1Click(TObject*) {
  // Comes before the mode test and the dialog, so 3D drawing stays off even if no file is then
  // chosen.
  if (N74->Checked) N74Click(this);
  if (!Unit1::OldMode) return;
  OpenDialog1->Filter = "BMP|*.bmp";
  OpenDialog1->Title = "<= BMP 8bpp";
  Unit1::ld = true;
  if (!OpenDialog1->Execute()) return;
  const AnsiString name = OpenDialog1->FileName;
  std::vector<std::uint8_t> bytes;
  formats::Bmp8Read r;
  // An unreadable file is given an error of its own kind here so that it ends in the same general
  // message as a broken one; only a wrong depth is reported with its bit count.
  if (!formats::read_file(name.ToUtf8(), bytes)) r.error = formats::CodecError::Truncated;
  else r = formats::read_bmp8(bytes);
  if (r.error == formats::CodecError::WrongDepth) {
    Unit1::MsgBoxStop(ui::gr_text(378) + IntToStr(r.bit_count) + ui::gr_text(379), ui::gr_text(380));
    return;
  }
  // Mended: the whole file is read before anything changes, so a short or broken file leaves
  // the picture, its plane and the palette as they were.
  if (!r.ok()) {
    Unit1::MsgBoxStop(ui::ert_text(6), ui::ert_text(5));
    return;
  }
  Unit1::Palette = r.palette;
  for (int i = 0; i < 768; ++i) Unit3::Palette[std::size_t(i)] = std::uint8_t(r.palette[std::size_t(i)]);
  ZeroBMpointers();
  const int w = r.image.width, h = r.image.height;
  // The 24-bit picture only gets its size here; the file's pixels go into bm256 as indexes.
  Unit1::bm->SetSize(w, h);
  Unit1::curopndfile = name;
  ShowTitla();
  // The index plane may not exist yet, and the next call dereferences it.
  if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
  formats::assign_index_image(*Unit1::bm256, r.image);
  ZeroBMpointers();
  // The palette window shows the new palette on its grid, the page of 8-bit mode.
  show_palette_page_of_mode();
  // The caption holds the zoom factor, and text that is no number counts as 1. At zoom 3 a 320 by
  // 200 picture makes the control 960 by 600.
  const int zoom = StrToIntDef(Label19->Caption, 1);
  Image1->Width = w * zoom;
  Image1->Height = h * zoom;
  if (Unit1::imbm) Unit1::imbm->SetSize(w, h);
  RecreateWithNewPal();
  RecreateCBWithNewPal();
  RepaintImg();
  ResetSelBorders();
  // Called once the new picture, plane and palette are in place, unlike Binary1Click, which calls
  // it before changing the picture.
  WriteUndo();
}
