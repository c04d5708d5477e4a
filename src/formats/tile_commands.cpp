// src/formats/tile_commands.cpp: the main window's tile commands (Utilities > Tile editor):
// the editor and its result, cutting the picture into tiles, deleting repeated tiles and
// rebuilding the matrix from the picture.
#include <algorithm>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/form32.h"
#include "formats/tile_files.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
// Texts with no gr_text number are given here in both languages: language 0 takes the first,
// decoded from UTF-8, and any other language takes the second.
AnsiString own_text(const char* ru, const char* en) {
  return Lg::CurLang == 0 ? AnsiString::FromUtf8(ru) : AnsiString(en);
}

// The folder of the file the main window's open dialog gives, or false on cancel.
bool ask_tile_folder(TForm1* f, const char* title, AnsiString& folder) {
  f->OpenDialog1->Filter = "BMP|*.bmp";
  f->OpenDialog1->Title = title;
  Unit1::ld = true;
  if (!f->OpenDialog1->Execute()) return false;
  // Only the path of the picked file is kept, with its trailing separator, because tile names are
  // appended to it directly. On cancel, folder is left unchanged.
  folder = ExtractFilePath(f->OpenDialog1->FileName);
  return true;
}

void tile_run_failed(const formats::TileRun& run) {
  const AnsiString name = AnsiString::FromUtf8(run.failed);
  // The flag picks the wording. A read failure from delete_equal_tiles arrives with an empty why.
  if (run.read_failed)
    canvas::report_read_failure(name, run.why);
  else
    canvas::report_write_failure(name, run.why);
}

void set_save_name(TForm1* f, const AnsiString& name) {
  // The save dialog is created on first use and owned by the form, so nothing here frees it.
  if (!f->SaveDialog1) f->SaveDialog1 = new TSaveDialog(f);
  f->SaveDialog1->FileName = name;
}
}  // namespace

void TForm1::N116Click(TObject*) {
  // The folder is asked for only while Unit32::pa is empty. N135Click fills it beforehand and so
  // reaches the editor without a second question.
  if (Unit32::pa.IsEmpty() && !ask_tile_folder(this, "BMP", Unit32::pa)) return;
  const int result = Form32->ShowModal();
  if (result == mrOk) {
    if (FileExists(Unit32::editel)) {
      Unit1::preopn = true;
      Unit1::preopnfil = Unit32::editel;
      set_save_name(this, Unit32::editel);
      N6Click(Unit1::Form1);
      CheckSelBorders();
    } else {
      // With no file under that name yet, a picture of one tile's size is started, and the name is
      // kept for a later save.
      Unit1::nfwi = Unit32::tbw;
      Unit1::nfhi = Unit32::tbh;
      N2Click(Image9);
      CheckSelBorders();
      Unit1::curopndfile = Unit32::editel;
      set_save_name(this, Unit32::editel);
    }
    ShowTitla();
  } else if (result == 4) {
    // Result 4 takes the same N6Click(Shape10) route by which hand_over_frames brings in a
    // clipboard picture, then selects the editor's current cell in it.
    N6Click(Shape10);
    CheckSelBorders();
    // Cell indices become pixels by the tile size: cell 3 with tiles 16 wide gives SelX 48, and
    // Unit1::cx below becomes 48.5. Unit1::cx and Unit32::cx are separate variables.
    Unit1::SelX = Unit32::cx * Unit32::tbw;
    Unit1::SelY = Unit32::cy * Unit32::tbh;
    Unit1::SelW = Unit32::tbw;
    Unit1::SelH = Unit32::tbh;
    Unit1::cx = Unit1::SelX + 0.5L;
    Unit1::cy = Unit1::SelY + 0.5L;
    Unit1::curopndfile = Unit32::editel;
    set_save_name(this, Unit32::editel);
    RepaintImg();
    ShowTitla();
  }
}

