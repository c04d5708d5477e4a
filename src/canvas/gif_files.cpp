// src/canvas/gif_files.cpp: the main window's GIF open and save, and the byte routines that the
// other file readers and writers share.
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/byte_routines.h"
#include "formats/gif_globals.h"
#include "formats/gif_picture.h"
#include "platform/bitmap.h"
#include "platform/menus.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// The progress strip follows a codec between two whole steps.
formats::GifProgressFn strip_progress(TForm1* form, std::int32_t caption) {
  AnsiString title;
  Lg::GR(caption, title);
  return [form, title, started = false](std::int64_t done, std::int64_t total) mutable {
    const int top = int(std::min<std::int64_t>(total, 0x7FFFFFFF));
    if (!started) {
      form->PrepareProgressBar(title, 0, top, 0);
      started = true;
    }
    form->SetProgressBar(int(std::min<std::int64_t>(done, top)));
  };
}

// The option that paints a file's transparent entry with the foreground colour stored before the read.
void fill_transparent_option(TForm1* form, formats::GifReadOptions& opt) {
  if (form->GIF5 && form->GIF5->Checked) opt.transparent_colour = Unit1::lastfc;
}

// A read that failed on the way raises, as a stream error would; the picture is as it was.
void raise_read_failure(const formats::GifFileRead& r, const AnsiString& fnaa) {
  if (r.unreadable) throw EFOpenError("Cannot open file \"" + fnaa + "\"");
  throw EInOutError("Cannot read the GIF file \"" + fnaa + "\"");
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
  if (!r.ok() && r.read.error != formats::CodecError::BadSignature) raise_read_failure(r, fnaa);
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
  const formats::CodecError e = formats::save_gif_file(fnaa, *Unit1::bm256, Unit1::Palette, opt);
  if (e == formats::CodecError::WriteFailed) throw EFCreateError("Cannot create file \"" + fnaa + "\"");
  if (e != formats::CodecError::None) throw EInvalidGraphic("The picture does not fit a GIF file");
}

void TForm1::LoadGIFto24BMP(TBitmap* tmpbmp, const AnsiString& fnaa) {
  formats::GifReadOptions opt;
  opt.progress = strip_progress(this, 319);
  Unit1::lastfc = GetPalCol(Unit1::FC);
  fill_transparent_option(this, opt);
  const formats::GifFileRead r = formats::load_gif_to_bitmap(fnaa, opt, *tmpbmp);
  // Unlike a silent pass, a file that is not a GIF or holds no image is an open error here: the
  // caller would otherwise show the previous picture as if it were the file's.
  if (r.ok() && !r.read.image_read) throw EInvalidGraphic("The GIF file holds no image");
  if (r.read.error == formats::CodecError::BadSignature) throw EInvalidGraphic("Not a GIF file");
  if (!r.ok()) raise_read_failure(r, fnaa);
}

int TForm1::Readb(formats::ByteStream& f) { return formats::Readb(f); }
int TForm1::ReadBlock(formats::ByteStream& f) { return formats::ReadBlock(f); }
int TForm1::Readj(formats::ByteStream& f, std::span<std::uint8_t> mass, int start, int leng) {
  return formats::Readj(f, mass, start, leng);
}
void TForm1::Writeb(formats::ByteStream& f, int b) { formats::Writeb(f, b); }
std::int64_t TForm1::WriteInt4(formats::ByteStream& f, int b, std::int64_t p) { return formats::WriteInt4(f, b, p); }
int TForm1::Pow(int chis, int stepen) { return formats::Pow(chis, stepen); }
