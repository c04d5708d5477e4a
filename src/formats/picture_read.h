// src/formats/picture_read.h: a picture file of any kind the program opens, read into a new
// work bitmap. The main window's LoadAnyFile is this read with the window's progress strip.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "formats/codecs/gif_codec.h"
#include "formats/gif_picture.h"
#include "platform/base/ansistring.h"

class TBitmap;
class TForm1;

namespace formats {

// A file the reader refused after telling the user why (a WBMP of a kind or size it cannot
// take): the caller adds no message of its own.
class RefusalShown : public EInvalidGraphic {
public:
  using EInvalidGraphic::EInvalidGraphic;
};

// The progress strip a read drives: made ready with a caption and a range, its top moved, its
// position set. An empty function is a strip not there.
struct StripFeed {
  std::function<void(const AnsiString& caption, int min, int max, int cur)> prepare;
  std::function<void(int max)> set_max;
  std::function<void(int position)> set;
};

// The main window's own strip, which tells the frame window in turn (open_routine.cpp).
StripFeed window_strip(TForm1& form);

// A codec's progress on the strip: the first report makes it ready under the caption (a text
// number), each report moves it.
GifProgressFn strip_progress(const StripFeed& strip, std::int32_t caption);

// A GIF read that failed on the way raises as a stream error would: EFOpenError for a file that
// cannot be read, EInOutError for one cut short or broken.
[[noreturn]] void raise_gif_read_failure(const GifFileRead& r, const AnsiString& fnaa);

// The first image of a GIF file into b at the logical screen's size, in the file's colours. A
// file that cannot be read, is no GIF or holds no image raises, and b is as it was.
void read_gif_picture(TBitmap& b, const AnsiString& fnaa, const GifReadOptions& opt);

// What a picture read needs from its caller.
struct PictureReadOptions {
  StripFeed strip;
  // A GIF file's transparent entry takes this colour (0x00BBGGRR) when set.
  std::optional<std::int32_t> gif_transparent_colour;
};

// Reads the file (its kind from the extension) into a new 32-bit work bitmap, which the caller
// frees with Lg::fo. A PNG file's alpha is the picture instead with Unit1::LoadPNGmask, and
// Unit1::IsPNGmasked tells whether it had one. A missing file raises EFOpenError, one that does
// not read as its kind EInvalidGraphic (GIF: EInOutError when cut short; WBMP: RefusalShown when
// its type or size is refused, after the message); nothing leaks.
TBitmap* read_picture_file(const AnsiString& fnaa, const PictureReadOptions& opt);

}  // namespace formats
