// PNG reading and writing with libpng; errors come back through setjmp, so every C++ object
// lives in a job struct owned by the caller of the guarded function.
#include "formats/codecs/png_codec.h"

#include "platform/base/byte_reader.h"
#include "platform/base/pixel_rows.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace formats {

namespace {

// Deflate cannot shrink data by more than about 1032 to 1: a file whose image data could not
// inflate to the announced size is refused before the picture is allocated.
constexpr std::uint64_t kMaxInflateRatio = 1100;


// libpng allocates a chunk's buffer from its length field before it reads the data: walk the
// chunk lengths first and refuse a chunk that runs past the end of the data.
bool chunks_fit(std::span<const std::uint8_t> data) {
  platform::ByteReader r(data);
  r.seek(8);
  while (r.remaining() >= 8) {
    const std::uint32_t length = r.u32be();
    const std::string type = r.str(4);
    if (length > r.remaining() || r.remaining() - length < 4) return false;
    if (type == "IEND") return true;
    r.skip(std::size_t(length) + 4);
  }
  return false;
}

// The same walk over data that arrive in pieces: each chunk header is checked as its bytes pass
// to libpng, before libpng acts on it (libpng reads every byte in order and never seeks).
class ChunkWalk {
public:
  explicit ChunkWalk(std::uint64_t size) : m_size(size) {}
  // Bytes [at, at + n) of the data go to libpng; false when a header among them announces a
  // chunk that runs past the end.
  bool pass(const std::uint8_t* p, std::size_t n, std::uint64_t at) {
    while (!m_ended) {
      const std::uint64_t want = m_next + m_have;   // the next header byte
      if (want < at || want >= at + n) return true;
      const std::size_t k = std::size_t(std::min<std::uint64_t>(8 - m_have, at + n - want));
      std::memcpy(m_head + m_have, p + (want - at), k);
      m_have += int(k);
      if (m_have < 8) return true;
      const std::uint64_t length = std::uint64_t(m_head[0]) << 24 | std::uint64_t(m_head[1]) << 16 |
                                   std::uint64_t(m_head[2]) << 8 | m_head[3];
      const std::uint64_t data_at = m_next + 8;
      if (data_at > m_size || length > m_size - data_at || m_size - data_at - length < 4) return false;
      m_ended = std::memcmp(m_head + 4, "IEND", 4) == 0;
      m_next = data_at + length + 4;
      m_have = 0;
    }
    return true;
  }

private:
  std::uint64_t m_size;
  std::uint64_t m_next = 8;   // where the next chunk header starts (after the signature)
  std::uint8_t m_head[8] = {};
  int m_have = 0;             // bytes of that header seen
  bool m_ended = false;       // IEND passed: nothing after it is read
};

// libpng's reads served from pieces of a ByteSource.
struct PieceInput {
  const ByteSource* source = nullptr;
  std::vector<std::uint8_t> piece;
  std::size_t at = 0, end = 0;   // the unread bytes of the piece
  std::uint64_t passed = 0;      // bytes handed to libpng so far
  ChunkWalk walk{0};
};

constexpr std::size_t kPiece = std::size_t{256} << 10;

struct ReadJob {
  std::span<const std::uint8_t> data;   // the whole data, unless pieces is set
  PieceInput* pieces = nullptr;
  std::uint64_t size = 0;               // the whole length either way
  const ProgressFn* progress = nullptr;
  std::size_t pos = 0;
  PngRead result;
  std::vector<std::uint8_t> row;
  bool ran_out = false;
  const RowTarget* target = nullptr;   // set: the rows go there as blue, green, red, 0
  bool alpha_as_grey = false;
  bool row_in_rgb = false;   // target rows read as red, green, blue (alpha) into row, then converted
  int row_channels = 0;
  bool row_indexed = false;  // target rows read as palette indexes into row, then looked up
  int row_depth = 0;
  std::uint32_t table[256] = {};   // the target's pixel of each index
};

// A decoded row of blue, green, red, alpha made the work bitmap's: alpha cleared, or the alpha
// as grey with alpha_as_grey.
void finish_bgr_row(std::uint32_t* px, std::size_t width, bool alpha_as_grey) {
  if (!alpha_as_grey) {
    core::clear_fourth_bytes(px, width);
    return;
  }
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t a = px[x] >> 24;
    px[x] = a | (a << 8) | (a << 16);
  }
}

