// Stereo files and alpha compositing on 4000 x 3000 pictures: an MPO pair saved and opened by our
// codec beside cjpeg and djpeg doing the same two streams, and the alpha paste and render beside
// ImageMagick's "-compose over -composite" (the tools' times include starting the process and
// reading their input files from a temporary folder).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "bench_main.h"
#include "bench_photo.h"
#include "formats/codecs/image.h"
#include "formats/codecs/stereo_files.h"
#include "imaging/alpha_kernel.h"

namespace {

using bench::photo;
using bench::photo_ppm;

// The right eye: the photo shifted by 12 columns.
const core::Image32& right_eye() {
  // The picture is built on the first call and kept for the whole run, so a benchmark that calls
  // this once before its loop keeps the building out of its timing.
  static const core::Image32 img = [] {
    core::Image32 p = photo();
    // The column read is clamped to the last one: at width 4000, x = 100 takes column 112, while
    // columns 3987 to 3999 all take column 3999.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) p.at(x, y) = photo().at(std::min(p.width - 1, x + 12), y);
    return p;
  }();
  return img;
}

// A grey alpha picture with every level: a ramp across, rising down.
const core::Image32& alpha_ramp() {
  static const core::Image32 img = [] {
    core::Image32 p{4000, 3000, std::vector<std::uint32_t>(std::size_t(4000) * 3000), {}};
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // The sum passes 255 and wraps to 0, which is why it is masked: the top right corner gives
        // 249 + 0 = 249, six steps further down the same edge reaches 255, and the bottom right
        // corner gives 249 + 249 = 498, kept as 242.
        const int a = (x / 16 + y / 12) & 255;
        p.at(x, y) = core::rgb(a, a, a);
      }
    return p;
  }();
  return img;
}

const std::vector<std::uint8_t>& mpo_file() {
  // Encoded once and shared, so our reader and djpeg work on the same bytes; 90 is also the
  // quality the cjpeg run asks for.
  static const std::vector<std::uint8_t> bytes = formats::write_mpo(photo(), right_eye(), 90).bytes;
  return bytes;
}

