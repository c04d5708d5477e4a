// Animated GIF tools on a 100-frame 320 x 200 animation packed by gifsicle: splitting it into frame
// files beside gifsicle --explode, and restoring the frames to full pictures beside gifsicle
// --unoptimize and ImageMagick's convert -coalesce (both also writing their results; ImageMagick
// writes raw PPM frames, as writing GIF frames would add its colour reduction to the time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_main.h"
#include "formats/codecs/gif_anim.h"
#include "formats/codecs/gif_codec.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 100;
constexpr int kW = 320, kH = 200;

std::string fresh_folder(const char* name) {
  std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "XXXXXX")).string();
  return std::string(mkdtemp(tmpl.data())) + "/";
}

std::vector<std::string> made;   // folders removed when the benches end

// The animation once: a background with a moving disc and a growing bar, packed by gifsicle.
const std::string& animation() {
  // The path is worked out once and remembered, an empty one included: after a failed gifsicle run
  // no later bench tries again, and have_animation skips each of them.
  static const std::string path = [] {
    const std::string folder = fresh_folder("gifanim");
    // Listed before anything is written, so main removes the folder even when gifsicle fails.
    made.push_back(folder);
    core::Palette768 pal{};
    // Three bytes per entry, each running differently with the index: entry 200 (the disc) is 200,
    // 55, 120 and entry 100 (the bar) is 100, 155, 188.
    for (int i = 0; i < 256; ++i) pal[std::size_t(3 * i)] = i, pal[std::size_t(3 * i + 1)] = 255 - i, pal[std::size_t(3 * i + 2)] = (i * 7) & 255;
    std::vector<std::vector<std::uint8_t>> files;
    for (int k = 0; k < kFrames; ++k) {
      formats::IndexImage img(kW, kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          // The disc has radius 20 (400 is its square) and moves 3 pixels a frame, its centre
          // going from x = 20 in frame 0 to x = 317 in frame 99. The bar grows at the same pace,
          // from nothing to 297 pixels. The background of 16-pixel squares stays still, so little
          // changes between frames and gifsicle has something to leave out.
          const int dx = x - (20 + k * 3), dy = y - 100;
          std::uint8_t v = std::uint8_t((x / 16 + y / 16) % 4);
          if (dx * dx + dy * dy < 400) v = 200;
          if (y > 180 && x < k * 3) v = 100;
          img.pixels[std::size_t(y * kW + x)] = v;
        }
      // Each frame is first encoded as a complete GIF of its own, which is the form assemble_gif
      // takes its frames in.
      files.push_back(formats::write_gif(img, pal, {}).bytes);
    }
    std::vector<formats::AnimFrame> frames;
    for (const auto& f : files) frames.push_back({f, 40, 1});
    formats::write_file(folder + "plain.gif", formats::assemble_gif(frames, 0).bytes);
    const std::string cmd = "gifsicle -O2 '" + folder + "plain.gif' > '" + folder + "anim.gif'";
    if (std::system(cmd.c_str()) != 0) return std::string();
    return folder + "anim.gif";
  }();
  return path;
}

// Call this before the timed loop: the first call builds the animation, which would otherwise
// count towards the bench. On false the error is already set and the bench only has to return.
bool have_animation(benchmark::State& state) {
  if (!animation().empty()) return true;
  state.SkipWithError("gifsicle is not installed");
  return false;
}

formats::FrameFiles disk_frames(const std::string& folder, int count) {
  formats::FrameFiles f;
  f.count = count;
  // The folder is captured by value, so the callbacks stay valid after the caller's string is
  // gone. n goes into the name unchanged and has to match the numbering of split_to.
  f.read = [folder](int n, std::vector<std::uint8_t>& b) { return formats::read_file(folder + std::to_string(n) + ".gif", b); };
  f.write = [folder](int n, std::span<const std::uint8_t> b) {
    return formats::write_file(folder + std::to_string(n) + ".gif", b);
  };
  return f;
}

