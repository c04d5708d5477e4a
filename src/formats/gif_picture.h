// src/formats/gif_picture.h: GIF files to and from an index-plane bitmap and a palette, keeping
// the Unit1 GIF globals that the frame tools read. The main window's GIF routines call these.
#pragma once
#include <string>

#include "core/uni_palette.h"
#include "formats/codecs/gif_codec.h"
#include "platform/base/ansistring.h"

class TBitmap;

namespace formats {

struct GifFileRead {
  GifReadResult read;       // the reader's result when the file could be read
  bool unreadable = false;  // the file is missing or could not be read
  std::string why;          // then the reason, when known
  bool ok() const { return !unreadable && read.ok(); }
};

// Reads the first image of the file fnaa (a 1251 name) onto plane, the canvas: with opt.repbm the
// plane is replaced by one of the logical screen's size. On success the palette takes the file's
// colours, the plane the canvas (when an image was met), and the GIF globals of Unit1 the frame's
// settings, every one of them (a file without a control extension has no transparency and no
// delay). Without the signature only Unit1::bppx and Unit1::lbgindex change; on any other
// failure nothing changes.
GifFileRead open_gif_file(const AnsiString& fnaa, const GifReadOptions& opt, TBitmap& plane,
                          core::Palette768& palette);

// Renders the first image of the file fnaa into tmpbmp, sized to the logical screen, with the
// file's colours. The program's palette and, in 8-bit mode, its index plane stay as they were;
// in 24-bit mode Unit1::bm256 takes the file's index plane. The frame globals are set as by
// open_gif_file. On a failure, and for a file without an image (image_read false), tmpbmp is
// untouched.
GifFileRead load_gif_to_bitmap(const AnsiString& fnaa, const GifReadOptions& opt, TBitmap& tmpbmp);

// Writes the plane with the palette as the file fnaa (created anew) and records where the control
// extension's packed byte went (Unit1::lastgifclrpos, Unit1::lastgifclrbyt). Errors: those of
// write_gif, and WriteFailed when the file cannot be written (the system's words in *why).
CodecError save_gif_file(const AnsiString& fnaa, const TBitmap& plane, const core::Palette768& palette,
                         const GifWriteOptions& opt, std::string* why = nullptr);

// The palette optimiser on an index plane: the number of indexes in use, and the compaction that
// moves them (in index order) to 0, 1, ... with the rest of the palette 0.
int gif_plane_colour_count(const TBitmap& plane);
void gif_compact_plane(TBitmap& plane, core::Palette768& palette);

}  // namespace formats
