// Fresh picture memory: opening a 4000 x 3000 photo as JPEG and PNG through the open command (to
// the shown display), beside djpeg and libpng reading the same files; the program's reader of
// picture files beside libpng and libjpeg-turbo decoding the same files to RGB; the peak memory of
// a process opening a 48 MP picture through the open command; a new 8000 x 8000 picture in both
// modes.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app_bench.h"
#include "bench_photo.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
#include "formats/picture_read.h"
#include "platform/base/ansistring.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/image.h"

namespace {

TForm1* main_window() {
  static TForm1* f = [] {
    auto* made = new TForm1(nullptr);
    Unit1::Form1 = made;
    made->Show();   // as a user's is: only the part of a picture in view is composed
    Unit1::OldMode = false;
    made->N2Click(made->Image4);
    return made;
  }();
  return f;
}

// The photo written once as a file of the given kind beside the PPM of the shared photo.
const std::string& photo_file(const char* ext) {
  static std::string jpg, png;
  std::string& path = ext[0] == 'j' ? jpg : png;
  if (path.empty()) {
    path = bench::photo_ppm() + "." + ext;
    const formats::Encoded e = ext[0] == 'j' ? formats::write_jpeg(bench::photo(), 90) : formats::write_png(bench::photo());
    formats::write_file(path, e.bytes);
  }
  return path;
}

void open_through_command(benchmark::State& state, const char* ext) {
  TForm1* f = main_window();
  Unit1::OldMode = false;
  const std::string& path = photo_file(ext);
  for (auto _ : state) {
    Unit1::preopn = true;
    Unit1::preopnfil = AnsiString::FromUtf8(path);
    f->N6Click(f);
    if (!Unit1::bm || Unit1::bm->Width != 4000) {
      state.SkipWithError("the open failed");
      break;
    }
  }
}

void BM_OpenJpeg(benchmark::State& state) { open_through_command(state, "jpg"); }
BENCHMARK(BM_OpenJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenPng(benchmark::State& state) { open_through_command(state, "png"); }
BENCHMARK(BM_OpenPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// djpeg decoding the same file to a PPM thrown away (process start included).
void BM_OpenJpegDjpeg(benchmark::State& state) {
  if (std::system("command -v djpeg >/dev/null 2>&1") != 0) {
    state.SkipWithError("djpeg is not installed");
    return;
  }
  const std::string cmd = "djpeg -outfile /dev/null " + photo_file("jpg");
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("djpeg failed");
      break;
    }
}
BENCHMARK(BM_OpenJpegDjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// libpng's simplified reader decoding the same file to RGBA in memory.
void BM_OpenPngLibpng(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  formats::read_file(photo_file("png"), bytes);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
      state.SkipWithError("libpng refused the file");
      break;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> out(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OpenPngLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();

// The photo with strong grain (most pixels a colour of their own), as a PNG that deflate hardly
// shrinks, beside the shared photo's small one.
const std::string& noisy_png() {
  static const std::string path = [] {
    core::Image32 img = bench::photo();
    std::uint32_t h = 1;
    for (std::uint32_t& c : img.pixels) {
      h = h * 1664525u + 1013904223u;
      c ^= (h >> 8) & 0x1F1F1Fu;
    }
    const std::string p = bench::photo_ppm() + ".noisy.png";
    formats::write_file(p, formats::write_png(img).bytes);
    return p;
  }();
  return path;
}

const std::string& decode_file(int kind) {
  return kind == 0 ? photo_file("jpg") : kind == 1 ? photo_file("png") : noisy_png();
}

// The program's reader of picture files (the open command's, without the display): a new work
// bitmap from the file. Argument: 0 the JPEG, 1 the small PNG, 2 the noisy PNG.
void BM_ReadPictureFile(benchmark::State& state) {
  main_window();
  const AnsiString name = AnsiString::FromUtf8(decode_file(int(state.range(0))));
  for (auto _ : state) {
    TBitmap* b = formats::read_picture_file(name, {});
    benchmark::DoNotOptimize(b->ScanLine(0));
    delete b;
  }
}
BENCHMARK(BM_ReadPictureFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// libpng's simplified reader: the same PNG files to RGB in a fresh buffer.
void BM_ReadPngLibpngRgb(benchmark::State& state) {
  const std::string& path = decode_file(int(state.range(0)));
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
      state.SkipWithError("libpng refused the file");
      break;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> out(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReadPngLibpngRgb)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg-turbo: the same JPEG file read and decoded to RGB in a fresh buffer.
void BM_ReadJpegLibjpegRgb(benchmark::State& state) {
  const std::string& path = photo_file("jpg");
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    formats::read_file(path, bytes);
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 3;
    std::vector<std::uint8_t> out(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = out.data() + stride * cinfo.output_scanline;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReadJpegLibjpegRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Peak memory opening a 48 MP picture: a process of its own (this program started again
// with kPeakVariable naming the file) opens it through the open command and says its resident
// memory before the open and at its peak.

constexpr const char* kPeakVariable = "MORLINTA_BENCH_OPEN_PEAK";
constexpr int kBigWidth = 8000, kBigHeight = 6000;

long status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key) {
    if (key == field) {
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

int open_and_tell_peak(const char* path) {
  main_window();
  // As in the program: the main window painted, then the start-up's heap let go.
  Application->ProcessMessages();
  platform::release_start_heap();
  const long before = status_kb("VmRSS:");
  Unit1::preopn = true;
  Unit1::preopnfil = AnsiString::FromUtf8(path);
  Unit1::Form1->N6Click(Unit1::Form1);
  const bool opened = Unit1::bm && Unit1::bm->Width == kBigWidth;
  std::printf("%ld %ld %d\n", before, status_kb("VmHWM:"), opened ? 1 : 0);
  std::fflush(stdout);
  std::_Exit(0);   // the measure is taken: no need to take the windows down
}

const std::string& big_file(const char* ext) {
  static std::string jpg, png;
  std::string& path = ext[0] == 'j' ? jpg : png;
  if (path.empty()) {
    core::Image32 img{kBigWidth, kBigHeight, std::vector<std::uint32_t>(std::size_t(kBigWidth) * kBigHeight), {}};
    for (int y = 0; y < kBigHeight; ++y)
      for (int x = 0; x < kBigWidth; ++x) img.at(x, y) = bench::photo().at(x / 2, y / 2);
    path = bench::photo_ppm() + ".big." + ext;
    formats::write_file(path, (ext[0] == 'j' ? formats::write_jpeg(img, 90) : formats::write_png(img)).bytes);
  }
  return path;
}

// Argument: 0 the JPEG, 1 the PNG. Counters in MB (10^6 bytes) and bytes per pixel of the whole
// process at its peak, and of what the open added to the memory before it.
void BM_PeakOpen48MP(benchmark::State& state) {
  const std::string& path = big_file(state.range(0) == 0 ? "jpg" : "png");
  const std::string cmd = std::string(kPeakVariable) + "='" + path + "' /proc/" + std::to_string(getpid()) + "/exe";
  long before = 0, peak = 0;
  for (auto _ : state) {
    std::FILE* child = popen(cmd.c_str(), "r");
    int opened = 0;
    if (!child || std::fscanf(child, "%ld %ld %d", &before, &peak, &opened) != 3 || !opened) {
      if (child) pclose(child);
      state.SkipWithError("the open failed");
      return;
    }
    pclose(child);
  }
  const double pixels = double(kBigWidth) * kBigHeight;
  state.counters["peak_mb"] = peak * 1024.0 / 1e6;
  state.counters["before_mb"] = before * 1024.0 / 1e6;
  state.counters["bytes_per_pixel"] = peak * 1024.0 / pixels;
  state.counters["open_bytes_per_pixel"] = (peak - before) * 1024.0 / pixels;
}
BENCHMARK(BM_PeakOpen48MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// File > New without the dialog, at 8000 x 8000; argument 8 for the palette mode, 24 otherwise.
void BM_NewPicture(benchmark::State& state) {
  TForm1* f = main_window();
  Unit1::OldMode = state.range(0) == 8;
  f->N2Click(f->Image5);
  for (auto _ : state) {
    Unit1::nfwi = Unit1::nfhi = 8000;
    f->N2Click(f->Image9);
    if (!Unit1::bm || Unit1::bm->Width != 8000 || (Unit1::OldMode && (!Unit1::bm256 || Unit1::bm256->Width != 8000)) ||
        Unit1::OldMode != (state.range(0) == 8)) {
      state.SkipWithError("the new picture failed");
      break;
    }
    state.PauseTiming();
    Unit1::nfwi = Unit1::nfhi = 16;   // give the memory back between runs
    f->N2Click(f->Image9);
    state.ResumeTiming();
  }
  Unit1::OldMode = false;
  f->N2Click(f->Image5);
}
BENCHMARK(BM_NewPicture)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// An undo point of a 4000 x 3000 picture: the picture copied into the undo copy of its size, as
// each drawing step does; beside it the floor, a plain copy between two buffers already there.
void BM_UndoPointCopy(benchmark::State& state) {
  TBitmap picture, undo;
  picture.SetSize(4000, 3000);
  undo.Assign(&picture);
  for (auto _ : state) {
    undo.Assign(&picture);
    benchmark::DoNotOptimize(undo.ScanLine(0));
  }
}
BENCHMARK(BM_UndoPointCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoPointMemcpyFloor(benchmark::State& state) {
  std::vector<std::uint32_t> from(std::size_t(4000) * 3000, 1), to(from.size());
  for (auto _ : state) {
    std::copy(from.begin(), from.end(), to.begin());
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_UndoPointMemcpyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// A working copy of a 640 x 480 picture made, written whole and dropped, as commands and the
// start-up do again and again; beside it the floor, the same writes into a buffer already there.
void BM_TemporaryPlane(benchmark::State& state) {
  for (auto _ : state) {
    TBitmap copy;
    copy.SetSize(640, 480);
    std::fill_n(copy.row32(479), 640 * 480, 0x00FFFFFFu);   // rows are bottom-up: the last is first
    benchmark::DoNotOptimize(copy.ScanLine(0));
  }
}
BENCHMARK(BM_TemporaryPlane)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TemporaryPlaneFloor(benchmark::State& state) {
  std::vector<std::uint32_t> plane(std::size_t(640) * 480);
  for (auto _ : state) {
    std::fill(plane.begin(), plane.end(), 0x00FFFFFFu);
    benchmark::DoNotOptimize(plane.data());
  }
}
BENCHMARK(BM_TemporaryPlaneFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* path = std::getenv(kPeakVariable)) {
    platform::prepare_heap_for_start();   // as the program's entry; let go once its window is up
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::start_application(argc, argv);
    app::install_hooks();
    return open_and_tell_peak(path);
  }
  bench::run_with_application(argc, argv);
  return 0;
}
