// Building a video from 1000 JPEG frames of 640 x 480 (full frames and Motion JPEG) and reading
// every frame of it back into BMP files, beside ffmpeg doing the same on the same files (its times
// include starting the process).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_main.h"
#include "bench_photo.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/video/frames_to_avi.h"
#include "formats/video/video_reader.h"
#include "platform/bitmap.h"
#include "platform/bmp_file.h"
#include "formats/bitmap_image.h"

namespace {

// Times video building and frame extraction in one shared temporary folder, which frames_folder
// fills on its first call, before a timed loop starts, so cutting and encoding the stills is not
// measured. The build benchmarks turn the same numbered stills into ours.avi and theirs.avi.
// BM_ExtractFrames then writes extract.avi before its own loop, and BM_FfmpegExtractFrames reads
// that file without making it, so it has to run later; the order of registration gives this.
constexpr int kFrames = 1000;

// 1000 frames cut from the shared photo, each shifted, in a temporary folder made once.
const std::string& frames_folder() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "benchaviXXXXXX").string();
    // mkdtemp replaces the six X characters in place, so from here tmpl holds the folder's real
    // path.
    if (!mkdtemp(tmpl.data())) std::abort();
    const core::Image32& big = bench::photo();
    core::Image32 f{640, 480, std::vector<std::uint32_t>(640 * 480), {}};
    for (int k = 1; k <= kFrames; ++k) {
      // The cut moves 3 pixels right and 2 down per frame: k = 1 starts at (3, 2), k = 1000 at
      // (3000, 2000). The remainders keep the start below 3360 and 2520, so the cut stays inside
      // the 4000 x 3000 photo.
      const int ox = (k * 3) % (big.width - 640), oy = (k * 2) % (big.height - 480);
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) f.at(x, y) = big.at(ox + x, oy + y);
      formats::write_file(tmpl + "/" + std::to_string(k) + ".jpg", formats::write_jpeg(f, 90).bytes);
    }
    // The trailing slash is part of the result, as callers append bare file names.
    return tmpl + "/";
  }();
  // The videos are large (the full-frame one near 1 GB): the folder goes when the run ends.
  static const struct Cleanup {
    // Made after dir, this object is destroyed before it, so the path is still valid here. The
    // error_code overload keeps a failed removal from throwing out of a destructor.
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup;
  return dir;
}

void build(benchmark::State& state, bool mjpeg) {
  formats::avi::BuildOptions o;
  o.folder = frames_folder();
  o.ext = ".jpg";
  o.fps = 12;
  o.mjpeg = mjpeg;
  o.quality = 90;
  for (auto _ : state) {
    const auto r = formats::avi::build_avi(o.folder + "ours.avi", o);
    if (r.frames != kFrames) state.SkipWithError("build failed");
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
void BM_BuildFullFrames(benchmark::State& state) { build(state, false); }
void BM_BuildMotionJpeg(benchmark::State& state) { build(state, true); }
BENCHMARK(BM_BuildFullFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildMotionJpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

// codec goes unquoted into the shell command, so it can carry further options after the codec's
// name.
void ffmpeg_build(benchmark::State& state, const char* codec) {
  const std::string cmd = "ffmpeg -v error -y -framerate 12 -i '" + frames_folder() + "%d.jpg' -c:v " + codec + " '" +
                          frames_folder() + "theirs.avi'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
  state.SetItemsProcessed(state.iterations() * kFrames);
}
// Three bytes a pixel make 640 x 480 x 3 = 921600 bytes a frame, about 922 MB for the 1000 frames.
void BM_FfmpegRawvideo(benchmark::State& state) { ffmpeg_build(state, "rawvideo -pix_fmt bgr24"); }
void BM_FfmpegMjpeg(benchmark::State& state) { ffmpeg_build(state, "mjpeg -q:v 3"); }
BENCHMARK(BM_FfmpegRawvideo)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FfmpegMjpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every frame of the Motion JPEG video written as a numbered 24-bit BMP.
void BM_ExtractFrames(benchmark::State& state) {
  const std::string video = frames_folder() + "extract.avi";
  formats::avi::BuildOptions o;
  o.folder = frames_folder();
  o.ext = ".jpg";
  o.mjpeg = true;
  formats::avi::build_avi(video, o);
  const std::string out = frames_folder() + "ours_bmp/";
  std::filesystem::create_directories(out);
  for (auto _ : state) {
    // Opening the video anew in each pass counts its cost in the time, as ffmpeg's run does.
    formats::avi::VideoReader rd;
    if (rd.open(video) != 0) state.SkipWithError("open failed");
    TBitmap bmp;
    for (std::int64_t n = 0; n < rd.length(); ++n) {
      const auto img = rd.frame(n);
      if (!img) continue;
      formats::assign_image(bmp, *img);
      // Frames count from 0 but files from 1, so frame 999 becomes 1000.bmp; an unread frame
      // leaves a gap in the numbers.
      formats::write_file(out + std::to_string(n + 1) + ".bmp", platform::write_bmp(bmp, 24));
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ExtractFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FfmpegExtractFrames(benchmark::State& state) {
  const std::string video = frames_folder() + "extract.avi";
  const std::string out = frames_folder() + "theirs_bmp/";
  std::filesystem::create_directories(out);
  const std::string cmd = "ffmpeg -v error -y -i '" + video + "' '" + out + "%d.bmp'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FfmpegExtractFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

MORLINTA_BENCH_MAIN()
