// Saving a 4000 x 3000 photo-like picture as JPEG and PNG, and reading it back (the JPEG beside
// libjpeg-turbo decoding the same file to RGB on its own); the same saves by
// cjpeg and ImageMagick on the same pixels (their times include starting the process and reading
// a PPM of the picture from a temporary folder).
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

void BM_JpegRead(benchmark::State& state) {
  const std::vector<std::uint8_t> file = formats::write_jpeg(photo(), 90).bytes;
  for (auto _ : state) {
    formats::Decoded<formats::Image32> d = formats::read_jpeg(file);
    benchmark::DoNotOptimize(d.image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_JpegRead)->Unit(benchmark::kMillisecond);

// The floor of a JPEG open: libjpeg-turbo alone decoding the same file to 3-byte RGB rows in
// one buffer, as djpeg does without its file output.
void BM_JpegReadLibjpegRgb(benchmark::State& state) {
  const std::vector<std::uint8_t> file = formats::write_jpeg(photo(), 90).bytes;
  std::vector<std::uint8_t> rgb;
  for (auto _ : state) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 3;
    rgb.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = rgb.data() + std::size_t(cinfo.output_scanline) * stride;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_JpegReadLibjpegRgb)->Unit(benchmark::kMillisecond);

void BM_PngRead(benchmark::State& state) {
  const std::vector<std::uint8_t> file = formats::write_png(photo()).bytes;
  for (auto _ : state) {
    formats::PngRead d = formats::read_png(file);
    benchmark::DoNotOptimize(d.image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_PngRead)->Unit(benchmark::kMillisecond);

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