void TForm1::N118Click(TObject*) {
  PrepareForceEff(ui::gr_text(637), ui::gr_text(638), ui::gr_text(639), 1, Unit1::bm->Width, Unit1::SelW, false);
  const int tw = GetForceEff();
  // A width or height below 1 ends the command before any file is touched.
  if (tw < 1) return;
  PrepareForceEff(ui::gr_text(637), ui::gr_text(640), ui::gr_text(639), 1, Unit1::bm->Height, Unit1::SelH, false);
  const int th = GetForceEff();
  if (th < 1) return;
  TSaveDialog* d = save_dialog("BMP|*.bmp", "BMP =>");
  Unit1::ld = true;
  if (!d->Execute()) return;
  // The file name entered is dropped; the tiles are named 1.bmp, 2.bmp and so on in its folder.
  const AnsiString folder = ExtractFilePath(d->FileName);
  // Whole tiles only, the same count cut_into_tiles works out: a 100 by 50 picture in 16 by 16
  // tiles gives 6 * 3 = 18.
  const int total = (Unit1::bm->Width / tw) * (Unit1::bm->Height / th);
  PrepareProgressBar(ui::gr_text(641), 0, total, 0);
  const formats::TileRun run = formats::cut_into_tiles(
      formats::image_of(*Unit1::bm), tw, th, folder.ToUtf8(),
      [this](std::int64_t done, std::int64_t) { SetProgressBar(int(done)); });
  // Mended: a tile that cannot be written gets the program's message; the tiles before it stay.
  if (!run.ok()) {
    tile_run_failed(run);
    return;
  }
  SetProgressBar(total);
}

void TForm1::N134Click(TObject*) {
  PrepareProgressBar(ui::gr_text(96), 0, 100, 0);
  AnsiString folder;
  if (!ask_tile_folder(this, "BMP: 1.bmp, 2.bmp...", folder)) return;
  // The number of files is not known beforehand, so the bar runs round every 100 tiles: tile 250
  // shows 50.
  const formats::TileRun run = formats::delete_equal_tiles(
      folder.ToUtf8(), [this](std::int64_t n, std::int64_t) { SetProgressBar(int(n % 100)); });
  if (!run.ok()) {
    tile_run_failed(run);
    return;
  }
  PrepareProgressBar(ui::gr_text(313), 0, 100, 100);
}

void TForm1::N135Click(TObject*) {
  AnsiString folder;
  if (!ask_tile_folder(this, "BMP: 1.bmp, 2.bmp...", folder)) return;
  // Checked ahead of the run to answer at once. restore_matrix gives the same message when 1.bmp
  // exists but cannot be read.
  if (!FileExists(folder + "1.bmp")) {
    Unit1::MsgBoxStop(ui::gr_text(665), ui::gr_text(666));
    return;
  }
  PrepareProgressBar(ui::gr_text(96), 0, 100, 0);
  // The count starts at 1, so 1 shows 0, 100 shows 99 and 101 starts again at 0.
  const formats::RestoreResult r = formats::restore_matrix(
      formats::image_of(*Unit1::bm), folder.ToUtf8(),
      [this](std::int64_t done, std::int64_t) { SetProgressBar(int((done - 1) % 100)); });
  // Every error returns before the Unit32 values are touched, so the editor keeps its former
  // matrix.
  switch (r.error) {
    case formats::RestoreError::NoFirstTile: Unit1::MsgBoxStop(ui::gr_text(665), ui::gr_text(666)); return;
    case formats::RestoreError::TooSmall: Unit1::MsgBoxStop(ui::gr_text(667), ui::gr_text(666)); return;
    case formats::RestoreError::TooLarge:
      Unit1::MsgBoxStop(own_text("Матрица слишком велика =(", "The matrix is too large =("), ui::gr_text(666));
      return;
    case formats::RestoreError::None: break;
  }
  PrepareProgressBar(ui::gr_text(313), 0, 100, 100);
  Unit32::mw = r.matrix.w;
  Unit32::mh = r.matrix.h;
  Unit32::tbw = r.tw;
  Unit32::tbh = r.th;
  Unit32::matri = r.matrix;
  Unit32::pa = folder;
  // Cursor and selection may lie outside a smaller matrix: column 12 becomes 9 when the new width
  // is 10. Success means at least one cell each way, so the upper limit is not negative.
  Unit32::cx = std::min(Unit32::cx, Unit32::mw - 1);
  Unit32::cy = std::min(Unit32::cy, Unit32::mh - 1);
  Unit32::sx1 = std::min(Unit32::sx1, Unit32::mw - 1), Unit32::sx2 = std::min(Unit32::sx2, Unit32::mw - 1);
  Unit32::sy1 = std::min(Unit32::sy1, Unit32::mh - 1), Unit32::sy2 = std::min(Unit32::sy2, Unit32::mh - 1);
  N116Click(Unit1::Form1);
}
