// Fresh picture memory: opening a 4000 x 3000 photo as JPEG and PNG through the open command (to
// the shown display), beside djpeg decoding the same file; the program's reader of picture files,
// and its codecs beside libpng and libjpeg-turbo decoding the same files into the same memory
// (how they pair is said there); the peak memory of the real program opening a camera-like
// 48 MP picture and closing, from start to exit, and of its next start restoring that picture
// as the session; a new 8000 x 8000 picture in both modes.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app_bench.h"
#include "bench_photo.h"
#include "editor_process.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
#include "formats/picture_read.h"
#include "platform/base/ansistring.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/base/pixel_rows.h"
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
// bitmap from the file each run, as an open makes one. Argument: 0 the JPEG, 1 the small PNG,
// 2 the noisy PNG.
void BM_ReadPictureFile(benchmark::State& state) {
  main_window();
  const AnsiString name = AnsiString::FromUtf8(decode_file(int(state.range(0))));
  for (auto _ : state) {
    TBitmap* b = formats::read_picture_file(name, {});
    benchmark::DoNotOptimize(b->ScanLine(0));
    delete b;
  }
}
BENCHMARK(BM_ReadPictureFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// ---- Decoding a file like with like: each side opens the same file, reads it as it goes and
// decodes it on this one thread into the rows of one work bitmap of the picture's size, made and
// written once before the runs (no side pays for fresh pages), in the bitmap's format: 4-byte
// pixels blue, green, red and a fourth byte.
//   ReadFileRows: the reader's codecs (read_jpeg_bgr, read_png_bgr) over the file read in
//     pieces with fread, as the program's reader of picture files does (fourth byte 0).
//   ReadFileLibjpeg: libjpeg-turbo's scanline reader over its stdio source, to JCS_EXT_BGRX
//     (fourth byte 0xFF), a row per call as ours reads.
//   ReadFileLibpng: libpng's low-level reader over its stdio input, each row as stored (red,
//     green, blue) into one row buffer that the same conversion as ours (rgb_row_to_bgr0) makes
//     the bitmap's row.
// BM_ReadPictureFile beside ReadFileLib* is the open's reader, new memory and all, against the
// library in memory already there.
using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr open_file(const std::string& path) { return FilePtr(std::fopen(path.c_str(), "rb"), &std::fclose); }

TBitmap& kept_rows(int w, int h) {
  static TBitmap b;
  if (b.Width != w || b.Height != h) {
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y) std::fill_n(b.row32(y), w, 0x00FFFFFFu);
  }
  return b;
}

