/*
 * Reads numbered frame files in turn and writes them as one video, with frame 1 fixing the size,
 * kind and palette of the rest. load_frame picks a decoder by extension or BMP header; build_avi
 * passes each result through DIBitmap::conform, encodes it as JPEG or DIB and hands it to the
 * AviWriter. The header and pixel buffers are sized once and reused, which holds only because each
 * frame is conformed before it is written.
 */
#include "formats/video/frames_to_avi.h"

#include <vector>

#include "formats/bitmap_image.h"
#include "formats/codecs/bmp8.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/frame_sequence.h"
#include "platform/bitmap.h"
#include "platform/base/file_read.h"
#include "platform/bmp_file.h"

namespace formats::avi {

namespace {
std::uint32_t le32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

// Our own 8-bit layout: the info header, 256 colours right after it, pixels at 1078.
bool is_own_bmp8(const std::vector<std::uint8_t>& b) {
  // 54 bytes cover the 14-byte file header and the 40-byte info header, so every offset read below
  // is inside b. 1078 is 14 + 40 + 256 * 4, and a colour count of 0 means the full 256.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const std::uint32_t colours = le32_at(b, 46);
  return le32_at(b, 10) == 1078 && le32_at(b, 14) == 40 && b[28] == 8 && b[29] == 0 && le32_at(b, 30) == 0 &&
         (colours == 0 || colours == 256);
}

// A frame file that can be read; a pipe under a frame's name is none, and is not waited on.
bool file_exists(const std::string& p) { return platform::FileReader(p).ok(); }
}  // namespace

std::optional<DIBitmap::Frame> load_frame(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!read_file(path, bytes)) return std::nullopt;
  DIBitmap::Frame f;
  if (upper_extension(path) == ".JPG") {
    Decoded<Image32> d = read_jpeg(bytes);
    if (!d.ok()) return std::nullopt;
    f.rgb = std::move(d.image);
    f.rgb.alpha.clear();
    return f;
  }
  if (is_own_bmp8(bytes)) {
    Bmp8Read r = read_bmp8(bytes);
    if (!r.ok()) return std::nullopt;
    f.paletted = true;
    f.index = std::move(r.image);
    f.palette = r.palette;
    return f;
  }
  // Any other BMP becomes true colour, even one that stores a palette in a different layout.
  TBitmap bmp;
  if (platform::read_bmp(bytes, bmp) != platform::BmpError::None) return std::nullopt;
  f.rgb = image_of(bmp);
  return f;
}

BuildResult build_avi(const std::string& out_path, const BuildOptions& o, const std::function<void(int)>& progress) {
  BuildResult res;
  const std::string first = frame_file_name(o.folder, 1, o.ext);
  if (!file_exists(first)) {
    res.status = BuildStatus::NoFrames;
    return res;
  }
  if (progress) progress(1);
  std::optional<DIBitmap::Frame> f1 = load_frame(first);
  if (!f1) {
    res.status = BuildStatus::FrameUnreadable;
    res.frame = 1;
    return res;
  }
  const int w = f1->width(), h = f1->height();
  // JPEG has no palette, so for Motion JPEG an 8-bit first frame is expanded to true colour.
  const bool paletted = f1->paletted && !o.mjpeg;
  const core::Palette768 palette = f1->palette;
  int header_size = 0, image_size = 0;
  // Only the kind and dimensions matter for the sizes, so the true-colour shape gets no pixels.
  DIBitmap::Frame shape;
  shape.paletted = paletted;
  if (paletted) shape.index = core::IndexImage(w, h);
  else {
    shape.rgb.width = w;
    shape.rgb.height = h;
  }
  DIBitmap::InternalGetDIBSizes(shape, header_size, image_size);
  std::vector<std::uint8_t> info(static_cast<std::size_t>(header_size));
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(image_size));

  VideoFormat vf;
  vf.width = w;
  vf.height = h;
  vf.bit_count = paletted ? 8 : 24;
  vf.compression = o.mjpeg ? kCompressionMjpeg : kCompressionRgb;
  vf.rate = std::uint32_t(std::max(1, o.fps));
  vf.scale = 1;
  vf.image_size = std::uint32_t(image_size);
  if (paletted) {
    // The writer needs the colour table at open, before any frame is written. Frame 1 is rendered
    // here for bytes 40 to 1063 of info; the loop renders its pixels again.
    DIBitmap::InternalGetDIB(DIBitmap::conform(*f1, w, h, true, palette), info, bits);
    vf.colour_table.assign(info.begin() + 40, info.end());
  }
  AviWriter writer;
  if (!writer.open(out_path, vf, nullptr, o.riff_limit)) {
    res.status = BuildStatus::CreateFailed;
    return res;
  }
  for (int k = 1;; ++k) {
    std::optional<DIBitmap::Frame> fk;
    if (k == 1) {
      fk = std::move(f1);
    } else {
      const std::string name = frame_file_name(o.folder, k, o.ext);
      // A missing number is the normal end of the sequence and leaves the status Ok; a file that
      // exists but does not decode is an error.
      if (!file_exists(name)) break;
      if (progress) progress(k);
      fk = load_frame(name);
      if (!fk) {
        res.status = BuildStatus::FrameUnreadable;
        res.frame = k;
        break;
      }
    }
    const DIBitmap::Frame g = DIBitmap::conform(*fk, w, h, paletted, palette);
    bool ok = false;
    if (o.mjpeg) {
      const Encoded e = write_jpeg(g.rgb, o.quality);
      ok = e.ok() && writer.write_video(e.bytes);
    } else {
      ok = DIBitmap::InternalGetDIB(g, info, bits) && writer.write_video(bits);
    }
    if (!ok) {
      res.status = BuildStatus::WriteFailed;
      res.frame = k;
      break;
    }
    ++res.frames;
  }
  // close runs after a failed frame too, but its own failure is reported only if nothing failed
  // earlier. Frames count from 1, so res.frames is also the number of the last one written.
  if (!writer.close() && res.status == BuildStatus::Ok) {
    res.status = BuildStatus::WriteFailed;
    res.frame = res.frames;
  }
  return res;
}

}  // namespace formats::avi
