// src/formats/gif_commands.cpp: the main window's GIF open and save, and the byte routines that the
// other file readers and writers share.
#include <array>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/picture/index_planes.h"
#include "canvas/unit1_globals.h"
#include "formats/byte_routines.h"
#include "formats/gif_globals.h"
#include "formats/gif_picture.h"
#include "formats/picture_read.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "ui/lg.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form9.h"
#include "ui/lg_helpers.h"
#include "ui/unit9.h"

namespace {

// The main window's progress strip follows a codec between two whole steps.
formats::GifProgressFn strip_progress(TForm1* form, std::int32_t caption) {
  return formats::strip_progress(formats::window_strip(*form), caption);
}

// The option that paints a file's transparent entry with the foreground colour stored before the read.
void fill_transparent_option(TForm1* form, formats::GifReadOptions& opt) {
  if (form->GIF5 && form->GIF5->Checked) opt.transparent_colour = Unit1::lastfc;
}

}  // namespace

namespace {
// The GIF optimiser's compaction: the entries the picture uses move, in index order, to 0, 1, ...
// Mended: entries used only by the clipboard's plane or by FC and BC follow behind them instead
// of being dropped, so those keep their colours; the file's table holds only the picture's.
void compact_for_gif() {
  std::array<bool, 256> in_picture{}, elsewhere{};
  canvas::mark_used_indexes(*Unit1::bm256, in_picture);
  const bool with_cb = Unit1::wascb && Unit1::cbm256;
  if (with_cb) canvas::mark_used_indexes(*Unit1::cbm256, elsewhere);
  elsewhere[Unit1::FC & 255] = elsewhere[Unit1::BC & 255] = true;
  std::array<std::uint8_t, 256> map{};
  core::Palette768 pal{};
  int next = 0;
  for (const bool first : {true, false})
    for (int i = 0; i < 256; ++i) {
      if (first ? !in_picture[std::size_t(i)] : (in_picture[std::size_t(i)] || !elsewhere[std::size_t(i)])) continue;
      map[std::size_t(i)] = std::uint8_t(next);
      for (int c = 0; c < 3; ++c) pal[std::size_t(3 * next + c)] = Unit1::Palette[std::size_t(3 * i + c)];
      ++next;
    }
  TForm1::ZeroBMpointers();
  canvas::remap_index_plane(*Unit1::bm256, map);
  if (with_cb) canvas::remap_index_plane(*Unit1::cbm256, map);
  Unit1::FC = map[Unit1::FC & 255];
  Unit1::BC = map[Unit1::BC & 255];
  Unit1::Palette = pal;
  for (int i = 0; i < 768; ++i) Unit3::Palette[std::size_t(i)] = std::uint8_t(pal[std::size_t(i)]);
  TForm1::ZeroBMpointers();
}
}  // namespace

void TForm1::OpenGIF(const AnsiString& fnaa, bool repbm, bool oldtrans, int oldtranscol, bool nodecode,
                     bool usetransrepbm) {
  formats::GifReadOptions opt;
  opt.repbm = repbm;
  opt.oldtrans = oldtrans;
  opt.oldtranscol = oldtranscol;
  opt.nodecode = nodecode;
  opt.usetransrepbm = usetransrepbm;
  opt.progress = strip_progress(this, 319);
  fill_transparent_option(this, opt);
  if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
  const formats::GifFileRead r = formats::open_gif_file(fnaa, opt, *Unit1::bm256, Unit1::Palette);
  // A file without the signature is passed over silently; the caller sees nothing changed.
  if (!r.ok() && r.read.error != formats::CodecError::BadSignature) formats::raise_gif_read_failure(r, fnaa);
}

void TForm1::SaveGIF(const AnsiString& fnaa, bool transpa, int transcolor, bool userelpos, int bmx, int bmy,
                     int rbmw, int rbmh) {
  formats::GifWriteOptions opt;
  opt.bppx = Unit1::bppx;
  opt.transparent = transpa;
  opt.transparent_index = transcolor;
  opt.delay_ms = Unit1::curgifdelay;
  opt.disposal = Unit1::curgifclr;
  opt.userelpos = userelpos;
  opt.left = bmx;
  opt.top = bmy;
  opt.screen_width = rbmw;
  opt.screen_height = rbmh;
  opt.progress = strip_progress(this, 320);
  if (!Unit1::bm256) throw EInvalidGraphic("No index plane to save");
  std::string why;
  const formats::CodecError e = formats::save_gif_file(fnaa, *Unit1::bm256, Unit1::Palette, opt, &why);
  if (e == formats::CodecError::WriteFailed) throw EFCreateError("Cannot create file \"" + fnaa + "\"", why);
  if (e != formats::CodecError::None) throw EInvalidGraphic("The picture does not fit a GIF file");
}

