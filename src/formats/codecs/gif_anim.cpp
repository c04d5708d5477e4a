// Animated GIFs as numbered frame files: assembling, splitting, and the rewrites of a sequence.
#include "formats/codecs/gif_anim.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "formats/codecs/gif_codec.h"
#include "platform/base/byte_reader.h"

namespace formats {

namespace {

// Builds one animated GIF from single-frame files, splits one into such files, and rewrites a
// numbered sequence of them. Assembling and splitting never decode pixels: the parsers hand out
// spans into the input, which are copied into the output with their flags adjusted. The rewrites
// do decode, drawing each frame over a canvas that carries on from the frames before it, so frames
// must be handled in ascending order. restore_gif_frames writes whole pictures,
// optimize_gif_frames cuts them down to what changed, and uni_gif_frames moves each frame to a
// common palette. The rewrites record an unreadable frame and go on, but stop at a failed write.
constexpr std::size_t kHeader = 13;

// The size test comes first so that the indexing is valid. The fifth character is left open, which
// lets both GIF87a and GIF89a through.
bool good_signature(std::span<const std::uint8_t> file) {
  return file.size() >= kHeader && file[0] == 'G' && file[1] == 'I' && file[2] == 'F' && file[3] == '8' &&
         file[5] == 'a';
}

// The low three bits n stand for 2^(n+1) colours of 3 bytes: 0 gives 6 bytes, 7 gives 768.
std::size_t table_bytes(std::uint8_t packed) { return std::size_t(3) << ((packed & 7) + 1); }

// One image of a file as spans into it.
struct ImageParts {
  // These spans point into the file passed to take_image, so its bytes must outlive them.
  std::span<const std::uint8_t> descriptor;  // the 9 bytes after 0x2C
  std::span<const std::uint8_t> local_table;
  std::span<const std::uint8_t> data;        // minimum code size, sub-blocks, terminator
};

// The image whose 0x2C r has just passed; nothing when any part runs past the end of the file.
std::optional<ImageParts> take_image(platform::ByteReader& r, std::span<const std::uint8_t> file) {
  ImageParts p;
  if (!r.has(9)) return std::nullopt;
  p.descriptor = r.bytes(9);
  // Bit 7 of the last descriptor byte says that a local colour table follows.
  if (p.descriptor[8] & 0x80) {
    const std::size_t n = table_bytes(p.descriptor[8]);
    if (!r.has(n)) return std::nullopt;
    p.local_table = r.bytes(n);
  }
  const std::size_t start = r.pos();
  if (!r.has(1)) return std::nullopt;
  r.u8();  // minimum code size
  if (!gif_walk_sub_blocks(r)) return std::nullopt;
  // The walk has moved r past the terminator, so the span runs from the code size byte up to and
  // including that terminator and can be copied as it stands.
  p.data = file.subspan(start, r.pos() - start);
  return p;
}

// A control extension of the usual form (size 4, terminator 0) whose 0x21 0xF9 r has just passed:
// its 6 bytes from the size on, r past them. Any other form gives nothing and leaves r where it was.
std::optional<std::array<std::uint8_t, 6>> take_control(platform::ByteReader& r) {
  // The six bytes are size, packed flags, delay low, delay high, transparent index and terminator.
  if (!r.has(6)) return std::nullopt;
  const std::size_t at = r.pos();
  const auto b = r.bytes(6);
  if (b[0] != 4 || b[5] != 0) {
    // Going back to the size byte lets the caller pass over the odd extension as ordinary
    // sub-blocks.
    r.seek(at);
    return std::nullopt;
  }
  std::array<std::uint8_t, 6> out{};
  std::copy(b.begin(), b.end(), out.begin());
  return out;
}

// What the assembler takes of a frame file: header, global table, the last control extension
// before the first image, and that image.
struct FrameParts {
  std::span<const std::uint8_t> header;
  std::span<const std::uint8_t> global_table;
  std::optional<std::array<std::uint8_t, 6>> control;
  ImageParts image;
};

// Walks the blocks up to the first image and ignores whatever follows it. out may be partly filled
// when an error is returned.
AnimError take_frame(std::span<const std::uint8_t> file, FrameParts& out) {
  if (!good_signature(file)) return AnimError::BadSignature;
  platform::ByteReader r(file);
  out.header = r.bytes(kHeader);
  if (out.header[10] & 0x80) {
    const std::size_t n = table_bytes(out.header[10]);
    if (!r.has(n)) return AnimError::Corrupt;
    out.global_table = r.bytes(n);
  }
  while (r.has(1)) {
    const std::uint8_t introducer = r.u8();
    if (introducer == 0x3B) break;
    if (introducer == 0x21) {
      if (!r.has(1)) break;
      const std::uint8_t label = r.u8();
      if (label == 0xF9) {
        if (auto c = take_control(r)) {
          // A later control extension replaces an earlier one; a malformed one leaves the earlier
          // one in place.
          out.control = c;
          continue;
        }
      }
      if (!gif_walk_sub_blocks(r)) return AnimError::Corrupt;
      continue;
    }
    if (introducer == 0x2C) {
      const auto img = take_image(r, file);
      if (!img) return AnimError::Corrupt;
      out.image = *img;
      return AnimError::None;
    }
    // Stray bytes read as the length of sub-blocks, as the walk of the splitter does.
    r.skip(std::min<std::size_t>(introducer, r.remaining()));
    gif_walk_sub_blocks(r);
  }
  return AnimError::Corrupt;  // no image before the trailer or the end of the file
}

int screen_width(std::span<const std::uint8_t> header) { return header[6] | (header[7] << 8); }
int screen_height(std::span<const std::uint8_t> header) { return header[8] | (header[9] << 8); }

void put_u16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(std::uint8_t(v & 255));
  out.push_back(std::uint8_t((v >> 8) & 255));
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The inverse of table_bytes: 6 bytes give 1, 768 give 8. The descriptor stores this value less
// one.
int table_bits(std::size_t bytes) {
  int bits = 1;
  while ((std::size_t(3) << bits) < bytes) ++bits;
  return bits;
}

}  // namespace

// Walks to the first image without decoding. The defaults of GifTiming stand when the file is too
// short or has no usable control extension.
GifTiming gif_frame_timing(std::span<const std::uint8_t> file) {
  GifTiming t;
  platform::ByteReader r(file);
  if (!r.skip(kHeader)) return t;
  if ((file[10] & 0x80) && !r.skip(table_bytes(file[10]))) return t;
  while (r.has(1)) {
    const std::uint8_t introducer = r.u8();
    if (introducer == 0x3B || introducer == 0x2C) break;
    if (introducer != 0x21) continue;
    if (!r.has(1)) break;
    const bool control = r.u8() == 0xF9;
    const auto c = control ? take_control(r) : std::nullopt;
    if (!c) {
      gif_walk_sub_blocks(r);
      continue;
    }
    {
      // The file counts in hundredths of a second, so a stored 12 becomes 120 ms.
      t.delay_ms = ((*c)[2] | ((*c)[3] << 8)) * 10;
      t.disposal = ((*c)[1] >> 2) & 7;
      // 0 (unspecified) and the reserved values 4 to 7 are treated as 1, keep the picture.
      if (t.disposal < 1 || t.disposal > 3) t.disposal = 1;
    }
  }
  return t;
}

AssembleResult assemble_gif(std::span<const AnimFrame> frames, int loop, const ProgressFn& progress) {
  AssembleResult res;
  std::vector<FrameParts> parts(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    res.frame = int(i) + 1;
    if (!good_signature(frames[i].file)) {
      res.error = AnimError::BadSignature;
      return res;
    }
    // The output has one logical screen, taken from the first file, so the other files must agree
    // with it. The signature check above has made sure that the size bytes exist.
    if (i > 0 && (screen_width(frames[i].file) != screen_width(frames[0].file) ||
                  screen_height(frames[i].file) != screen_height(frames[0].file))) {
      res.error = AnimError::SizeDiffers;
      return res;
    }
    res.error = take_frame(frames[i].file, parts[i]);
    if (res.error != AnimError::None) return res;
  }
  res.frame = 0;
  if (frames.empty()) return res;

  std::vector<std::uint8_t>& out = res.bytes;
  // The first file's global table serves the whole animation; its header goes along unchanged and
  // still describes it.
  const std::span<const std::uint8_t> global = parts[0].global_table;
  append(out, parts[0].header);
  append(out, global);
  // The looping extension: an 11-byte application name, then a 3-byte sub-block with 1 and the
  // loop count, then the terminator. A count of 0 means endless looping.
  out.insert(out.end(), {0x21, 0xFF, 11});
  for (char ch : std::string_view("NETSCAPE2.0")) out.push_back(std::uint8_t(ch));
  out.insert(out.end(), {3, 1});
  put_u16(out, std::clamp(loop, 0, 65535));
  out.push_back(0);

  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameParts& p = parts[i];
    const int disposal = std::clamp(frames[i].disposal, 0, 7);
    // Milliseconds are cut to hundredths: 125 ms becomes 12.
    const int delay = std::clamp(frames[i].delay_ms / 10, 0, 65535);
    std::array<std::uint8_t, 6> control = {4, std::uint8_t(disposal * 4), 0, 0, 0, 0};
    if (p.control) {
      control = *p.control;
      // Clears only the three disposal bits and keeps the transparency flag: 0x05 with disposal 2
      // gives 0x01 | 0x08 = 0x09.
      control[1] = std::uint8_t((control[1] & 0xE3) | (disposal << 2));
    }
    control[2] = std::uint8_t(delay & 255);
    control[3] = std::uint8_t(delay >> 8);
    out.insert(out.end(), {0x21, 0xF9});
    append(out, control);

    out.push_back(0x2C);
    const std::size_t descriptor_at = out.size();
    append(out, p.image.descriptor);
    // The colours this image was made with: its own table, or else the global table of its own
    // file, which may differ from the first file's.
    const std::span<const std::uint8_t> table = p.image.local_table.empty() ? p.global_table : p.image.local_table;
    // The sizes are compared first because std::equal reads as many bytes from global as table
    // has.
    const bool same = table.empty() ||
                      (table.size() == global.size() && std::equal(table.begin(), table.end(), global.begin()));
    // This reference points into out, so the byte must be set before the next append, which may
    // move the buffer.
    std::uint8_t& packed = out[descriptor_at + 8];
    if (same) {
      // The mask drops the table flag and the size bits and keeps the interlace and sort bits.
      packed = std::uint8_t(packed & 0x78);
    } else {
      // A 768-byte table gives 0x80 | 7 = 0x87, plus the bits kept from the descriptor.
      packed = std::uint8_t(0x80 | (packed & 0x78) | (table_bits(table.size()) - 1));
      append(out, table);
    }
    append(out, p.image.data);
    core::report(progress, std::int64_t(i) + 1, std::int64_t(frames.size()));
  }
  out.push_back(0x3B);
  return res;
}