void BM_MpoSave(benchmark::State& state) {
  // Fills the cached right eye before the clock starts; otherwise the first iteration would pay
  // for the shift as well.
  right_eye();
  for (auto _ : state) {
    formats::Encoded e = formats::write_mpo(photo(), right_eye(), 90);
    benchmark::DoNotOptimize(e.bytes.data());
  }
  // Counts the pixels of both eyes, hence the 2, so the rate compares directly with the cjpeg row.
  state.SetItemsProcessed(state.iterations() * 2 * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_MpoSave)->Unit(benchmark::kMillisecond);

void BM_MpoOpen(benchmark::State& state) {
  // Encodes the pair ahead of the loop, leaving only the decoding to be timed.
  mpo_file();
  for (auto _ : state) {
    formats::StereoPair p = formats::read_mpo(mpo_file());
    benchmark::DoNotOptimize(p.right.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 2 * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_MpoOpen)->Unit(benchmark::kMillisecond);

// Returns true after marking the benchmark as skipped, so the caller must return at once without
// entering its loop.
bool tool_missing(benchmark::State& state, const char* tool) {
  if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0) return false;
  state.SkipWithError((std::string(tool) + " is not installed").c_str());
  return true;
}

// The command has to handle two pictures per run, because the item count below assumes a pair. A
// non-zero exit status from the shell ends the loop.
void run_each(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the tool failed");
      break;
    }
  state.SetItemsProcessed(state.iterations() * 2 * std::int64_t(photo().pixels.size()));
}

// cjpeg writing the same two streams one after the other into one file.
void BM_MpoSaveCjpeg(benchmark::State& state) {
  if (tool_missing(state, "cjpeg")) return;
  const std::string in = photo_ppm(), out = in + ".pair.mpo";
  // The braces let one redirection collect both outputs, the second stream following the first in
  // the same file.
  run_each(state, "{ cjpeg -quality 90 '" + in + "'; cjpeg -quality 90 '" + in + "'; } > '" + out + "' 2>/dev/null");
}
// Wall time is needed here, since the work happens in child processes and the bench's own CPU time
// would hardly show it.
BENCHMARK(BM_MpoSaveCjpeg)->UseRealTime()->Unit(benchmark::kMillisecond);

// djpeg decoding the two streams of our file, split beforehand.
void BM_MpoOpenDjpeg(benchmark::State& state) {
  if (tool_missing(state, "djpeg")) return;
  const std::vector<std::uint8_t>& b = mpo_file();
  // The offset where the second picture starts serves as the cut: with 2500 bytes and a cut at
  // 1000, the left file gets 1000 bytes and the right one 1500. It must not exceed the file's
  // size, or the spans below are invalid.
  const std::size_t cut = formats::locate_mpo_second(b).second;
  const std::string l = photo_ppm() + ".l.jpg", r = photo_ppm() + ".r.jpg";
  formats::write_file(l, std::span(b).first(cut));
  formats::write_file(r, std::span(b).subspan(cut));
  // Joined with && so that a failure on either half reaches run_each as a non-zero status.
  run_each(state, "djpeg '" + l + "' > /dev/null && djpeg '" + r + "' > /dev/null");
}
BENCHMARK(BM_MpoOpenDjpeg)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AlphaPaste(benchmark::State& state) {
  alpha_ramp();
  right_eye();
  for (auto _ : state) {
    // Each iteration pastes into its own copy, so results do not build up from one to the next;
    // the copying is part of the measured time.
    core::Image32 target = photo();
    imaging::alpha::paste(target, {}, right_eye(), alpha_ramp(), {0, 0, false}, 1.0L, nullptr, {});
    benchmark::DoNotOptimize(target.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_AlphaPaste)->Unit(benchmark::kMillisecond);

void BM_AlphaRenderGrid(benchmark::State& state) {
  alpha_ramp();
  for (auto _ : state) {
    // Rendering changes the picture in place, so a new copy is taken inside the timing, as for the
    // paste.
    core::Image32 p = photo();
    imaging::alpha::render(p, alpha_ramp(), imaging::alpha::Background::Grid, 0, 0, {});
    benchmark::DoNotOptimize(p.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_AlphaRenderGrid)->Unit(benchmark::kMillisecond);

// The right eye with the ramp as its alpha, as a PAM ImageMagick reads.
const std::string& source_pam() {
  static const std::string path = [] {
    const std::string file = photo_ppm() + ".src.pam";
    const core::Image32 &img = right_eye(), &a = alpha_ramp();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", img.width, img.height);
    // One row buffer is reused for the whole file: 4 bytes a pixel, 16000 for a width of 4000,
    // with pixel 2 filling bytes 8 to 11.
    std::string row(std::size_t(img.width) * 4, '\0');
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const std::uint32_t c = img.at(x, y);
        row[std::size_t(4 * x)] = char(core::red_of(c));
        row[std::size_t(4 * x + 1)] = char(core::green_of(c));
        row[std::size_t(4 * x + 2)] = char(core::blue_of(c));
        // The ramp is grey, so its red channel alone carries the alpha level.
        row[std::size_t(4 * x + 3)] = char(core::red_of(a.at(x, y)));
      }
      std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fclose(out);
    return file;
  }();
  return path;
}

void BM_AlphaComposeImageMagick(benchmark::State& state) {
  if (tool_missing(state, "convert")) return;
  // The order matters to convert: the first picture is the background and the second is laid over
  // it. The result goes to a separate file, leaving the shared photo file unchanged for the other
  // benchmarks.
  const std::string dest = photo_ppm(), src = source_pam();
  for (auto _ : state)
    if (std::system(("convert '" + dest + "' '" + src + "' -compose over -composite '" + dest + ".over.ppm' 2>/dev/null").c_str()) != 0) {
      state.SkipWithError("convert failed");
      break;
    }
  state.SetItemsProcessed(state.iterations() * std::int64_t(photo().pixels.size()));
}
BENCHMARK(BM_AlphaComposeImageMagick)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
