// Palette files: the File menu's PAL open and save, the palette window's .pal buttons, and the
// built-in palettes loaded into the palette window.
#include <optional>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/image.h"
#include "core/builtin_palettes.h"
#include "imaging/form3.h"
#include "imaging/pal_file_kernel.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
// Messages of our own, where the tables have none: Russian or English by the current language.
AnsiString own_text(const AnsiString& ru, const AnsiString& en) { return Lg::CurLang == 0 ? ru : en; }
}  // namespace

std::optional<std::array<std::uint8_t, 768>> TForm1::open_pal_file() {
  OpenDialog1->Filter = "PAL|*.pal";
  OpenDialog1->Title = "<= PAL";
  if (!OpenDialog1->Execute()) return std::nullopt;
  const AnsiString name = OpenDialog1->FileName;
  std::vector<std::uint8_t> bytes;
  // Mended: an unreadable or short file gives a message instead of reaching the crash window;
  // nothing has been stored yet, so palette, undo point and picture stay as they were.
  if (!formats::read_file(name.ToUtf8(), bytes)) {
    canvas::report_read_failure(name, {});
    return std::nullopt;
  }
  std::optional<imaging::Rgb768> pal = imaging::read_pal(bytes);
  if (!pal)
    Unit1::MsgBoxStop(own_text("Файл палитры короче 768 байт: "_a, "The palette file is shorter than 768 bytes: "_a) +
                          name,
                      ui::ert_text(5));
  return pal;
}

void TForm1::save_pal_file(const std::array<std::uint8_t, 768>& pal) {
  AnsiString name;
  if (!ask_save_name("PAL|*.pal", "PAL =>", ".pal", false, name)) return;
  std::string why;
  if (!formats::write_file(name.ToUtf8(), imaging::write_pal(pal), &why)) canvas::report_write_failure(name, why);
}

void TForm1::PAL1Click(TObject*) {
  if (N74->Checked) N74Click(this);
  Unit1::ld = true;
  const std::optional<imaging::Rgb768> pal = open_pal_file();
  if (!pal) return;
  // In 8-bit mode the picture is drawn anew: the undo copy shows that job's progress first.
  std::optional<canvas::LongJob> job;
  if (Unit1::OldMode) job.emplace(ui::gr_text(93));
  WriteUndo();
  for (std::size_t i = 0; i < 768; ++i) Unit1::Palette[i] = (*pal)[i];
  if (Unit1::OldMode) {
    RecreateWithNewPal();
    RecreateCBWithNewPal();
    repaint_colour_cells();
    RepaintImg();
  }
  if (Panel49->Visible) PrepareMP(Unit1::lastshape);
}

void TForm1::PAL2Click(TObject*) {
  imaging::Rgb768 pal{};
  for (std::size_t i = 0; i < 768; ++i) pal[i] = std::uint8_t(Unit1::Palette[i]);
  save_pal_file(pal);
}

void TForm3::Panel28MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (const std::optional<imaging::Rgb768> pal = Form1->open_pal_file()) {
    Unit3::Palette = *pal;
    RepaintPalette();
  }
}

void TForm3::Panel29MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Form1->save_pal_file(Unit3::Palette); }
void TForm3::loadpal1Click(TObject*) { Panel28MouseDown(Panel28, mbLeft, TShiftState(), 0, 0); }
void TForm3::savepal1Click(TObject*) { Panel29MouseDown(Panel29, mbLeft, TShiftState(), 0, 0); }

void TForm3::LoadPalFromStreamWOrep(const AnsiString& resname) {
  if (const core::BuiltinPalette* p = core::find_builtin_palette(resname.str())) Unit3::Palette = *p->data;
}

void TForm3::LoadPalFromStream(const AnsiString& resname) {
  LoadPalFromStreamWOrep(resname);
  RepaintPalette();
}