// Reads the animation afresh on each call, so the timed benches include the reading as well as the
// writing. The count returned is what disk_frames needs for the same folder.
int split_to(const std::string& folder) {
  std::vector<std::uint8_t> bytes;
  formats::read_file(animation(), bytes);
  const formats::SplitResult s = formats::split_gif(bytes);
  // File names count from 1 while the vector counts from 0: 100 frames become 1.gif to 100.gif.
  for (std::size_t i = 0; i < s.frames.size(); ++i)
    formats::write_file(folder + std::to_string(i + 1) + ".gif", s.frames[i]);
  return int(s.frames.size());
}

void BM_SplitOurs(benchmark::State& state) {
  if (!have_animation(state)) return;
  const std::string out = fresh_folder("gifsplit");
  made.push_back(out);
  for (auto _ : state) benchmark::DoNotOptimize(split_to(out));
}
BENCHMARK(BM_SplitOurs)->Unit(benchmark::kMillisecond);

void BM_ExplodeGifsicle(benchmark::State& state) {
  if (!have_animation(state)) return;
  const std::string out = fresh_folder("gifexplode");
  made.push_back(out);
  // The f is only a prefix, to which gifsicle adds a frame number for each file.
  const std::string cmd = "gifsicle --explode '" + animation() + "' -o '" + out + "f'";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}
BENCHMARK(BM_ExplodeGifsicle)->Unit(benchmark::kMillisecond);

void BM_SplitAndRestoreOurs(benchmark::State& state) {
  if (!have_animation(state)) return;
  const std::string out = fresh_folder("gifrestore");
  made.push_back(out);
  for (auto _ : state) {
    // The split is repeated in each iteration so that restoring starts from packed frames again.
    // Subtract BM_SplitOurs to get the cost of restoring alone.
    const int n = split_to(out);
    benchmark::DoNotOptimize(formats::restore_gif_frames(disk_frames(out, n)));
  }
}
BENCHMARK(BM_SplitAndRestoreOurs)->Unit(benchmark::kMillisecond);

void BM_UnoptimizeGifsicle(benchmark::State& state) {
  if (!have_animation(state)) return;
  const std::string out = fresh_folder("gifunopt");
  made.push_back(out);
  const std::string cmd = "gifsicle --unoptimize '" + animation() + "' > '" + out + "full.gif'";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}
BENCHMARK(BM_UnoptimizeGifsicle)->Unit(benchmark::kMillisecond);

void BM_CoalesceImageMagick(benchmark::State& state) {
  if (!have_animation(state)) return;
  const std::string out = fresh_folder("gifcoalesce");
  made.push_back(out);
  // convert replaces %d with the frame number, giving one PPM file per restored frame.
  const std::string cmd = "convert '" + animation() + "' -coalesce '" + out + "%d.ppm'";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}
BENCHMARK(BM_CoalesceImageMagick)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OptimizeOurs(benchmark::State& state) {
  if (!have_animation(state)) return;
  const std::string out = fresh_folder("gifoptimize");
  made.push_back(out);
  const int n = split_to(out);
  formats::restore_gif_frames(disk_frames(out, n));
  for (auto _ : state) {
    state.PauseTiming();
    // The optimizer gets the same read and write callbacks on the same files, so a run can leave
    // them changed. Restoring them with the clock stopped gives each iteration full pictures to
    // start from.
    formats::restore_gif_frames(disk_frames(out, n));
    state.ResumeTiming();
    benchmark::DoNotOptimize(formats::optimize_gif_frames(disk_frames(out, n)));
  }
}
BENCHMARK(BM_OptimizeOurs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::start_as_program();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Removal waits until the benches have finished, since they all read the one animation. The list
  // holds just the folders of benches that ran, and the animation's own.
  for (const std::string& f : made) fs::remove_all(f);
  return 0;
}