// Writes each image as a file of its own with the original screen header. Images keep their
// position and are not composed; restore_gif_frames does that.
SplitResult split_gif(std::span<const std::uint8_t> file, const ProgressFn& progress) {
  SplitResult res;
  if (!good_signature(file)) {
    res.error = file.size() < kHeader ? CodecError::Truncated : CodecError::BadSignature;
    return res;
  }
  platform::ByteReader r(file);
  const auto header = r.bytes(kHeader);
  std::span<const std::uint8_t> global;
  if (header[10] & 0x80) {
    const std::size_t n = table_bytes(header[10]);
    if (!r.has(n)) {
      res.error = CodecError::Truncated;
      return res;
    }
    global = r.bytes(n);
  }
  // The control extension waiting for the next image. Extensions in between, such as comments, do
  // not cancel it.
  std::optional<std::array<std::uint8_t, 6>> held;
  while (r.has(1)) {
    const std::uint8_t introducer = r.u8();
    if (introducer == 0x3B) break;
    if (introducer == 0x21) {
      if (!r.has(1)) break;
      const std::uint8_t label = r.u8();
      // A malformed control extension empties held and leaves r at its size byte, so it falls
      // through to the walk below.
      if (label == 0xF9 && (held = take_control(r))) continue;
      gif_walk_sub_blocks(r);  // looping, comment and every other extension
      continue;
    }
    if (introducer != 0x2C) {  // a stray byte: the length of sub-blocks to pass over
      r.skip(std::min<std::size_t>(introducer, r.remaining()));
      gif_walk_sub_blocks(r);
      continue;
    }
    const auto img = take_image(r, file);
    // An image cut off by the end of the file ends the split; the frames found so far stay in the
    // result.
    if (!img) break;
    std::vector<std::uint8_t> out;
    // 8 bytes for the control extension, 10 for the image separator and descriptor, 1 for the
    // trailer.
    out.reserve(kHeader + global.size() + 8 + 10 + img->local_table.size() + img->data.size() + 1);
    append(out, header);
    // A frame without a table of its own takes the global one; one with its own goes without.
    const bool with_global = img->local_table.empty() && !global.empty();
    // The flag must match what follows the header, or a reader would take the next blocks for
    // colours.
    out[10] = std::uint8_t(with_global ? (out[10] | 0x80) : (out[10] & 0x7F));
    if (with_global) append(out, global);
    if (held) {
      out.insert(out.end(), {0x21, 0xF9});
      append(out, *held);
    }
    out.push_back(0x2C);
    append(out, img->descriptor);
    append(out, img->local_table);
    append(out, img->data);
    out.push_back(0x3B);
    res.frames.push_back(std::move(out));
    // A control extension belongs to one image only.
    held.reset();
    core::report(progress, std::int64_t(r.pos()), std::int64_t(file.size()));
  }
  return res;
}

