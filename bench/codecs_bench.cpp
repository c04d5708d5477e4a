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

#include <csetjmp>
#include <cstring>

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
//   PngReadRows / PngReadLibpng: ours (read_png_bgr) beside libpng's low-level reader with its
//     blue-green-red order and a 0 filler, row by row (the same bytes as ours; checked once).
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

void BM_PngReadRows(benchmark::State& state) {
  Rows rows;
  const formats::RowTarget target = rows.target();
  for (auto _ : state) {
    if (!formats::read_png_bgr(png_file(), target, false).ok()) {
      state.SkipWithError("the PNG did not read");
      break;
    }
    benchmark::DoNotOptimize(rows.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_PngReadRows)->Unit(benchmark::kMillisecond)->MinTime(2);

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

// libpng's low-level reader of an 8-bit RGB file into rows of blue, green, red, 0, or with
// stored_order its rows as stored (red, green, blue: 3 bytes a pixel, less to write than either).
bool libpng_read(const std::vector<std::uint8_t>& file, Rows& rows, bool stored_order = false) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryRead in{&file};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &in, read_memory);
  png_read_info(png, info);
  if (!stored_order) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  }
  png_read_update_info(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, reinterpret_cast<png_bytep>(rows.row(int(y))), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void BM_PngReadLibpng(benchmark::State& state) {
  Rows rows, ours;
  if (!libpng_read(png_file(), rows) || !formats::read_png_bgr(png_file(), ours.target(), false).ok() ||
      rows.pixels != ours.pixels) {
    state.SkipWithError("libpng and ours do not give the same rows");
    return;
  }
  for (auto _ : state) {
    libpng_read(png_file(), rows);
    benchmark::DoNotOptimize(rows.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_PngReadLibpng)->Unit(benchmark::kMillisecond)->MinTime(2);

// The floor under both: libpng's rows as stored, no transform, into the same buffer.
void BM_PngReadLibpngStored(benchmark::State& state) {
  Rows rows;
  for (auto _ : state) {
    libpng_read(png_file(), rows, true);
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
