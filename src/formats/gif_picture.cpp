// src/formats/gif_picture.cpp: GIF files to and from index-plane bitmaps, and the Unit1 GIF globals.
#include "formats/gif_picture.h"

#include "canvas/picture/index_planes.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/gif_globals.h"
#include "platform/bitmap.h"

namespace formats {

namespace {

// Whoever resizes or rewrites a working bitmap makes the pixel routines look their rows up again.
void forget_pixel_caches() {
  Unit1::firstbm256 = -1;
  Unit1::oldtbi = nullptr;
  Unit1::oldyc = -1;
}

}  // namespace

GifFileRead open_gif_file(const AnsiString& fnaa, const GifReadOptions& opt, TBitmap& plane,
                          core::Palette768& palette) {
  GifFileRead out;
  std::vector<std::uint8_t> bytes;
  if (!read_file(fnaa.ToUtf8(), bytes, &out.why)) {
    out.unreadable = true;
    return out;
  }
  IndexImage canvas;
  // With opt.repbm the canvas starts empty; otherwise the reader gets the plane's present indexes
  // to draw the frame over.
  if (!opt.repbm) canvas = index_image_of(plane);
  // The reader works on this copy, so the caller's palette keeps its colours on each early return
  // below.
  core::Palette768 pal = palette;
  out.read = read_gif(bytes, opt, canvas, pal);
  const GifFrameInfo& f = out.read.frame;
  if (out.read.error == CodecError::BadSignature) {
    Unit1::bppx = f.bppx;
    Unit1::lbgindex = f.lbgindex;
    return out;
  }
  if (!out.read.ok()) return out;

  // A file that reads well but holds no image passes this point: the plane is kept, while the
  // palette and the globals below still change.
  if (out.read.image_read) {
    assign_index_image(plane, canvas);
    forget_pixel_caches();
  }
  palette = pal;
  Unit1::bppx = f.bppx;
  Unit1::lbgindex = f.lbgindex;
  Unit1::curgifdelay = f.delay_ms;
  Unit1::curgifclr = f.disposal;
  Unit1::curgiftrans = f.transparent;
  Unit1::curgiftranscol = f.transparent_index;
  Unit1::interlace = f.interlace;
  return out;
}

GifFileRead load_gif_to_bitmap(const AnsiString& fnaa, const GifReadOptions& opt, TBitmap& tmpbmp) {
  // Read aside, so that neither the palette nor the picture's index plane is touched on any way out.
  TBitmap plane;
  core::Palette768 pal = Unit1::Palette;
  GifReadOptions whole = opt;
  // The local plane has no size or pixels yet, so there is nothing to draw over, whatever the
  // caller asked for.
  whole.repbm = true;
  const GifFileRead r = open_gif_file(fnaa, whole, plane, pal);
  // When the file read well but had no image, open_gif_file has already set the frame globals by
  // this point.
  if (!r.ok() || !r.read.image_read) return r;
  tmpbmp.PixelFormat = pf32bit;
  tmpbmp.SetSize(plane.Width, plane.Height);
  canvas::render_by_rows(pal, plane, tmpbmp, {});
  if (!Unit1::OldMode && Unit1::bm256) {
    Unit1::bm256->Assign(&plane);
    forget_pixel_caches();
  }
  return r;
}

CodecError save_gif_file(const AnsiString& fnaa, const TBitmap& plane, const core::Palette768& palette,
                         const GifWriteOptions& opt, std::string* why) {
  const GifWriteResult w = write_gif(index_image_of(plane), palette, opt);
  if (!w.ok()) return w.error;
  if (!write_file(fnaa.ToUtf8(), w.bytes, why)) return CodecError::WriteFailed;
  // Recorded only after the write succeeds, so after a failure both values still describe the last
  // GIF that was written.
  Unit1::lastgifclrpos = w.control_pos;
  Unit1::lastgifclrbyt = w.control_byte;
  return CodecError::None;
}

int gif_plane_colour_count(const TBitmap& plane) { return gif_count_used(index_image_of(plane)); }

void gif_compact_plane(TBitmap& plane, core::Palette768& palette) {
  IndexImage img = index_image_of(plane);
  gif_compact_palette(img, palette);
  // The indexes are renumbered together with the palette: if 3, 7 and 200 are in use they become
  // 0, 1 and 2, so storing only one of the two would show wrong colours.
  assign_index_image(plane, img);
  forget_pixel_caches();
}

}  // namespace formats
