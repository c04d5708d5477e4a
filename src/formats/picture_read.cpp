// src/formats/picture_read.cpp: reading a picture file of any kind into a new work bitmap.
#include "formats/picture_read.h"

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/picture/open_state.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/ico.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
#include "formats/codecs/wbmp.h"
#include "platform/bitmap.h"
#include "platform/base/file_read.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace formats {
namespace {

[[noreturn]] void refuse(const char* why, const AnsiString& fnaa) {
  throw EInvalidGraphic(AnsiString(why) + " \"" + fnaa + "\"");
}

// A new work bitmap that fill makes the picture; it is freed again when fill raises.
template <class Fill>
TBitmap* filled_bitmap(Fill fill) {
  TBitmap* b = Lg::TBC();
  try {
    fill(*b);
  } catch (...) {
    Lg::fo(b);
    throw;
  }
  return b;
}

// A codec's picture as a new 32-bit work bitmap; a failed read raises.
TBitmap* bitmap_of(const Image32& img) {
  return filled_bitmap([&img](TBitmap& b) { assign_image(b, img); });
}

std::vector<std::uint8_t> file_bytes(const AnsiString& fnaa) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!read_file(fnaa.ToUtf8(), bytes, &why)) throw EFOpenError("Cannot open file \"" + fnaa + "\"", why);
  return bytes;
}

TBitmap* decoded(const Decoded<Image32>& d, const AnsiString& fnaa) {
  if (!d.ok()) refuse("Cannot read the picture file", fnaa);
  return bitmap_of(d.image);
}

// The WBMP reader names what it refuses itself: a type it does not know or a side that does not
// fit two size bytes. A file cut short is a read error the caller reports.
TBitmap* wbmp_bitmap(const AnsiString& fnaa, const StripFeed& strip) {
  const Decoded<Image32> d = read_wbmp(file_bytes(fnaa), strip_progress(strip, 525));
  if (d.error == CodecError::BadSignature || d.error == CodecError::GiantSize) {
    Unit1::MsgBoxStop(ui::gr_text(d.error == CodecError::GiantSize ? 524 : 523), ui::gr_text(380));
    throw RefusalShown("Refused WBMP file \"" + fnaa + "\"");
  }
  return decoded(d, fnaa);
}

// The file's bytes for decode, a chunk at a time: a large file never lies in memory whole
// beside its picture. A file that cannot be read (or is no regular file) raises EFOpenError
// with the reason.
template <class Decode>
auto decode_file(const AnsiString& fnaa, Decode decode) {
  platform::FileReader file(fnaa.ToUtf8());
  if (!file.ok()) throw EFOpenError("Cannot open file \"" + fnaa + "\"", file.error());
  auto result = decode(ByteSource{[&file](std::uint8_t* into, std::size_t most) { return file.read(into, most); },
                                  file.size()});
  if (!file.error().empty()) throw EFOpenError("Cannot read file \"" + fnaa + "\"", file.error());
  return result;
}

// Rows of the bitmap as a reader's target, sized when the reader knows the size.
RowTarget rows_of(TBitmap& b) {
  return {[&b](int w, int h) {
            b.SetSize(w, h);
            return true;
          },
          [&b](int y) { return b.row32(y); }};
}

// A JPEG decoded straight into a new work bitmap, with no picture in between; a failed read
// raises as file_bytes and the decoder do.
TBitmap* jpeg_bitmap(const AnsiString& fnaa) {
  return filled_bitmap([&](TBitmap& b) {
    const RowTarget target = rows_of(b);
    const CodecError e = decode_file(fnaa, [&](const ByteSource& source) { return read_jpeg_bgr(source, target); });
    if (e != CodecError::None) refuse("Cannot read the picture file", fnaa);
  });
}

// A PNG decoded straight into a new work bitmap (or the grey picture of its alpha plane, when
// masks are loaded), with no picture in between; a failed read raises.
TBitmap* png_bitmap(const AnsiString& fnaa, const StripFeed& strip) {
  return filled_bitmap([&](TBitmap& b) {
    const RowTarget target = rows_of(b);
    const PngBgrRead r = decode_file(fnaa, [&](const ByteSource& source) {
      if (strip.prepare) strip.prepare(ui::gr_text(527), 0, 1, 0);
      return read_png_bgr(source, target, Unit1::LoadPNGmask, [&](std::int64_t done, std::int64_t total) {
        if (strip.set_max) strip.set_max(int(std::min<std::int64_t>(total, 0x7FFFFFFF)));
        if (strip.set) strip.set(int(std::min<std::int64_t>(done, 0x7FFFFFFF)));
      });
    });
    if (!r.ok()) refuse("Cannot read the PNG file", fnaa);
    Unit1::IsPNGmasked = r.masked;
    if (strip.set) strip.set(b.Height);
  });
}

}  // namespace

GifProgressFn strip_progress(const StripFeed& strip, std::int32_t caption) {
  AnsiString title;
  Lg::GR(caption, title);
  return [strip, title, started = false](std::int64_t done, std::int64_t total) mutable {
    const int top = int(std::min<std::int64_t>(total, 0x7FFFFFFF));
    if (!started) {
      if (strip.prepare) strip.prepare(title, 0, top, 0);
      started = true;
    }
    if (strip.set) strip.set(int(std::min<std::int64_t>(done, top)));
  };
}

void raise_gif_read_failure(const GifFileRead& r, const AnsiString& fnaa) {
  if (r.unreadable) throw EFOpenError("Cannot open file \"" + fnaa + "\"", r.why);
  throw EInOutError("Cannot read the GIF file \"" + fnaa + "\"");
}

void read_gif_picture(TBitmap& b, const AnsiString& fnaa, const GifReadOptions& opt) {
  const GifFileRead r = load_gif_to_bitmap(fnaa, opt, b);
  // Unlike a silent pass, a file that is not a GIF or holds no image is an open error here: the
  // caller would otherwise show the previous picture as if it were the file's.
  if (r.ok() && !r.read.image_read) throw EInvalidGraphic("The GIF file holds no image");
  if (r.read.error == CodecError::BadSignature) throw EInvalidGraphic("Not a GIF file");
  if (!r.ok()) raise_gif_read_failure(r, fnaa);
}

TBitmap* read_picture_file(const AnsiString& fnaa, const PictureReadOptions& opt) {
  TBitmap* b = nullptr;
  switch (open_kind(fnaa.ToUtf8())) {
    case OpenKind::Png: b = png_bitmap(fnaa, opt.strip); break;
    case OpenKind::Gif: {
      GifReadOptions gif;
      gif.progress = strip_progress(opt.strip, 319);
      gif.transparent_colour = opt.gif_transparent_colour;
      b = filled_bitmap([&](TBitmap& into) { read_gif_picture(into, fnaa, gif); });
      break;
    }
    case OpenKind::Wbmp: b = wbmp_bitmap(fnaa, opt.strip); break;
    case OpenKind::Jpg: b = jpeg_bitmap(fnaa); break;
    case OpenKind::Ico:
      b = decoded(read_ico(file_bytes(fnaa)), fnaa);
      b->TransparentColor = TColor(kIcoBackground);
      break;
    case OpenKind::Bmp:
      b = filled_bitmap([&](TBitmap& into) {
        into.LoadFromFile(fnaa);
        if (into.Width < 1 || into.Height < 1) refuse("Cannot read the picture file", fnaa);
      });
      break;
  }
  if (b->PixelFormat != pf32bit) b->PixelFormat = pf32bit;
  return b;
}

}  // namespace formats
