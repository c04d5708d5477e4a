// Saving a 4000 x 3000 photo-like picture as JPEG and PNG, and reading it back beside
// libjpeg-turbo and libpng decoding the same files (how they pair is said at the reads); the
// same saves by cjpeg and ImageMagick on the same pixels (their times include starting the
// process and reading a PPM of the picture from a temporary folder).
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"

#include <benchmark/benchmark.h>

#include "bench_main.h"
#include "bench_photo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>

#include "platform/base/pixel_rows.h"

namespace {

using bench::photo;
using bench::photo_ppm;

void BM_JpegSave(benchmark::State& state) {
  const formats::Image32& img = photo();
  for (auto _ : state) {
    formats::Encoded e = formats::write_jpeg(img, int(state.range(0)));
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(img.pixels.size()));
}
BENCHMARK(BM_JpegSave)->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond);

void BM_PngSaveRgb(benchmark::State& state) {
  const formats::Image32& img = photo();
  for (auto _ : state) {
    formats::Encoded e = formats::write_png(img);
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(img.pixels.size()));
}
BENCHMARK(BM_PngSaveRgb)->Unit(benchmark::kMillisecond);

void BM_PngSaveRgba(benchmark::State& state) {
  formats::Image32 img = photo();
  img.alpha = formats::alpha_from_key(std::span<const std::uint32_t>(img.pixels), img.pixels[0]);
  for (auto _ : state) {
    formats::Encoded e = formats::write_png(img);
    benchmark::DoNotOptimize(e.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(img.pixels.size()));
}
BENCHMARK(BM_PngSaveRgba)->Unit(benchmark::kMillisecond);

// Decoding, like with like: each pair decodes the same file's bytes, already in memory, on this
// one thread into one buffer made and touched before the runs (so neither side pays for fresh
// pages), in the work bitmap's pixel format: 4-byte pixels blue, green, red and a fourth byte.
//   JpegReadRows / JpegReadLibjpeg: ours (read_jpeg_bgr, fourth byte 0) beside libjpeg-turbo's
//     scanline reader to JCS_EXT_BGRX (fourth byte 0xFF), one row per call as ours reads.
//   PngReadRows / PngReadLibpng: ours (read_png_bgr) beside libpng's low-level reader giving
//     each row as stored (red, green, blue) into one row buffer, which the same conversion as
//     ours (rgb_row_to_bgr0) makes the bitmap's row (the same bytes as ours; checked once).
//   PngReadPaletteRows / PngReadPaletteLibpng: the same on palette artwork of 16 colours (4 bits
//     an index) and 256 (8 bits): libpng's rows of stored indexes, each index looked up in a
//     table of 256 pixels by a plain loop of the bench's own (lookup_row).
// At least 2 s of runs each (a 4000 x 3000 decode takes tens of milliseconds).
struct Rows {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  Rows() : pixels(photo().pixels.size(), 1), width(photo().width) {}
  std::uint32_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
  formats::RowTarget target() {
    return {[this](int w, int h) { return std::size_t(w) * std::size_t(h) == pixels.size(); },
            [this](int y) { return row(y); }};
  }
};

const std::vector<std::uint8_t>& jpeg_file() {
  static const std::vector<std::uint8_t> file = formats::write_jpeg(photo(), 90).bytes;
  return file;
}
const std::vector<std::uint8_t>& png_file() {
  static const std::vector<std::uint8_t> file = formats::write_png(photo()).bytes;
  return file;
}

void BM_JpegReadRows(benchmark::State& state) {
  Rows rows;
  const formats::RowTarget target = rows.target();
  for (auto _ : state) {
    if (formats::read_jpeg_bgr(jpeg_file(), target) != formats::CodecError::None) {
      state.SkipWithError("the JPEG did not read");
      break;
    }
    benchmark::DoNotOptimize(rows.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_JpegReadRows)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_JpegReadLibjpeg(benchmark::State& state) {
  Rows rows;
  const std::vector<std::uint8_t>& file = jpeg_file();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(rows.row(int(cinfo.output_scanline)));
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(rows.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_JpegReadLibjpeg)->Unit(benchmark::kMillisecond)->MinTime(2);

// Artwork of few colours, as a palette PNG of the photo's size: flat fields, bands and rings of
// the colours in turn, an ordered dither between neighbouring colours where a ramp runs, as
// drawings, icons and screenshots look. colours: 16 (stored at 4 bits an index) or 256 (8 bits).
std::vector<std::uint8_t> artwork_png(int colours) {
  const int w = photo().width, h = photo().height, depth = colours <= 16 ? 4 : 8;
  std::vector<std::uint8_t> indexes(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = x - w / 3, dy = y - h / 2, ring = int(std::sqrt(double(dx * dx + dy * dy))) / 90;
      const int ramp = (x * colours * 4 / w + ((x ^ y) & 3 ? 0 : 1)) / 4;   // a dithered ramp
      int v = y < h / 5 ? ramp : (x > 2 * w / 3 ? ((x / 240 + y / 160) * 5) : ring * 3 + (y / 300));
      if ((x / 40 + y / 40) % 17 == 0) v = colours - 1;   // a scatter of small squares
      indexes[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint8_t(v % colours);
    }
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(static_cast<std::size_t>(colours));
  for (int i = 0; i < colours; ++i)
    palette[std::size_t(i)] = {png_byte(i * 97 % 256), png_byte(255 - i * 13 % 256), png_byte(i * 41 % 256)};
  png_set_PLTE(png, info, palette.data(), colours);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(std::size_t(w) * std::size_t(depth) / 8 + 1);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = indexes.data() + std::size_t(y) * std::size_t(w);
    if (depth == 8) {
      std::copy_n(in, w, row.begin());
    } else {
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < w; ++x) row[std::size_t(x / 2)] |= std::uint8_t(in[x] << (x % 2 ? 0 : 4));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

const std::vector<std::uint8_t>& palette_file(int colours) {
  static const std::vector<std::uint8_t> few = artwork_png(16), many = artwork_png(256);
  return colours <= 16 ? few : many;
}

// Ours, from the bytes of a PNG in memory.
void read_rows(benchmark::State& state, const std::vector<std::uint8_t>& file) {
  Rows rows;
  const formats::RowTarget target = rows.target();
  for (auto _ : state) {
    if (!formats::read_png_bgr(file, target, false).ok()) {
      state.SkipWithError("the PNG did not read");
      break;
    }
    benchmark::DoNotOptimize(rows.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
  state.counters["file_mb"] = double(file.size()) / 1e6;
}

void BM_PngReadRows(benchmark::State& state) { read_rows(state, png_file()); }
BENCHMARK(BM_PngReadRows)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PngReadPaletteRows(benchmark::State& state) { read_rows(state, palette_file(int(state.range(0)))); }
BENCHMARK(BM_PngReadPaletteRows)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond)->MinTime(2);

struct MemoryRead {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

void read_memory(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<MemoryRead*>(png_get_io_ptr(png));
  if (n > in->bytes->size() - in->at) png_error(png, "truncated");
  std::memcpy(out, in->bytes->data() + in->at, n);
  in->at += n;
}

// The plain lookup of a row of indexes, 8 bits each or 4 (two a byte, the high half first).
void lookup_row(const std::uint8_t* in, int depth, const std::uint32_t (&table)[256], std::uint32_t* out, std::size_t w) {
  if (depth == 8) {
    for (std::size_t x = 0; x < w; ++x) out[x] = table[in[x]];
    return;
  }
  std::size_t x = 0;
  for (; x + 2 <= w; x += 2, ++in) {
    out[x] = table[*in >> 4];
    out[x + 1] = table[*in & 15];
  }
  if (x < w) out[x] = table[*in >> 4];
}

// How libpng's stored rows become the bitmap's.
enum class Convert { None, Rgb, Palette };

// libpng's low-level reader of an 8-bit RGB or a palette file, its rows as stored into one row
// buffer, then converted into the bitmap's rows as said above; with Convert::None the stored
// rows go straight into the bitmap's rows (3 bytes a pixel or an index, less to write).
bool libpng_read(const std::vector<std::uint8_t>& file, Rows& rows, Convert convert) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryRead in{&file};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &in, read_memory);
  png_read_info(png, info);
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info);
  std::uint32_t table[256] = {};
  png_colorp palette = nullptr;
  int colours = 0;
  if (png_get_PLTE(png, info, &palette, &colours))
    for (int i = 0; i < colours; ++i)
      table[i] = std::uint32_t(palette[i].blue) | std::uint32_t(palette[i].green) << 8 | std::uint32_t(palette[i].red) << 16;
  std::vector<std::uint8_t> stored(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0; y < h; ++y) {
    auto* out = rows.row(int(y));
    if (convert == Convert::None) {
      png_read_row(png, reinterpret_cast<png_bytep>(out), nullptr);
      continue;
    }
    png_read_row(png, stored.data(), nullptr);
    if (convert == Convert::Rgb) platform::rgb_row_to_bgr0(stored.data(), out, w, 3);
    else lookup_row(stored.data(), depth, table, out, w);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The library's side of a pair, checked once to give the same rows as ours.
void read_libpng(benchmark::State& state, const std::vector<std::uint8_t>& file, Convert convert) {
  Rows rows, ours;
  if (!libpng_read(file, rows, convert) || !formats::read_png_bgr(file, ours.target(), false).ok() ||
      rows.pixels != ours.pixels) {
    state.SkipWithError("libpng and ours do not give the same rows");
    return;
  }
  for (auto _ : state) {
    libpng_read(file, rows, convert);
    benchmark::DoNotOptimize(rows.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}

void BM_PngReadLibpng(benchmark::State& state) { read_libpng(state, png_file(), Convert::Rgb); }
BENCHMARK(BM_PngReadLibpng)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PngReadPaletteLibpng(benchmark::State& state) {
  read_libpng(state, palette_file(int(state.range(0))), Convert::Palette);
}
BENCHMARK(BM_PngReadPaletteLibpng)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor under the RGB pair: libpng's rows as stored, no conversion, into the same buffer.
void BM_PngReadLibpngStored(benchmark::State& state) {
  Rows rows;
  for (auto _ : state) {
    libpng_read(png_file(), rows, Convert::None);
    benchmark::DoNotOptimize(rows.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_PngReadLibpngStored)->Unit(benchmark::kMillisecond)->MinTime(2);

// Runs an outside encoder once per iteration; skipped when the tool is missing.
void run_tool(benchmark::State& state, const char* tool, const std::string& args) {
  if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError((std::string(tool) + " is not installed").c_str());
    return;
  }
  const std::string in = photo_ppm();
  const std::string cmd = std::string(tool) + " " + args + " >/dev/null 2>&1";
  std::string command = cmd;
  const std::string mark = "{in}";
  command.replace(command.find(mark), mark.size(), in);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError((std::string(tool) + " failed").c_str());
      break;
    }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}

void BM_JpegSaveCjpeg(benchmark::State& state) {
  const std::string q = std::to_string(state.range(0));
  run_tool(state, "cjpeg", "-quality " + q + " -outfile {in}.cjpeg.jpg " + photo_ppm());
}
BENCHMARK(BM_JpegSaveCjpeg)->Arg(100)->Arg(75)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_JpegSaveImageMagick(benchmark::State& state) {
  const std::string q = std::to_string(state.range(0));
  run_tool(state, "convert", "{in} -quality " + q + " " + photo_ppm() + ".magick.jpg");
}
BENCHMARK(BM_JpegSaveImageMagick)->Arg(100)->Arg(75)->UseRealTime()->Unit(benchmark::kMillisecond);

// Deflate level 7, as our RGB save uses.
void BM_PngSaveImageMagick(benchmark::State& state) {
  run_tool(state, "convert", "{in} -define png:compression-level=7 " + photo_ppm() + ".magick.png");
}
BENCHMARK(BM_PngSaveImageMagick)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
