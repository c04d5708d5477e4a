// src/formats/codecs/gif_anim.h: animated GIFs as numbered one-image GIF files: assembling them into
// one animation, splitting one apart, and rewriting a sequence of frames (partial frames to full
// pictures, full pictures to packed frames, every frame onto a UNI palette). Pure: bytes in, bytes
// out; frame files reach the rewrites through the caller's read and write functions.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/palette.h"
#include "formats/codecs/image.h"

namespace formats {

// ---- assembling and splitting (block walks over whole files)

// Delay and disposal of a frame file: those of its last control extension before its first image
// (disposal outside 1..3 reads as 1), or 100 ms and 2 without one. Any bytes are accepted.
struct GifTiming {
  int delay_ms = 100;
  int disposal = 2;
};
GifTiming gif_frame_timing(std::span<const std::uint8_t> file);

struct AnimFrame {
  std::span<const std::uint8_t> file;
  int delay_ms = 100;
  int disposal = 2;  // 1..3
};

// BadSignature: bytes 0..3 and 5 are not "GIF8" and "a" (or the file is shorter than its header);
// SizeDiffers: another logical screen size than frame 1's; Corrupt: a table, an extension, the
// image descriptor or the image data run past the end of the file, or the file holds no image.
enum class AnimError { None, BadSignature, SizeDiffers, Corrupt };

struct AssembleResult {
  AnimError error = AnimError::None;
  int frame = 0;  // 1-based number of the refused frame
  std::vector<std::uint8_t> bytes;
  bool ok() const { return error == AnimError::None; }
};

// One animated GIF of the frames: frame 1's header and global table, the looping extension (loop
// clamped to 0..65535), then each frame's control extension (its own with the given delay and
// disposal, or a new one), image descriptor, a local table where its colours differ from the
// global table, and its LZW data copied byte for byte; then the trailer. Every frame is checked
// before anything is made; a refused sequence gives no bytes. progress: frames done of the count.
AssembleResult assemble_gif(std::span<const AnimFrame> frames, int loop, const ProgressFn& progress = {});

struct SplitResult {
  CodecError error = CodecError::None;  // BadSignature, or Truncated inside the header or global table
  std::vector<std::vector<std::uint8_t>> frames;  // one one-image GIF file per image, in order
  bool ok() const { return error == CodecError::None; }
};

// Each image of an animation as a GIF file of its own: the animation's header (its global-table
// flag cleared when the image brings a local table), the global table, the control extension that
// preceded the image, the image descriptor, its local table and its data. The walk ends at the
// trailer or the end of the file; an image cut off by the end of the file is not given.
SplitResult split_gif(std::span<const std::uint8_t> file, const ProgressFn& progress = {});

// ---- rewriting the frames of a sequence in place

// Frame n (1-based) of the sequence, read and written by the caller. read gives false when the
// file cannot be read; write gives false when it cannot be written.
struct FrameFiles {
  int count = 0;
  std::function<bool(int n, std::vector<std::uint8_t>& bytes)> read;
  std::function<bool(int n, std::span<const std::uint8_t> bytes)> write;
  // Set: every frame is read as Open reads it with "fill transparent pixels with FC" on (its
  // transparent entry takes this colour).
  std::optional<std::int32_t> transparent_colour;
};

struct FrameRunResult {
  std::vector<int> unread;             // frames that could not be read or decoded: left as they were
  int write_failed = 0;                // the frame whose write failed (the run stopped there), or 0
  std::vector<int> lost_transparency;  // frames saved without transparency: every index in use
};

// Partial frames to full pictures: each frame placed on the canvas of those before it (with their
// disposal), then written as the whole canvas with disposal 2, keeping its delay and transparency.
FrameRunResult restore_gif_frames(const FrameFiles& files, const ProgressFn& progress = {});

// Full pictures to packed frames: a frame that repeats pixels of the previous one has them made
// transparent and is cut to the box of what remains, placed on the full screen, and the previous
// frame is kept on screen (disposal 1). Frame 1, frames after which transparency would have to
// show a cleared pixel again, and frames with no free index for transparency are written whole.
FrameRunResult optimize_gif_frames(const FrameFiles& files, const ProgressFn& progress = {});

// Every frame onto a UNI palette: each pixel's colour through to_uni, the palette uni_palette;
// transparent pixels keep a transparent index of their own where one is free. progress counts
// the frames written; rows counts each frame's rows as they are converted, from (0, height - 1).
FrameRunResult uni_gif_frames(const FrameFiles& files, const std::function<int(int r, int g, int b)>& to_uni,
                              const core::Palette768& uni_palette, const ProgressFn& progress = {},
                              const ProgressFn& rows = {});

// Same colours in every frame's table as in frame 1's (all 768 components as the reader leaves
// them). Frames that cannot be read count as equal; they are skipped by the rewrites.
bool gif_frames_share_palette(const FrameFiles& files);

// ---- kernels of the packing step (index planes of one size)

// First index that no pixel uses, or -1 when all 256 are used.
int first_unused_index(const IndexImage& image);

struct Box {
  int left = 0, top = 0, width = 1, height = 1;
};
// Box of the pixels that differ from key; the pixel at (0, 0) when there are none.
Box box_without(const IndexImage& image, std::uint8_t key);

}  // namespace formats
