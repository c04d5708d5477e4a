// Fresh picture memory: opening a 4000 x 3000 photo as JPEG and PNG through the open command (to
// the shown display), beside djpeg and libpng reading the same files, and a new 8000 x 8000
// picture in both modes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_bench.h"
#include "bench_photo.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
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
  bench::run_with_application(argc, argv);
  return 0;
}