void TForm1::LoadGIFto24BMP(TBitmap* tmpbmp, const AnsiString& fnaa) {
  formats::GifReadOptions opt;
  opt.progress = strip_progress(this, 319);
  Unit1::lastfc = GetPalCol(Unit1::FC);
  fill_transparent_option(this, opt);
  formats::read_gif_picture(*tmpbmp, fnaa, opt);
}

int TForm1::Readb(formats::ByteStream& f) { return formats::Readb(f); }
int TForm1::ReadBlock(formats::ByteStream& f) { return formats::ReadBlock(f); }
int TForm1::Readj(formats::ByteStream& f, std::span<std::uint8_t> mass, int start, int leng) {
  return formats::Readj(f, mass, start, leng);
}
void TForm1::Writeb(formats::ByteStream& f, int b) { formats::Writeb(f, b); }
std::int64_t TForm1::WriteInt4(formats::ByteStream& f, int b, std::int64_t p) { return formats::WriteInt4(f, b, p); }
int TForm1::Pow(int chis, int stepen) { return formats::Pow(chis, stepen); }

// ---- the File menu's GIF commands (8-bit mode)

void TForm1::GIF1Click(TObject*) {
  if (!Unit1::OldMode) return;
  if (N74->Checked) N74Click(this);
  OpenDialog1->Filter = "GIF|*.gif";
  OpenDialog1->Title = "<= GIF";
  Unit1::ld = true;
  if (!OpenDialog1->Execute()) return;
  const AnsiString name = OpenDialog1->FileName;
  Unit1::lastfc = GetPalCol(Unit1::FC);
  formats::GifReadOptions opt;
  opt.repbm = true;
  opt.progress = strip_progress(this, 319);
  fill_transparent_option(this, opt);
  if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
  ZeroBMpointers();
  const formats::GifFileRead r = formats::open_gif_file(name, opt, *Unit1::bm256, Unit1::Palette);
  ZeroBMpointers();
  // Mended: a file that cannot be read, is no GIF or holds no image is reported with the open
  // error and leaves the picture, its plane and the palette as they were.
  if (!r.ok() || !r.read.image_read) {
    Unit1::MsgBoxStop(ui::ert_text(6), ui::ert_text(5));
    return;
  }
  for (int i = 0; i < 768; ++i) Unit3::Palette[std::size_t(i)] = std::uint8_t(Unit1::Palette[std::size_t(i)]);
  Unit1::curopndfile = name;
  ShowTitla();
  RecreateandPaintBM();
  if (Unit1::imbm) Unit1::imbm->SetSize(Unit1::bm->Width, Unit1::bm->Height);
  ResetSelBorders();
  RepaintImg();
}

void TForm1::GIF2Click(TObject*) {
  if (!Unit1::OldMode || !Unit1::bm256) return;
  Unit1::bppx = 8;
  const int colcount = formats::gif_plane_colour_count(*Unit1::bm256);
  if (colcount <= 128) {
    const int tbppx = formats::gif_optimised_bppx(colcount);
    const AnsiString smaller =
        IntToStr(tbppx) + ui::gr_text(350) + "(" + IntToStr(colcount) + ui::gr_text(351) + ")";
    AttachSamplesShowBvl(47, 48);
    const int choice = ShowBvl(ui::gr_text(347), ui::gr_text(348), ui::gr_text(349), smaller);
    if (choice < 0) return;
    if (choice == 1) {
      compact_for_gif();
      refresh_colour_views();   // the entries moved: the minipalette shows them where they are now
      Unit1::bppx = tbppx;
    }
  }
  Unit1::TCV = 0;
  const int picked = GetColorFromPicXY(0, 0, 1);
  if (picked < 0) return;
  AnsiString name;
  if (!ask_save_name("GIF|*.gif", "GIF =>", ".gif", false, name)) {
    Unit1::bppx = 8;
    return;
  }
  try {
    SaveGIF(name, picked == 1, picked == 1 ? (Unit1::TCV & 255) : 0, false, 0, 0, 0, 0);
    // Mended: the title names the file only once it has been written.
    name_saved_file(name);
  } catch (const Exception& e) {
    canvas::report_write_failure(name, e.Reason);
  }
  Unit1::bppx = 8;
}

void TForm1::save_gif_frame() {
  Unit13::curpos = 1;
  Unit13::forall = false;
  Form13->SpinEdit1->Value = Unit1::curgifdelay;
  if (Form13->ShowModal() != mrOk) return;
  Unit1::curgifdelay = std::max(0, int(Form13->SpinEdit1->Value));
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = ui::gr_text(346);
  Unit9::numer = 13;
  Form9->MenuInit();
  Unit9::L.si = 0;
  Unit9::L.sp = std::clamp(Unit1::curgifclr - 1, 0, 2);
  Form9->MenuRepaint(Form9->Image1, Form9->Image2);
  if (Form9->ShowModal() != mrOk) return;
  const int row = Unit9::GetIndex();
  if (row < 0) return;
  Unit1::curgifclr = row + 1;
  GIF2Click(this);
}