// The target's pixel of each palette index, as libpng's expansions give it: the entry's blue,
// green, red and 0, or with grey the index's alpha as grey (255 beyond the tRNS list); an index
// beyond the palette is black, as in libpng's own table of 256 entries.
void fill_index_table(png_structp png, png_infop info, bool grey, std::uint32_t (&table)[256]) {
  png_colorp palette = nullptr;
  int colours = 0;
  png_get_PLTE(png, info, &palette, &colours);
  png_bytep alpha = nullptr;
  int alphas = 0;
  png_get_tRNS(png, info, &alpha, &alphas, nullptr);
  for (int i = 0; i < 256; ++i) {
    if (grey) {
      const std::uint32_t a = i < alphas && alpha ? alpha[i] : 255;
      table[i] = a | (a << 8) | (a << 16);
    } else {
      table[i] = i < colours && palette ? std::uint32_t(palette[i].blue) | std::uint32_t(palette[i].green) << 8 |
                                              std::uint32_t(palette[i].red) << 16
                                        : 0;
    }
  }
}

// Nothing here may own memory: png_error jumps over this frame.
void on_read_piece(png_structp png, png_bytep out, png_size_t n) {
  auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
  PieceInput& in = *job->pieces;
  for (std::size_t done = 0; done < n;) {
    if (in.at == in.end) {
      in.at = 0;
      in.end = in.source->read(in.piece.data(), in.piece.size());
      if (in.end == 0) {
        job->ran_out = true;
        png_error(png, "truncated");
      }
    }
    const std::size_t k = std::min(n - done, in.end - in.at);
    std::memcpy(out + done, in.piece.data() + in.at, k);
    in.at += k;
    done += k;
  }
  if (!in.walk.pass(out, n, in.passed)) {
    job->ran_out = true;
    png_error(png, "chunk past the end");
  }
  in.passed += n;
}

void on_read(png_structp png, png_bytep out, png_size_t n) {
  auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
  if (n > job->data.size() - job->pos) {
    job->ran_out = true;
    png_error(png, "truncated");
  }
  std::memcpy(out, job->data.data() + job->pos, n);
  job->pos += n;
}

void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// The rows straight into the job's target: libpng writes blue, green, red and the alpha or a
// filler into each 4-byte pixel (decode sets those transforms before it updates the info).
// Interlaced passes refine the target's rows in place; a row is finished once its last pass is in.
bool decode_into_target(png_structp png, png_uint_32 w, png_uint_32 h, int passes, ReadJob& job) {
  if (!start_row_target(*job.target, int(w), int(h))) {
    job.result.error = CodecError::TooLarge;
    return false;
  }
  const bool grey = job.alpha_as_grey && job.result.masked;
  if (job.row_indexed) {
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, job.row.data(), nullptr);
      platform::indexed_row_to_pixels(job.row.data(), job.row_depth, job.table, job.target->row(int(y)), w);
      report_rows(*job.progress, std::int64_t(y) + 1, h);
    }
    png_read_end(png, nullptr);
    job.result.error = CodecError::None;
    return true;
  }
  if (job.row_in_rgb) {
    // One pass of plain 8-bit rows: each read into the job's row, then made the target's.
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, job.row.data(), nullptr);
      platform::rgb_row_to_bgr0(job.row.data(), job.target->row(int(y)), w, job.row_channels);
      report_rows(*job.progress, std::int64_t(y) + 1, h);
    }
    png_read_end(png, nullptr);
    job.result.error = CodecError::None;
    return true;
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) {
      std::uint32_t* px = job.target->row(int(y));
      png_read_row(png, reinterpret_cast<png_bytep>(px), nullptr);
      if (pass == passes - 1) finish_bgr_row(px, w, grey);
      report_rows(*job.progress, std::int64_t(pass) * h + y + 1, std::int64_t(passes) * h);
    }
  }
  png_read_end(png, nullptr);
  job.result.error = CodecError::None;
  return true;
}

