// JPEG reading and writing with libjpeg-turbo; errors come back through setjmp, so every C++
// object lives in a job struct owned by the caller of the guarded function.
#include "formats/codecs/jpeg_codec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/base/plane_memory.h"

namespace formats {

namespace {

// Pixels 0x00BBGGRR are the bytes red, green, blue, 0 in memory: libjpeg's RGBX layout.
static_assert(std::endian::native == std::endian::little);

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool hit_end = false;      // the data ended; libjpeg then pads them with an end marker
  bool missed_data = false;  // a scan needed bits that were not there (cut or too short data)
};

void on_error(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void on_message(j_common_ptr) {}

void on_emit(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->hit_end = true;
  if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) err->missed_data = true;
  if (level < 0) cinfo->err->num_warnings++;
}

struct ReadJob {
  Decoded<Image32> result;
  const RowTarget* target = nullptr;   // rows go there instead of into result.image
  int min_width = 0, min_height = 0;   // above 0: decode reduced, no smaller than this
};

// The largest denominator of 1, 2, 4, 8 whose scaled size still covers the wanted size.
unsigned reduction(unsigned width, unsigned height, int min_width, int min_height) {
  unsigned d = 1;
  while (d < 8 && (width + 2 * d - 1) / (2 * d) >= unsigned(min_width) && (height + 2 * d - 1) / (2 * d) >= unsigned(min_height))
    d *= 2;
  return d;
}

// Makes room for `rows` rows. The whole picture is reserved at once where the system grants it:
// its pages cost nothing until rows are written, so a header that announces a huge picture over
// a few bytes of data still fails at its first missing row. Where it does not, the capacity grows
// geometrically. False when memory runs out.
bool grow_rows(Image32& img, std::size_t rows) {
  const std::size_t width = std::size_t(img.width);
  const std::size_t need = rows * width;
  if (need > img.pixels.capacity()) {
    const std::size_t all = std::size_t(img.height) * width;
    const std::size_t first = std::size_t{1} << 20;
    try {
      if (img.pixels.capacity() == 0) {
        try {
          img.pixels.reserve(all);
          platform::advise_huge_pages(img.pixels.data(), all * sizeof(std::uint32_t));
        } catch (const std::bad_alloc&) {
        }
      }
      if (need > img.pixels.capacity())
        img.pixels.reserve(std::min(all, std::max({need, first, 2 * img.pixels.capacity()})));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  img.pixels.resize(need);
  return true;
}

// libjpeg's source over a ByteSource, a piece at a time; at the end it warns and ends the data
// with an end marker, as libjpeg's memory source does.
struct PieceSource {
  jpeg_source_mgr base;
  const ByteSource* source = nullptr;
  std::vector<std::uint8_t> piece;
  std::size_t first = 0;   // bytes of the first piece already in `piece` (read for the signature)
};

constexpr std::size_t kPiece = std::size_t{64} << 10;

void piece_init(j_decompress_ptr) {}
void piece_term(j_decompress_ptr) {}

boolean piece_fill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<PieceSource*>(cinfo->src);
  std::size_t got = std::exchange(src->first, 0);
  if (got == 0) got = src->source->read(src->piece.data(), src->piece.size());
  if (got == 0) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->piece[0] = 0xFF;
    src->piece[1] = JPEG_EOI;
    got = 2;
  }
  src->base.next_input_byte = src->piece.data();
  src->base.bytes_in_buffer = got;
  return TRUE;
}

void piece_skip(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<PieceSource*>(cinfo->src);
  if (count <= 0) return;
  while (std::size_t(count) > src->base.bytes_in_buffer) {
    count -= long(src->base.bytes_in_buffer);
    piece_fill(cinfo);
  }
  src->base.next_input_byte += count;
  src->base.bytes_in_buffer -= std::size_t(count);
}

// The data come either whole (data) or in pieces (pieces, with the whole length in size).
struct Input {
  std::span<const std::uint8_t> data;
  PieceSource* pieces = nullptr;
  std::uint64_t size = 0;
};

bool decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const Input& in, ReadJob& job) {
  job.result.error = CodecError::Corrupt;
  if (setjmp(err.jump)) {
    if (err.hit_end) job.result.error = CodecError::Truncated;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  if (in.pieces) {
    PieceSource& src = *in.pieces;
    src.base.init_source = piece_init;
    src.base.fill_input_buffer = piece_fill;
    src.base.skip_input_data = piece_skip;
    src.base.resync_to_restart = jpeg_resync_to_restart;
    src.base.term_source = piece_term;
    src.base.next_input_byte = nullptr;
    src.base.bytes_in_buffer = 0;
    cinfo.src = &src.base;
  } else {
    jpeg_mem_src(&cinfo, in.data.data(), static_cast<unsigned long>(in.data.size()));
  }
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    job.result.error = CodecError::Truncated;
    return false;
  }
  if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
      cinfo.jpeg_color_space != JCS_RGB) {
    job.result.error = CodecError::Unsupported;
    return false;
  }
  if (const CodecError e = check_picture_size(cinfo.image_width, cinfo.image_height); e != CodecError::None) {
    job.result.error = e;
    return false;
  }
  // Huffman-coded scans spend at least one bit on every block of the largest component, so data
  // shorter than that cannot hold the picture its header announces: refuse it before libjpeg
  // sizes its buffers (a progressive file keeps every coefficient of the picture in memory).
  if (!cinfo.arith_code) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
      blocks = std::max(blocks, std::uint64_t(cinfo.comp_info[c].width_in_blocks) *
                                    std::uint64_t(cinfo.comp_info[c].height_in_blocks));
    if (in.size < blocks / 8) {
      job.result.error = CodecError::Truncated;
      return false;
    }
  }
  cinfo.out_color_space = job.target ? JCS_EXT_BGRX : JCS_EXT_RGBX;
  if (job.min_width > 0 && job.min_height > 0) {
    cinfo.scale_num = 1;
    cinfo.scale_denom = reduction(cinfo.image_width, cinfo.image_height, job.min_width, job.min_height);
    cinfo.do_fancy_upsampling = FALSE;
  }
  // A progressive file is read whole here.
  jpeg_start_decompress(&cinfo);
  Image32& img = job.result.image;
  const int width = int(cinfo.output_width), height = int(cinfo.output_height);
  if (job.target && !start_row_target(*job.target, width, height)) {
    job.result.error = CodecError::TooLarge;
    return false;
  }
  if (!job.target) {
    img.width = width;
    img.height = height;
  }
  // libjpeg fills missing scan data with grey and only warns: refuse such a picture. A file
  // that merely lacks its end marker has all its pixels and is kept.
  while (!err.missed_data && cinfo.output_scanline < cinfo.output_height) {
    std::uint32_t* pixels = nullptr;
    if (job.target) {
      pixels = job.target->row(int(cinfo.output_scanline));
    } else {
      if (!grow_rows(img, std::size_t(cinfo.output_scanline) + 1)) {
        job.result.error = CodecError::TooLarge;
        return false;
      }
      pixels = img.pixels.data() + std::size_t(cinfo.output_scanline) * img.width;
    }
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels);
    // libjpeg writes 0xFF into the fourth bytes: cleared while the row is in the cache.
    if (jpeg_read_scanlines(&cinfo, &row, 1) == 1) core::clear_fourth_bytes(pixels, std::size_t(width));
  }
  // The scan data end before the frame's last block, at the end of the file or at a marker.
  if (err.missed_data) {
    job.result.error = CodecError::Truncated;
    return false;
  }
  jpeg_finish_decompress(&cinfo);
  job.result.error = CodecError::None;
  return true;
}