// ---- the rewrites

namespace {

// State carried through a sequence: the canvas as composed so far, with the palette and details of
// the frame last read.
struct Frame {
  IndexImage canvas;
  core::Palette768 palette{};
  GifFrameInfo info;
};

// Reads frame n onto the canvas (a new one of the screen size when it is empty); false when it
// cannot be read or holds no image, and then nothing has changed.
bool read_frame(const FrameFiles& files, int n, GifReadOptions opt, Frame& f) {
  std::vector<std::uint8_t> bytes;
  if (!files.read || !files.read(n, bytes)) return false;
  opt.repbm = f.canvas.pixels.empty();
  opt.transparent_colour = files.transparent_colour;
  // Works on copies, since read_gif draws into what it is given and a failed read must leave the
  // sequence state as it was.
  IndexImage canvas = f.canvas;
  core::Palette768 pal = f.palette;
  const GifReadResult r = read_gif(bytes, opt, canvas, pal);
  if (!r.ok() || !r.image_read) return false;
  f.canvas = std::move(canvas);
  f.palette = pal;
  f.info = r.frame;
  return true;
}

std::vector<std::uint8_t> encode_whole(const Frame& f, bool transparent, int key) {
  GifWriteOptions w;
  w.bppx = 8;
  w.transparent = transparent;
  w.transparent_index = transparent ? key : 0;
  w.delay_ms = f.info.delay_ms;
  // The picture is complete in itself. Clearing it afterwards keeps it from showing through the
  // transparent pixels of the next one.
  w.disposal = 2;
  return write_gif(f.canvas, f.palette, w).bytes;
}

// A frame read onto the canvas of those before it: a new canvas starts with its transparent index,
// and its transparent pixels still land where the previous frame's transparent index lies.
GifReadOptions over_previous(bool prev_trans, int prev_key) {
  GifReadOptions opt;
  opt.usetransrepbm = true;
  opt.oldtrans = prev_trans;
  opt.oldtranscol = prev_key;
  return opt;
}

// A negative index, meaning none, falls back to 0.
std::uint8_t background_of(const Frame& f) { return std::uint8_t(std::max(0, f.info.lbgindex)); }

// The canvas after a frame's disposal: cleared to the background, back to the state before it,
// or kept.
void dispose(Frame& f, int disposal, const IndexImage& before) {
  if (disposal == 2) std::fill(f.canvas.pixels.begin(), f.canvas.pixels.end(), background_of(f));
  else if (disposal == 3 && before.pixels.size() == f.canvas.pixels.size()) f.canvas = before;
}

IndexImage filled_like(const IndexImage& like, std::uint8_t v) { return IndexImage(like.width, like.height, v); }

}  // namespace