// Runs the decoder; returns false when libpng gave up (the job's result then says why).
bool decode(png_structp png, png_infop info, ReadJob& job) {
  job.result.error = CodecError::Corrupt;   // what a jump out of libpng means
  if (setjmp(png_jmpbuf(png))) {
    if (job.ran_out) job.result.error = CodecError::Truncated;
    return false;
  }
  png_set_read_fn(png, &job, job.pieces ? on_read_piece : on_read);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  job.result.colour_type = type;
  job.result.masked = type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA ||
                      (type == PNG_COLOR_TYPE_PALETTE && has_trns);

  const std::uint64_t raw_row = std::uint64_t(png_get_rowbytes(png, info)) + 1;
  if (std::uint64_t(h) > job.size * kMaxInflateRatio / raw_row) {
    job.result.error = CodecError::Truncated;
    return false;
  }
  if (job.target) {
    if (const CodecError e = check_picture_size(w, h); e != CodecError::None) {
      job.result.error = e;
      return false;
    }
  } else if (const CodecError e = allocate(job.result.image, w, h, job.result.masked); e != CodecError::None) {
    job.result.error = e;
    return false;
  }

  // Palette rows in one pass need none of libpng's expansions (each a pass of its own over the
  // row): the stored indexes are looked up in a table of the target's pixels.
  job.row_indexed = job.target && type == PNG_COLOR_TYPE_PALETTE &&
                    png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
  if (job.row_indexed) {
    png_read_update_info(png, info);
    fill_index_table(png, info, job.alpha_as_grey && job.result.masked, job.table);
    job.row_depth = depth;
    job.row.assign(png_get_rowbytes(png, info), 0);
    return decode_into_target(png, w, h, 1, job);
  }
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_PALETTE && has_trns) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (depth == 16) png_set_scale_16(png);
  const int passes = png_set_interlace_handling(png);
  // Plain 8-bit colour rows in one pass need no transform of libpng's (its byte swap and filler
  // are passes of their own): they are read as they are and made the target's in one pass over
  // a row still in the cache (alpha as grey goes the general way).
  job.row_in_rgb = job.target && passes == 1 && depth == 8 &&
                   (type == PNG_COLOR_TYPE_RGB || (type == PNG_COLOR_TYPE_RGB_ALPHA && !job.alpha_as_grey));
  if (job.target && !job.row_in_rgb) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);   // only where there is no alpha
  }
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  if (channels != 3 && channels != 4) {
    job.result.error = CodecError::Unsupported;
    return false;
  }
  if (job.row_in_rgb) {
    job.row_channels = channels;
    job.row.assign(png_get_rowbytes(png, info), 0);
  }
  if (job.target) return decode_into_target(png, w, h, passes, job);
  job.row.assign(std::size_t(w) * 4, 0);
  Image32& img = job.result.image;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) {
      std::uint32_t* px = img.pixels.data() + std::size_t(y) * w;
      // Interlaced passes refine the row in place: feed the row decoded so far back in.
      if (passes > 1) {
        for (png_uint_32 x = 0; x < w; ++x) {
          std::uint8_t* p = job.row.data() + std::size_t(x) * channels;
          p[0] = red_of(px[x]);
          p[1] = green_of(px[x]);
          p[2] = blue_of(px[x]);
          if (channels == 4) p[3] = job.result.masked ? img.alpha[std::size_t(y) * w + x] : 255;
        }
      }
      png_read_row(png, job.row.data(), nullptr);
      for (png_uint_32 x = 0; x < w; ++x) {
        const std::uint8_t* p = job.row.data() + std::size_t(x) * channels;
        px[x] = rgb(p[0], p[1], p[2]);
        if (channels == 4 && job.result.masked) img.alpha[std::size_t(y) * w + x] = p[3];
      }
      report_rows(*job.progress, std::int64_t(pass) * h + y + 1, std::int64_t(passes) * h);
    }
  }
  png_read_end(png, nullptr);
  job.result.error = CodecError::None;
  return true;
}

struct WriteJob {
  const ProgressFn* progress = nullptr;
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> row;
};