struct WriteJob {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

bool encode(jpeg_compress_struct& cinfo, ErrorManager& err, const Image32& img, int quality, WriteJob& job) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &job.buffer, &job.size);
  cinfo.image_width = JDIMENSION(img.width);
  cinfo.image_height = JDIMENSION(img.height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg only reads the rows it is given; the cast drops const for its C signature.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        const_cast<std::uint32_t*>(img.pixels.data() + std::size_t(cinfo.next_scanline) * img.width));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

Decoded<Image32> read_jpeg_job(const Input& in, const RowTarget* target, int min_width = 0, int min_height = 0) {
  ReadJob job;
  job.target = target;
  job.min_width = min_width;
  job.min_height = min_height;
  const std::span<const std::uint8_t> head =
      in.pieces ? std::span<const std::uint8_t>(in.pieces->piece.data(), in.pieces->first) : in.data;
  if (head.size() < 3 || head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF) {
    job.result.error = CodecError::BadSignature;
    return std::move(job.result);
  }
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = on_error;
  err.base.output_message = on_message;
  err.base.emit_message = on_emit;
  const bool ok = decode(cinfo, err, in, job);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) job.result.image = Image32{};
  return std::move(job.result);
}

Input whole(std::span<const std::uint8_t> data) { return {data, nullptr, data.size()}; }

}  // namespace

Decoded<Image32> read_jpeg(std::span<const std::uint8_t> data) { return read_jpeg_job(whole(data), nullptr); }

Decoded<Image32> read_jpeg_reduced(std::span<const std::uint8_t> data, int min_width, int min_height) {
  return read_jpeg_job(whole(data), nullptr, std::max(1, min_width), std::max(1, min_height));
}

CodecError read_jpeg_bgr(std::span<const std::uint8_t> data, const RowTarget& target) {
  return read_jpeg_job(whole(data), &target).error;
}

CodecError read_jpeg_bgr(const ByteSource& source, const RowTarget& target) {
  PieceSource pieces;
  pieces.source = &source;
  try {
    pieces.piece.resize(kPiece);
  } catch (const std::bad_alloc&) {
    return CodecError::TooLarge;
  }
  // The first piece holds the signature: at least its three bytes unless the data end sooner.
  while (pieces.first < 3) {
    const std::size_t got = source.read(pieces.piece.data() + pieces.first, pieces.piece.size() - pieces.first);
    if (got == 0) break;
    pieces.first += got;
  }
  return read_jpeg_job({{}, &pieces, source.size}, &target).error;
}

Encoded write_jpeg(const Image32& img, int quality) {
  Encoded result;
  if (img.width < 1 || img.height < 1) {
    result.error = CodecError::BadHeader;
    return result;
  }
  quality = quality < 0 ? 0 : quality > 100 ? 100 : quality;
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = on_error;
  err.base.output_message = on_message;
  WriteJob job;
  const bool ok = encode(cinfo, err, img, quality, job);
  jpeg_destroy_compress(&cinfo);
  if (ok) {
    try {
      result.bytes.assign(job.buffer, job.buffer + job.size);
    } catch (const std::bad_alloc&) {
      result.error = CodecError::WriteFailed;
    }
  } else {
    result.error = CodecError::WriteFailed;
  }
  std::free(job.buffer);
  return result;
}

}  // namespace formats