// Turns partial frames into full pictures in place. Frame n is read before it is overwritten, and
// later frames build on the canvas in memory, not on the rewritten files.
FrameRunResult restore_gif_frames(const FrameFiles& files, const ProgressFn& progress) {
  FrameRunResult res;
  Frame f;
  IndexImage before;  // the canvas before the current frame was drawn
  bool prev_trans = false;
  int prev_key = 0;
  for (int n = 1; n <= files.count; ++n) {
    // Asked before the read, because reading fills the canvas.
    const bool first = f.canvas.pixels.empty();
    if (!read_frame(files, n, over_previous(prev_trans, prev_key), f)) {
      // The canvas and the previous transparent index stay as they were, so the next frame is
      // drawn over the last readable one.
      res.unread.push_back(n);
      continue;
    }
    const std::vector<std::uint8_t> bytes = encode_whole(f, f.info.transparent, std::max(0, f.info.transparent_index));
    if (bytes.empty() || !files.write(n, bytes)) {
      res.write_failed = n;
      return res;
    }
    // Nothing came before the first frame, so its disposal 3 goes back to a plain background.
    if (first) before = filled_like(f.canvas, background_of(f));
    // Must follow the write: the file shows the frame itself, while disposal prepares the canvas
    // for the next one.
    dispose(f, f.info.disposal, before);
    before = f.canvas;
    prev_trans = f.info.transparent;
    prev_key = std::max(0, f.info.transparent_index);
    core::report(progress, n, files.count);
  }
  return res;
}