void on_write(png_structp png, png_bytep data, png_size_t n) {
  auto* job = static_cast<WriteJob*>(png_get_io_ptr(png));
  try {
    job->out.insert(job->out.end(), data, data + n);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void on_flush(png_structp) {}

bool encode(png_structp png, png_infop info, const Image32& img, int level, WriteJob& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  const bool with_alpha = !img.alpha.empty();
  png_set_write_fn(png, &job, on_write, on_flush);
  png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8,
               with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  png_write_info(png, info);
  const int channels = with_alpha ? 4 : 3;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = job.row.data() + std::size_t(x) * channels;
      const std::uint32_t c = img.at(x, y);
      p[0] = red_of(c);
      p[1] = green_of(c);
      p[2] = blue_of(c);
      if (with_alpha) p[3] = img.alpha[std::size_t(y) * std::size_t(img.width) + std::size_t(x)];
    }
    png_write_row(png, job.row.data());
    report_rows(*job.progress, y + 1, img.height);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

namespace {
PngRead read_png_job(ReadJob& job) {
  // Pieces: the signature is the start of the first piece, given to libpng from there.
  const std::span<const std::uint8_t> head =
      job.pieces ? std::span<const std::uint8_t>(job.pieces->piece.data(), job.pieces->end) : job.data;
  if (head.size() < 8 || png_sig_cmp(head.data(), 0, 8) != 0) {
    job.result.error = CodecError::BadSignature;
    return std::move(job.result);
  }
  // Whole data are walked before anything is allocated; pieces as they pass.
  if (!job.pieces && !chunks_fit(job.data)) {
    job.result.error = CodecError::Truncated;
    return std::move(job.result);
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
    job.result.error = CodecError::TooLarge;
    return std::move(job.result);
  }
  const bool ok = decode(png, info, job);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    job.result.image = Image32{};
    job.result.masked = false;
  }
  return std::move(job.result);
}
}  // namespace

PngRead read_png(std::span<const std::uint8_t> data, const ProgressFn& progress) {
  ReadJob job;
  job.data = data;
  job.size = data.size();
  job.progress = &progress;
  return read_png_job(job);
}

PngBgrRead read_png_bgr(std::span<const std::uint8_t> data, const RowTarget& target, bool alpha_as_grey,
                        const ProgressFn& progress) {
  ReadJob job;
  job.data = data;
  job.size = data.size();
  job.progress = &progress;
  job.target = &target;
  job.alpha_as_grey = alpha_as_grey;
  const PngRead r = read_png_job(job);
  return {r.error, r.masked};
}

PngBgrRead read_png_bgr(const ByteSource& source, const RowTarget& target, bool alpha_as_grey,
                        const ProgressFn& progress) {
  PieceInput pieces;
  pieces.source = &source;
  pieces.walk = ChunkWalk(source.size);
  try {
    pieces.piece.resize(kPiece);
  } catch (const std::bad_alloc&) {
    return {CodecError::TooLarge, false};
  }
  // The first piece holds the signature: at least its eight bytes unless the data end sooner.
  while (pieces.end < 8) {
    const std::size_t got = source.read(pieces.piece.data() + pieces.end, pieces.piece.size() - pieces.end);
    if (got == 0) break;
    pieces.end += got;
  }
  ReadJob job;
  job.pieces = &pieces;
  job.size = source.size;
  job.progress = &progress;
  job.target = &target;
  job.alpha_as_grey = alpha_as_grey;
  const PngRead r = read_png_job(job);
  return {r.error, r.masked};
}

Image32 png_alpha_picture(const Image32& img) {
  Image32 out;
  out.width = img.width;
  out.height = img.height;
  out.pixels.resize(img.pixels.size(), 0x00FFFFFFu);
  for (std::size_t i = 0; i < img.alpha.size() && i < out.pixels.size(); ++i)
    out.pixels[i] = rgb(img.alpha[i], img.alpha[i], img.alpha[i]);
  return out;
}

Encoded write_png(const Image32& img, int level, const ProgressFn& progress) {
  Encoded result;
  if (img.width < 1 || img.height < 1) {
    result.error = CodecError::BadHeader;
    return result;
  }
  if (level < 0) level = img.alpha.empty() ? 7 : 9;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(png ? &png : nullptr, nullptr);
    result.error = CodecError::WriteFailed;
    return result;
  }
  WriteJob job;
  job.progress = &progress;
  try {
    job.row.resize(std::size_t(img.width) * 4);
  } catch (const std::bad_alloc&) {
    png_destroy_write_struct(&png, &info);
    result.error = CodecError::WriteFailed;
    return result;
  }
  const bool ok = encode(png, info, img, level, job);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    result.error = CodecError::WriteFailed;
    return result;
  }
  result.bytes = std::move(job.out);
  return result;
}

std::vector<std::uint8_t> alpha_from_key(std::span<const std::uint32_t> values, std::uint32_t key) {
  std::vector<std::uint8_t> a(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) a[i] = values[i] == key ? 0 : 255;
  return a;
}

std::vector<std::uint8_t> alpha_from_key(std::span<const std::uint8_t> values, std::uint8_t key) {
  std::vector<std::uint8_t> a(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) a[i] = values[i] == key ? 0 : 255;
  return a;
}

std::vector<std::uint8_t> alpha_from_grey(const Image32& mask) {
  std::vector<std::uint8_t> a(mask.pixels.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint32_t c = mask.pixels[i];
    a[i] = std::uint8_t((red_of(c) + green_of(c) + blue_of(c)) / 3);
  }
  return a;
}

}  // namespace formats
