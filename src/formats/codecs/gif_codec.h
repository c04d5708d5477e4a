// src/formats/codecs/gif_codec.h: GIF reading and writing as pure functions over index images.
// No Qt, no forms, no Unit1 globals: the callers keep the program's GIF globals.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/uni_palette.h"
#include "formats/codecs/image.h"

namespace platform {
class ByteReader;
}

namespace formats {

using GifProgressFn = core::ProgressFn;

// What the reader found about the first frame of a file. Every read starts from these defaults,
// so one file's settings never carry over to the next.
struct GifFrameInfo {
  int bppx = 8;                // table bits: screen descriptor, then image descriptor
  int lbgindex = -1;           // background index of the screen descriptor
  int delay_ms = 0;            // control extension delay x 10
  int disposal = 1;            // 1..3; a missing or out-of-range method reads as 1
  bool transparent = false;    // the control extension's transparency flag
  int transparent_index = -1;  // its transparent index
  bool interlace = false;      // the image descriptor's interlace flag
  int screen_width = 0, screen_height = 0;
  int left = 0, top = 0, width = 0, height = 0;  // the first image on the screen
};

struct GifReadOptions {
  bool repbm = true;           // make a new canvas of the screen's size; else place on the given one
  bool usetransrepbm = false;  // fill that new canvas with the transparent index when there is one
  bool oldtrans = false;       // transparent pixels still land where the canvas holds oldtranscol
  int oldtranscol = 0;
  bool nodecode = false;       // stop after the image descriptor, leaving the image data unread
  // When set and the file is transparent, its transparent palette entry takes this colour (0x00BBGGRR).
  std::optional<std::int32_t> transparent_colour;
  std::uint64_t max_pixels = kMaxPixels;  // largest new canvas or image accepted
  GifProgressFn progress;
};

// Errors: BadSignature (no "GIF8?a": only bppx and lbgindex of the frame are meaningful),
// Truncated (the file ends inside its header, a colour table or the image descriptor),
// BadHeader (a logical screen of zero width or height for a new canvas, or a given canvas whose
// pixels do not match its size), TooLarge (a new canvas or an image of more than max_pixels, a new
// canvas past 2048 x 2048 and over 16 times the area the file's images reach, or memory ran out).
struct GifReadResult {
  CodecError error = CodecError::None;
  GifFrameInfo frame;
  bool image_read = false;  // an image was met before the trailer or the end of the file
  bool ok() const { return error == CodecError::None; }
};

// Reads the first image of a GIF file. On success the palette holds the file's colours (zeros
// where it has none) and, when an image was met, the canvas holds it; on an error canvas and
// palette are untouched. Pixels that the LZW data does not produce keep the background index.
GifReadResult read_gif(std::span<const std::uint8_t> file, const GifReadOptions& options,
                       IndexImage& canvas, core::Palette768& palette);

struct GifWriteOptions {
  int bppx = 8;  // colour table bits 1..8; raised when the picture holds a larger index
  bool transparent = false;
  int transparent_index = 0;
  int delay_ms = 0;   // written in hundredths (div 10)
  int disposal = 2;   // 1..3
  bool userelpos = false;  // place the image at (left, top) on a screen_width x screen_height screen
  int left = 0, top = 0, screen_width = 0, screen_height = 0;
  GifProgressFn progress;
};

// Errors: BadHeader (an empty picture), GiantSize (a size or position past the 16-bit fields).
struct GifWriteResult {
  CodecError error = CodecError::None;
  std::vector<std::uint8_t> bytes;
  std::int64_t control_pos = -1;  // offset of the control extension's packed byte
  int control_byte = -1;          // the value written there
  int bppx = 8;                   // the table bits actually written
  bool ok() const { return error == CodecError::None; }
};

// A one-image GIF89a file: screen descriptor, global table, control extension, image.
GifWriteResult write_gif(const IndexImage& image, const core::Palette768& palette,
                         const GifWriteOptions& options);

// Appends the minimum code size byte, the LZW codes of the pixels in sub-blocks of at most 254
// bytes and the zero terminator. init_code_size is 2..8 and every pixel below 2^init_code_size.
void gif_lzw_encode(std::span<const std::uint8_t> pixels, int init_code_size, std::vector<std::uint8_t>& out,
                    const GifProgressFn& progress = {});

// Decodes LZW data (sub-blocks after the minimum code size byte) into out, pixel by pixel, up to
// out.size() pixels; returns how many were produced. The rest of out is left as it was.
std::size_t gif_lzw_decode(int data_size, std::span<const std::uint8_t> codes, std::span<std::uint8_t> out);

// Walks data sub-blocks from r's position up to and with their zero terminator, handing the
// bytes of each to block (when given). True at the terminator; false when the file ends first,
// the bytes of a cut block handed over as far as they go and r left at the end.
bool gif_walk_sub_blocks(platform::ByteReader& r,
                         const std::function<void(std::span<const std::uint8_t>)>& block = {});

// Image row of each source row: identity, or the four passes of an interlaced image.
std::vector<int> gif_row_order(int height, bool interlaced);

// ---- Palette optimiser of the save command
// Number of distinct indexes in the picture, and which ones.
int gif_count_used(const IndexImage& image, std::array<bool, 256>* used = nullptr);
// Smallest table bits that hold count colours when count is 128 or less (1 for up to 2); 0 otherwise.
int gif_optimised_bppx(int count);
// Moves the used entries, in index order, to 0, 1, ...; the rest become 0; pixels follow.
void gif_compact_palette(IndexImage& image, core::Palette768& palette);

}  // namespace formats