// Returns -1 when the picture uses all 256 indices.
int first_unused_index(const IndexImage& image) {
  std::array<bool, 256> used{};
  gif_count_used(image, &used);
  for (int i = 0; i < 256; ++i)
    if (!used[std::size_t(i)]) return i;
  return -1;
}

// The smallest box around the pixels that differ from key. Pixels at (3,2) and (5,4) give left 3,
// top 2, width 3, height 3; a picture of nothing but key gives an empty Box.
Box box_without(const IndexImage& image, std::uint8_t key) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.pixels.data() + std::size_t(y) * std::size_t(image.width);
    for (int x = 0; x < image.width; ++x) {
      if (row[x] == key) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Box{};
  return Box{left, top, right - left + 1, bottom - top + 1};
}

namespace {

// b must lie inside image, as the row copies are not checked.
IndexImage cut(const IndexImage& image, const Box& b) {
  IndexImage out(b.width, b.height);
  for (int y = 0; y < b.height; ++y)
    std::memcpy(out.pixels.data() + std::size_t(y) * std::size_t(b.width),
                image.pixels.data() + std::size_t(b.top + y) * std::size_t(image.width) + std::size_t(b.left),
                std::size_t(b.width));
  return out;
}

bool same_colour(const core::Palette768& a, int i, const core::Palette768& b, int j) {
  return a[std::size_t(3 * i)] == b[std::size_t(3 * j)] && a[std::size_t(3 * i + 1)] == b[std::size_t(3 * j + 1)] &&
         a[std::size_t(3 * i + 2)] == b[std::size_t(3 * j + 2)];
}

// A frame written but held back: its disposal may still become 1 when the next frame is packed.
struct Pending {
  // 0 means that no frame is held back, since frames count from 1.
  int n = 0;
  GifWriteResult file;
};

// Empties the slot whether or not the write worked; a failure leaves the frame number in
// res.write_failed.
bool flush(const FrameFiles& files, Pending& p, FrameRunResult& res) {
  if (p.n == 0) return true;
  const bool ok = !p.file.bytes.empty() && files.write(p.n, p.file.bytes);
  if (!ok) res.write_failed = p.n;
  p = Pending{};
  return ok;
}

}  // namespace