void BM_ReadFileRows(benchmark::State& state) {
  const int kind = int(state.range(0));
  const std::string& path = decode_file(kind);
  TBitmap& b = kept_rows(bench::photo().width, bench::photo().height);
  const formats::RowTarget target{[&b](int w, int h) { return w == b.Width && h == b.Height; },
                                  [&b](int y) { return b.row32(y); }};
  for (auto _ : state) {
    const FilePtr f = open_file(path);
    std::FILE* file = f.get();
    std::setvbuf(file, nullptr, _IONBF, 0);
    const formats::ByteSource source{[file](std::uint8_t* into, std::size_t most) { return std::fread(into, 1, most, file); },
                                     std::filesystem::file_size(path)};
    const bool ok = kind == 0 ? formats::read_jpeg_bgr(source, target) == formats::CodecError::None
                              : formats::read_png_bgr(source, target, false).ok();
    if (!ok) {
      state.SkipWithError("the file did not read");
      break;
    }
    benchmark::DoNotOptimize(b.row32(0));
  }
}
BENCHMARK(BM_ReadFileRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_ReadFileLibjpeg(benchmark::State& state) {
  const std::string& path = photo_file("jpg");
  TBitmap& b = kept_rows(bench::photo().width, bench::photo().height);
  for (auto _ : state) {
    const FilePtr f = open_file(path);
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f.get());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(b.row32(int(cinfo.output_scanline)));
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(b.row32(0));
  }
}
BENCHMARK(BM_ReadFileLibjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

bool libpng_read_file(std::FILE* file, TBitmap& b) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  std::vector<std::uint8_t> stored(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(png, stored.data(), nullptr);
    platform::rgb_row_to_bgr0(stored.data(), b.row32(int(y)), w, 3);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void BM_ReadFileLibpng(benchmark::State& state) {
  const std::string& path = decode_file(int(state.range(0)));
  TBitmap& b = kept_rows(bench::photo().width, bench::photo().height);
  for (auto _ : state) {
    const FilePtr f = open_file(path);
    if (!libpng_read_file(f.get(), b)) {
      state.SkipWithError("libpng refused the file");
      break;
    }
    benchmark::DoNotOptimize(b.row32(0));
  }
}
BENCHMARK(BM_ReadFileLibpng)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// ---- Memory from start to exit with a 48 MP picture: the real program started under the
// display with the picture on its command line, as a user opens one from a file manager, waited
// for until the open is done (its event loop turns after it), then ended as a desktop ends it,
// through the exit routine with its session save. Needs a display (xvfb-run).

constexpr int kBigWidth = 8000, kBigHeight = 6000;

// The photo enlarged to 48 MP with the noise of a camera's sensor on each channel of each pixel
// (a triangular spread of up to 10 levels either way), so that its PNG is as large as a camera's
// (80-100 MB): the file's own size weighs in the memory of an open.
const core::Image32& camera_picture() {
  static const core::Image32 img = [] {
    core::Image32 p{kBigWidth, kBigHeight, std::vector<std::uint32_t>(std::size_t(kBigWidth) * kBigHeight), {}};
    std::uint32_t h = 1;
    const auto noisy = [&h](int v) {
      int n = 0;
      for (int k = 0; k < 2; ++k) {
        h = h * 1664525u + 1013904223u;
        n += int((h >> 24) % 21) - 10;
      }
      return std::clamp(v + n / 2, 0, 255);
    };
    for (int y = 0; y < kBigHeight; ++y)
      for (int x = 0; x < kBigWidth; ++x) {
        const std::uint32_t c = bench::photo().at(x / 2, y / 2);
        p.at(x, y) = core::rgb(noisy(core::red_of(c)), noisy(core::green_of(c)), noisy(core::blue_of(c)));
      }
    return p;
  }();
  return img;
}

const std::string& big_file(const char* ext) {
  static std::string jpg, png;
  std::string& path = ext[0] == 'j' ? jpg : png;
  if (path.empty()) {
    path = bench::photo_ppm() + ".big." + ext;
    const core::Image32& img = camera_picture();
    formats::write_file(path, (ext[0] == 'j' ? formats::write_jpeg(img, 90) : formats::write_png(img)).bytes);
  }
  return path;
}

// A program folder of the bench's own, removed at the end.
struct Home {
  Home() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "morlinta-memory-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~Home() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  Home(const Home&) = delete;
  Home& operator=(const Home&) = delete;
  std::string path;
};

// One run of the program from start to exit with args (traced, see editor_process.h): its peak
// resident memory in KiB until it was ready (its open or restore done, the event loop turning)
// and over its whole life. False, with the reason given to state, when either was not seen.
bool traced_run(benchmark::State& state, const std::string& home, const std::vector<std::string>& args,
                long& ready_peak, long& exit_peak) {
  bench::Started s = bench::start_traced_program(MORLINTA_EDITOR_BINARY, home, args, 300);
  if (s.seconds < 0) {
    bench::end_traced_program(s, SIGKILL);
    state.SkipWithError("the program was not ready within 300 s");
    return false;
  }
  ready_peak = bench::status_kb(s.pid, "VmHWM:");
  exit_peak = bench::end_traced_program(s, SIGTERM);
  if (exit_peak <= 0) state.SkipWithError("the program's end was not seen");
  return exit_peak > 0;
}

// Argument: 0 the JPEG, 1 the PNG. Counters in MB (10^6 bytes) and bytes per pixel: the whole
// process's peak resident memory over its life, start to exit, read as it stopped at its exit
// (exit_peak), its peak until the open was done (open_peak), and the session's picture file
// it wrote.
void BM_PeakOpen48MP(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  const std::string& picture = big_file(state.range(0) == 0 ? "jpg" : "png");
  const Home home;
  // A first start (its language question and quick course answered) leaves the settings a
  // user's later starts find.
  bench::Started first = bench::start_program(MORLINTA_EDITOR_BINARY, home.path, {"MORLINTA_SCRIPTED_MODALS=-,7,1"});
  bench::stop_program(first, SIGTERM);
  long open_peak = 0, exit_peak = 0;
  std::uintmax_t session = 0;
  for (auto _ : state) {
    for (const char* f : {"bm.bmp", "bm256.bmp", "cbm.bmp", "cbm256.bmp"}) std::filesystem::remove(home.path + "/" + f);
    if (!traced_run(state, home.path, {picture}, open_peak, exit_peak)) return;
    std::error_code ec;
    session = std::filesystem::file_size(home.path + "/bm.bmp", ec);
    if (ec || session < std::uintmax_t(kBigWidth) * kBigHeight * 3) {
      state.SkipWithError("the exit saved no session of the picture");
      return;
    }
  }
  const double pixels = double(kBigWidth) * kBigHeight;
  state.counters["file_mb"] = double(std::filesystem::file_size(picture)) / 1e6;
  state.counters["session_mb"] = double(session) / 1e6;
  state.counters["open_peak_mb"] = double(open_peak) * 1024.0 / 1e6;
  state.counters["exit_peak_mb"] = double(exit_peak) * 1024.0 / 1e6;
  state.counters["open_bytes_per_pixel"] = double(open_peak) * 1024.0 / pixels;
  state.counters["exit_bytes_per_pixel"] = double(exit_peak) * 1024.0 / pixels;
}
BENCHMARK(BM_PeakOpen48MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The next start after such an exit, like for like with the rows above: the same program folder
// and the same end, the program started with no file, as from its menu, so that it restores the
// session the previous exit left (its 192 MB picture file, of the JPEG opened before), waited for
// until the restore is done, then ended as above, its exit saving the session again. Counters as
// above: restore_peak until the restore was done, exit_peak from start to exit.
void BM_PeakRestore48MP(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  const Home home;
  bench::Started first = bench::start_program(MORLINTA_EDITOR_BINARY, home.path, {"MORLINTA_SCRIPTED_MODALS=-,7,1"});
  bench::stop_program(first, SIGTERM);
  // The previous run: the picture opened, then the exit that saves it as the session.
  long restore_peak = 0, exit_peak = 0;
  if (!traced_run(state, home.path, {big_file("jpg")}, restore_peak, exit_peak)) return;
  const std::string session_file = home.path + "/bm.bmp";
  std::error_code ec;
  const std::uintmax_t session = std::filesystem::file_size(session_file, ec);
  if (ec || session < std::uintmax_t(kBigWidth) * kBigHeight * 3) {
    state.SkipWithError("the exit after the open saved no session of the picture");
    return;
  }
  for (auto _ : state) {
    if (!traced_run(state, home.path, {}, restore_peak, exit_peak)) return;
    // Restored and saved again: a start that restored nothing would have saved its own small picture.
    if (std::filesystem::file_size(session_file, ec) != session || ec) {
      state.SkipWithError("the session was not restored and saved again");
      return;
    }
  }
  const double pixels = double(kBigWidth) * kBigHeight;
  state.counters["session_mb"] = double(session) / 1e6;
  state.counters["restore_peak_mb"] = double(restore_peak) * 1024.0 / 1e6;
  state.counters["exit_peak_mb"] = double(exit_peak) * 1024.0 / 1e6;
  state.counters["restore_bytes_per_pixel"] = double(restore_peak) * 1024.0 / pixels;
  state.counters["exit_bytes_per_pixel"] = double(exit_peak) * 1024.0 / pixels;
}
BENCHMARK(BM_PeakRestore48MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