// Writes each frame as the rectangle that changed since the one before, with unchanged pixels
// transparent. This works only if the previous frame stays on screen, so a frame is held in
// pending until the next one has decided between clearing and keeping it. last_shown is the canvas
// as displayed; before is the canvas after disposal.
FrameRunResult optimize_gif_frames(const FrameFiles& files, const ProgressFn& progress) {
  FrameRunResult res;
  Frame f;
  IndexImage before, last_shown;
  core::Palette768 prev_palette{};
  bool prev_trans = false;
  int prev_key = 0, prev_disposal = 0;
  Pending pending;
  for (int n = 1; n <= files.count; ++n) {
    const bool first = f.canvas.pixels.empty();
    if (!read_frame(files, n, over_previous(prev_trans, prev_key), f)) {
      res.unread.push_back(n);
      // Flushing empties pending, which makes the next readable frame a whole one.
      if (!flush(files, pending, res)) return res;  // the next frame is not packed against it
      continue;
    }
    const int disposal = f.info.disposal;
    bool trans = f.info.transparent;
    int key = std::max(0, f.info.transparent_index);
    if (!trans) {
      // Packing needs an index that means unchanged. A frame without transparency borrows one its
      // canvas does not use; with all 256 taken it is written whole.
      key = first_unused_index(f.canvas);
      trans = key >= 0;
      if (!trans) key = 0;
    }

    // Mended: a frame with no free index for transparency is written whole, not cut by index 0.
    bool whole = first || pending.n == 0 || !pending.file.ok() || !trans;
    if (!whole && prev_disposal == 2 && prev_trans) {
      // A pixel that was visible and is now transparent cannot be erased by drawing over a kept
      // picture. One such pixel forces a whole frame, with the previous one still cleared.
      for (std::size_t p = 0; p < f.canvas.pixels.size() && !whole; ++p)
        whole = last_shown.pixels[p] != prev_key && f.canvas.pixels[p] == key;
    }
    GifWriteOptions w;
    w.bppx = 8;
    w.transparent = trans;
    w.transparent_index = key;
    w.delay_ms = f.info.delay_ms;
    w.disposal = 2;
    GifWriteResult written;
    if (whole) {
      written = write_gif(f.canvas, f.palette, w);
    } else {
      GifWriteResult& prev = pending.file;
      // Changes the held frame's disposal from 2 to 1: 0x09 becomes 0x01 | 4 = 0x05. The byte is
      // patched in the encoded data, so nothing is encoded again.
      const std::uint8_t keep = std::uint8_t((prev.control_byte & 0xE3) | 4);
      prev.bytes[std::size_t(prev.control_pos)] = keep;
      prev.control_byte = keep;
      IndexImage packed = f.canvas;
      for (std::size_t p = 0; p < packed.pixels.size(); ++p) {
        const int v = packed.pixels[p], shown = last_shown.pixels[p];
        // Compares colours, not indices, because the two frames may have different palettes.
        // Places where the previous picture was transparent show no colour to reuse and are left
        // alone.
        if (v != key && shown != prev_key && same_colour(f.palette, v, prev_palette, shown))
          packed.pixels[p] = std::uint8_t(key);
      }
      // Transparent edges are cut away, and the offset puts the rest back in its place on the
      // full-size screen.
      const Box b = box_without(packed, std::uint8_t(key));
      w.userelpos = true;
      w.left = b.left;
      w.top = b.top;
      w.screen_width = f.canvas.width;
      w.screen_height = f.canvas.height;
      written = write_gif(cut(packed, b), f.palette, w);
    }
    // Only now is the previous frame final; it must go out before its slot is taken.
    if (!flush(files, pending, res)) return res;
    pending = Pending{n, std::move(written)};

    if (first) before = filled_like(f.canvas, background_of(f));
    // Taken before dispose, since the next frame is compared with what the viewer sees, not with
    // the cleared canvas.
    last_shown = f.canvas;
    dispose(f, disposal, before);
    before = f.canvas;
    prev_trans = trans;
    prev_key = key;
    prev_disposal = disposal;
    prev_palette = f.palette;
    core::report(progress, n, files.count);
  }
  // The last frame has no successor to change its disposal, so it goes out as encoded. flush notes
  // a failure in res.
  flush(files, pending, res);
  return res;
}

FrameRunResult uni_gif_frames(const FrameFiles& files, const std::function<int(int r, int g, int b)>& to_uni,
                              const core::Palette768& uni_palette, const ProgressFn& progress,
                              const ProgressFn& rows) {
  FrameRunResult res;
  for (int n = 1; n <= files.count; ++n) {
    Frame f;  // every frame on a canvas of its own
    GifReadOptions opt;
    opt.usetransrepbm = true;
    if (!read_frame(files, n, opt, f)) {
      res.unread.push_back(n);
      continue;
    }
    bool trans = f.info.transparent;
    const std::uint8_t old_key = std::uint8_t(std::max(0, f.info.transparent_index));
    std::vector<bool> masked;
    if (trans) {
      masked.resize(f.canvas.pixels.size());
      // The mask is taken before recolouring, as to_uni may map visible colours onto the old
      // transparent index.
      for (std::size_t p = 0; p < masked.size(); ++p) masked[p] = f.canvas.pixels[p] == old_key;
    }
    const int cw = f.canvas.width, h = f.canvas.height;
    core::report(rows, 0, h - 1);
    for (int y = 0; y < h; ++y) {
      std::uint8_t* row = f.canvas.pixels.data() + std::size_t(y) * std::size_t(cw);
      for (int x = 0; x < cw; ++x) {
        const std::size_t c = std::size_t(row[x]) * 3;
        row[x] = std::uint8_t(to_uni(f.palette[c], f.palette[c + 1], f.palette[c + 2]) & 255);
      }
      if (y > 0) core::report(rows, y, h - 1);   // row 0 was the start
    }
    // Replaced only after the loop, which still looks up the frame's own colours.
    f.palette = uni_palette;
    int key = 0;
    if (trans) {
      std::array<bool, 256> used{};
      for (std::size_t p = 0; p < masked.size(); ++p)
        if (!masked[p]) used[f.canvas.pixels[p]] = true;
      const auto free = std::find(used.begin(), used.end(), false);
      if (free == used.end()) {
        // Visible pixels use all 256 indices, so the frame becomes opaque; its formerly
        // transparent pixels keep the colour they were mapped to, and the frame is reported.
        trans = false;
        res.lost_transparency.push_back(n);
      } else {
        // The first free index: if visible pixels use just 0 to 15, the key is 16.
        key = int(free - used.begin());
        for (std::size_t p = 0; p < masked.size(); ++p)
          if (masked[p]) f.canvas.pixels[p] = std::uint8_t(key);
      }
    }
    GifWriteOptions w;
    w.bppx = 8;
    w.transparent = trans;
    w.transparent_index = key;
    w.delay_ms = f.info.delay_ms;
    w.disposal = f.info.disposal;
    const GifWriteResult written = write_gif(f.canvas, f.palette, w);
    if (!written.ok() || !files.write(n, written.bytes)) {
      res.write_failed = n;
      return res;
    }
    core::report(progress, n, files.count);
  }
  return res;
}

// Compares the full palettes byte by byte and stops at the first difference. Unreadable frames are
// passed over, so a sequence with none or one readable counts as shared.
bool gif_frames_share_palette(const FrameFiles& files) {
  std::optional<core::Palette768> reference;
  for (int n = 1; n <= files.count; ++n) {
    std::vector<std::uint8_t> bytes;
    if (!files.read || !files.read(n, bytes)) continue;
    GifReadOptions opt;
    opt.repbm = false;
    // Only the palette is wanted, so the pixels are not decoded and the image stays unused.
    opt.nodecode = true;
    opt.transparent_colour = files.transparent_colour;
    IndexImage none;
    core::Palette768 pal{};
    if (!read_gif(bytes, opt, none, pal).ok()) continue;
    if (!reference) reference = pal;
    else if (pal != *reference) return false;
  }
  return true;
}

}  // namespace formats
