// Colour exclusion (decrease colours / BPP) down to 256 colours: a 1000 x 1000 picture with 2000
// colours, a noisy one with about 540,000 and a photo-like one of soft waves, and camera-like
// photos made from seeds (sky, textured ground, lit discs, vignette, sensor noise): four of 0.5 to
// 3 MP, three of 3 MP with 760,000 to 790,000 colours and three of 12 MP with 1.5 to 2.3 million.
// Each photo pairs our whole command's work (counting the colours, then reducing them, one thread,
// from a copy of the picture in memory to the reduced plane in memory) with ImageMagick's
// -colors 256 +dither on one thread. ImageMagick is a process reading and writing PPM files, so
// each of its runs follows the same command without -colors (process start, PPM read and write)
// and its row's time is the difference: the reduction alone, as ours. Our rows' label is a hash of
// the reduced plane, which changes only when the output does.
// Ours is timed twice: warm (the runs of one process, whose later runs find the memory the run
// before gave back: the mapping pool, the heap, the huge pages the system just had back) and as
// a user meets it once (FirstRun: each run a new process of this program, started as the program
// starts, that reads the picture from a file of the bench's, untimed, and times the same work
// once), beside ImageMagick, which is a new process every run. The two do different work to the
// same count of colours, each by its own algorithm: our warm rows and ImageMagick's say how far the
// reduced colours lie from the picture's (mean_error, in levels a channel; out_colours).
#include "canvas/palette/colour_exclusion_kernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "bench_main.h"
#include "child_process.h"

namespace {

constexpr int kSide = 1000;

std::uint32_t mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  return v ^ (v >> 16);
}

std::int32_t rgb(int r, int g, int b) {
  return std::clamp(r, 0, 255) | (std::clamp(g, 0, 255) << 8) | (std::clamp(b, 0, 255) << 16);
}

// 2000 colours spread over the cube, each in a patch of pixels.
std::vector<std::int32_t> few_colours() {
  std::vector<std::int32_t> colours(2000);
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t h = mix(std::uint32_t(i) + 1);
    colours[i] = rgb(int(h & 255), int((h >> 8) & 255), int((h >> 16) & 255));
  }
  std::vector<std::int32_t> px(std::size_t(kSide) * kSide);
  for (std::size_t k = 0; k < px.size(); ++k) px[k] = colours[(k / 500) % 2000];
  return px;
}

// Ramps with strong grain: most pixels have a colour of their own, as in a camera photo.
std::vector<std::int32_t> noisy_photo() {
  std::vector<std::int32_t> px(std::size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t h = mix(std::uint32_t(y * kSide + x));
      const int n1 = int(h % 13) - 6, n2 = int((h >> 8) % 13) - 6, n3 = int((h >> 16) % 13) - 6;
      px[std::size_t(y) * kSide + x] = rgb(x / 5 + n1, y / 5 + n2, (x + y) / 10 + n3);
    }
  return px;
}

// Soft waves over ramps with a little grain.
std::vector<std::int32_t> photo() {
  std::vector<std::int32_t> px(std::size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t h = mix(std::uint32_t(y * kSide + x) + 7);
      const int n1 = int(h % 3) - 1, n2 = int((h >> 8) % 3) - 1, n3 = int((h >> 16) % 3) - 1;
      const int wave_r = int(30 * std::sin(y / 60.0)), wave_b = int(25 * std::cos(x / 45.0));
      px[std::size_t(y) * kSide + x] = rgb(x / 12 + 60 + wave_r + n1, y / 12 + 40 + n2, (x + y) / 24 + 50 + wave_b + n3);
    }
  return px;
}

// The channels of a colour value, as the command gives them.
std::array<int, 3> rgb_of(std::int32_t v) { return {v & 255, (v >> 8) & 255, (v >> 16) & 255}; }

// A hash of the reduced plane: the rows' label.
std::uint64_t hash_of(const std::vector<std::int32_t>& plane) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::int32_t v : plane) hash = (hash ^ std::uint32_t(v)) * 1099511628211ull;
  return hash;
}
void label_output(benchmark::State& state, std::uint64_t hash) {
  char label[40];
  std::snprintf(label, sizeof label, "output %016llx", static_cast<unsigned long long>(hash));
  state.SetLabel(label);
}
void label_output(benchmark::State& state, const std::vector<std::int32_t>& plane) { label_output(state, hash_of(plane)); }

// How far a reduced picture lies from the picture: the mean of the absolute differences of every
// pixel's three channels, in levels, and the number of colours it has. Set beside the times, since
// both sides bring the picture to 256 colours each by its own algorithm.
void error_counters(benchmark::State& state, const std::vector<std::int32_t>& picture,
                    const std::vector<std::int32_t>& reduced) {
  if (reduced.size() != picture.size() || picture.empty()) {
    state.SkipWithError("the reduced picture is not the picture's size");
    return;
  }
  double sum = 0;
  for (std::size_t k = 0; k < picture.size(); ++k) {
    const auto a = rgb_of(picture[k]), b = rgb_of(reduced[k]);
    for (int c = 0; c < 3; ++c) sum += std::abs(a[std::size_t(c)] - b[std::size_t(c)]);
  }
  std::vector<std::int32_t> colours = reduced;
  std::sort(colours.begin(), colours.end());
  state.counters["mean_error"] = sum / (3.0 * double(picture.size()));
  state.counters["out_colours"] = double(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// This process's page faults (minor) and CPU time so far.
struct Usage {
  double faults = 0, cpu_seconds = 0;
};
Usage usage_now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return {double(u.ru_minflt),
          double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6};
}

void run(benchmark::State& state, const std::vector<std::int32_t>& picture) {
  const canvas::ColourCensus census = canvas::take_census(picture, rgb_of);
  const int cnt = int(census.values.size()) - 256;
  std::vector<std::int32_t> plane;
  for (auto _ : state) {
    plane = picture;
    canvas::exclude_colours(plane, census, cnt, rgb_of);
    benchmark::DoNotOptimize(plane.data());
  }
  state.counters["colours"] = double(census.values.size());
  label_output(state, plane);
}

void BM_Exclude2000ColoursTo256(benchmark::State& state) {
  static const std::vector<std::int32_t> picture = few_colours();
  run(state, picture);
}
BENCHMARK(BM_Exclude2000ColoursTo256)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scanning every pair each step would take years here.
void BM_ExcludeNoisyPhotoTo256(benchmark::State& state) {
  static const std::vector<std::int32_t> picture = noisy_photo();
  run(state, picture);
}
BENCHMARK(BM_ExcludeNoisyPhotoTo256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A camera-like photo, made from its seed alone: a sky ramp over ground, value-noise texture in
// four octaves (clouds, grass), soft lit discs, a vignette, and sensor noise in every pixel and
// channel, from a low to a high ISO's, so that most pixels differ from their neighbours by a few
// levels as a camera's do.
struct Scene {
  int width, height;
  std::uint32_t seed;
  double noise;   // the sensor noise's reach in levels, each channel on its own (as a higher ISO)
};
// The 3 MP and 12 MP photos of many colours: the next seeds in turn, the noise of each chosen to
// bring its colours into the range (3 MP: 780 k, 768 k, 768 k; 12 MP, one noise: 2.17 M, 1.59 M,
// 1.78 M).
const Scene kScenes[] = {{800, 600, 1, 4},     {1200, 900, 2, 10},   {1600, 1200, 3, 6},  {2000, 1500, 4, 14},
                         {2000, 1500, 5, 16},  {2000, 1500, 6, 18.5}, {2000, 1500, 7, 16},
                         {4000, 3000, 8, 24},  {4000, 3000, 9, 24},   {4000, 3000, 10, 24}};

double lattice(std::uint32_t seed, int x, int y) {
  return double(mix(seed * 0x9E3779B9u ^ mix(std::uint32_t(x) * 0x85EBCA6Bu ^ std::uint32_t(y) * 0xC2B2AE35u)) & 0xFFFF) / 65535.0;
}
double value_noise(std::uint32_t seed, double x, double y) {
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = lattice(seed, x0, y0), b = lattice(seed, x0 + 1, y0);
  const double c = lattice(seed, x0, y0 + 1), d = lattice(seed, x0 + 1, y0 + 1);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}
double fbm(std::uint32_t seed, double x, double y) {
  double sum = 0, amp = 0.5;
  for (int o = 0; o < 4; ++o, x *= 2.03, y *= 2.03, amp *= 0.5) sum += amp * value_noise(seed + std::uint32_t(o), x, y);
  return sum;   // about 0..0.94
}

std::vector<std::int32_t> camera_photo(const Scene& sc) {
  const int w = sc.width, h = sc.height;
  std::vector<std::int32_t> px(std::size_t(w) * h);
  struct Disc { double cx, cy, r; int cr, cg, cb; };
  std::vector<Disc> discs;
  for (int k = 0; k < 6; ++k) {
    const std::uint32_t v = mix(sc.seed * 131u + std::uint32_t(k));
    discs.push_back({double(v % 1000) / 1000 * w, (0.4 + double((v >> 10) % 600) / 1000) * h,
                     (0.05 + double((v >> 20) % 100) / 1000) * w, int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)});
  }
  const double horizon = h * (0.35 + 0.1 * double(sc.seed % 3));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = double(x) / w, v = double(y) / h;
      double r, g, b;
      if (y < horizon) {   // sky with clouds
        const double cloud = std::max(0.0, fbm(sc.seed, u * 6, v * 10) - 0.45) * 2.2;
        r = 90 + 60 * v + 150 * cloud, g = 130 + 50 * v + 120 * cloud, b = 200 + 30 * v + 40 * cloud;
      } else {   // ground: grass and soil in patches
        const double t = fbm(sc.seed + 17, u * 14, v * 20), patch = fbm(sc.seed + 29, u * 3, v * 3);
        r = 60 + 90 * patch + 70 * t, g = 90 + 50 * (1 - patch) + 80 * t, b = 40 + 30 * t;
      }
      for (const Disc& d : discs) {   // lit from the top left, soft edge
        const double dx = x - d.cx, dy = y - d.cy, q = std::sqrt(dx * dx + dy * dy) / d.r;
        if (q >= 1.05) continue;
        const double edge = std::clamp((1.05 - q) / 0.1, 0.0, 1.0), light = 0.55 + 0.45 * std::clamp(-(dx + dy) / (1.5 * d.r), -1.0, 1.0);
        r += (d.cr * light - r) * edge, g += (d.cg * light - g) * edge, b += (d.cb * light - b) * edge;
      }
      const double vignette = 1 - 0.35 * ((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5)) * 2;
      // Each channel's noise a rough bell from two uniform draws, over +-noise levels.
      const std::uint32_t n1 = mix(sc.seed * 7919u + std::uint32_t(y) * std::uint32_t(w) + std::uint32_t(x));
      const std::uint32_t n2 = mix(n1 ^ 0x5bd1e995u);
      const auto bell = [&sc](std::uint32_t bits) {
        return (double(bits & 255) + double((bits >> 8) & 255)) / 510.0 * 2 * sc.noise - sc.noise;
      };
      px[std::size_t(y) * w + x] = rgb(int(r * vignette + bell(n1)), int(g * vignette + bell(n1 >> 16)),
                                       int(b * vignette + bell(n2)));
    }
  return px;
}

const std::vector<std::int32_t>& scene_picture(int k) {
  static std::vector<std::vector<std::int32_t>> made(std::size(kScenes));
  if (made[std::size_t(k)].empty()) made[std::size_t(k)] = camera_photo(kScenes[k]);
  return made[std::size_t(k)];
}

// The whole command's work once: counting the colours of a copy of the picture, then excluding
// them; the number of colours.
std::size_t exclude_once(const std::vector<std::int32_t>& picture, std::vector<std::int32_t>& plane) {
  plane = picture;
  const canvas::ColourCensus census = canvas::take_census(plane, rgb_of);
  canvas::exclude_colours(plane, census, int(census.values.size()) - 256, rgb_of);
  benchmark::DoNotOptimize(plane.data());
  return census.values.size();
}

// The work, warm: every run after the first finds the memory the one before gave back.
// minflt: the page faults of a run.
void exclude_whole(benchmark::State& state, const std::vector<std::int32_t>& picture) {
  std::size_t colours = 0;
  std::vector<std::int32_t> out;
  double faults = 0;
  for (auto _ : state) {
    const Usage u0 = usage_now();
    std::vector<std::int32_t> plane;
    colours = exclude_once(picture, plane);
    faults += usage_now().faults - u0.faults;
    state.PauseTiming();
    out.swap(plane);   // freed outside the timing
    state.ResumeTiming();
  }
  state.counters["colours"] = double(colours);
  if (state.iterations() > 0) state.counters["minflt"] = faults / double(state.iterations());
  label_output(state, out);
  error_counters(state, picture, out);
}

void BM_ExcludePhotoTo256(benchmark::State& state) {
  static const std::vector<std::int32_t> picture = photo();
  exclude_whole(state, picture);
}

void BM_ExcludeCameraPhotoTo256(benchmark::State& state) {
  exclude_whole(state, scene_picture(int(state.range(0))));
}

// The bench's own folder for the pictures the FirstRun processes read, removed at exit.
const std::string& picture_folder() {
  // Never destroyed: the removal at exit runs after the destructors of statics made before it.
  static const std::string* dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "exclusionfirstXXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    const auto* path = new std::string(tmpl);
    std::atexit([] { std::filesystem::remove_all(picture_folder()); });
    return path;
  }();
  return *dir;
}

// The picture's values as they lie in memory, written once per picture.
std::string picture_file(const std::vector<std::int32_t>& picture, const std::string& name) {
  const std::string path = picture_folder() + "/" + name + ".raw";
  if (!std::filesystem::exists(path)) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(picture.data(), sizeof(std::int32_t), picture.size(), f) != picture.size()) {
      std::perror(path.c_str());
      std::exit(1);
    }
    std::fclose(f);
  }
  return path;
}

// What the FirstRun process prints: "wall_ms cpu_ms faults hash colours".
constexpr const char* kFirstRunFlag = "--first-run";

// The FirstRun process: started as the program starts, the picture read from its file (as an
// open puts it in memory, untimed), then the command's work once, timed.
int first_run_process(const char* path) {
  bench::start_as_program();
  std::vector<std::int32_t> picture(std::size_t(std::filesystem::file_size(path)) / sizeof(std::int32_t));
  std::FILE* f = std::fopen(path, "rb");
  if (!f || std::fread(picture.data(), sizeof(std::int32_t), picture.size(), f) != picture.size()) return 1;
  std::fclose(f);
  std::vector<std::int32_t> plane;
  const Usage u0 = usage_now();
  const auto t0 = std::chrono::steady_clock::now();
  const std::size_t colours = exclude_once(picture, plane);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const Usage u1 = usage_now();
  std::printf("%.3f %.3f %.0f %016llx %zu\n", wall * 1e3, (u1.cpu_seconds - u0.cpu_seconds) * 1e3, u1.faults - u0.faults,
              static_cast<unsigned long long>(hash_of(plane)), colours);
  return 0;
}

// Each run a new process of this program doing the work once (first_run_process); the row's time
// is its timed work (manual time). Counters: its CPU time (cpu_ms), its page faults (minflt).
void exclude_first_run(benchmark::State& state, const std::vector<std::int32_t>& picture, const std::string& name) {
  char self[4096];
  const ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) {
    state.SkipWithError("cannot find the bench's own program");
    return;
  }
  self[len] = 0;
  const std::string cmd = std::string("'") + self + "' " + kFirstRunFlag + " '" + picture_file(picture, name) + "'";
  double cpu = 0, faults = 0, colours = 0;
  unsigned long long hash = 0;
  for (auto _ : state) {
    double wall_ms = 0, cpu_ms = 0, run_faults = 0;
    std::size_t run_colours = 0;
    std::FILE* p = ::popen(cmd.c_str(), "r");
    const int got = p ? std::fscanf(p, "%lf %lf %lf %llx %zu", &wall_ms, &cpu_ms, &run_faults, &hash, &run_colours) : 0;
    if (!p || ::pclose(p) != 0 || got != 5) {
      state.SkipWithError("the first-run process failed");
      break;
    }
    state.SetIterationTime(wall_ms / 1e3);
    cpu += cpu_ms;
    faults += run_faults;
    colours = double(run_colours);
  }
  if (state.iterations() > 0) {
    const double n = double(state.iterations());
    state.counters["cpu_ms"] = cpu / n;
    state.counters["minflt"] = faults / n;
    state.counters["colours"] = colours;
    label_output(state, hash);
  }
}

void BM_ExcludePhotoFirstRun(benchmark::State& state) {
  static const std::vector<std::int32_t> picture = photo();
  exclude_first_run(state, picture, "photo");
}

void BM_ExcludeCameraPhotoFirstRun(benchmark::State& state) {
  exclude_first_run(state, scene_picture(int(state.range(0))), "seed" + std::to_string(kScenes[state.range(0)].seed));
}

// The values of a binary PPM of 8-bit channels and the given size; empty when it is not one.
std::vector<std::int32_t> read_ppm(const std::string& path, int width, int height) {
  std::vector<std::int32_t> px;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return px;
  int w = 0, h = 0, maxval = 0;
  if (std::fscanf(f, "P6 %d %d %d", &w, &h, &maxval) == 3 && std::fgetc(f) != EOF && w == width && h == height &&
      maxval == 255) {
    std::vector<unsigned char> bytes(std::size_t(w) * std::size_t(h) * 3);
    if (std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size()) {
      px.resize(std::size_t(w) * std::size_t(h));
      for (std::size_t k = 0; k < px.size(); ++k) px[k] = rgb(bytes[3 * k], bytes[3 * k + 1], bytes[3 * k + 2]);
    }
  }
  std::fclose(f);
  return px;
}

// The same picture as a PPM file, read, reduced and written by one ImageMagick process on one
// thread. Each run follows the same command without -colors (starting the process, reading and
// writing the files: files_ms); the row's time is the run less that one, the reduction alone, and
// net_cpu_ms the same by the CPU time of the processes (beside our CPU time on a shared machine).
void magick(benchmark::State& state, const std::vector<std::int32_t>& picture, int width, int height) {
  if (std::system("command -v convert > /dev/null 2>&1") != 0) {
    state.SkipWithError("ImageMagick is not installed");
    return;
  }
  std::string tmpl = (std::filesystem::temp_directory_path() / "exclusionXXXXXX").string();
  const std::string dir = mkdtemp(tmpl.data());
  const std::string in = dir + "/photo.ppm";
  if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (const std::int32_t c : picture) {
      const unsigned char px[3] = {std::uint8_t(c & 255), std::uint8_t((c >> 8) & 255), std::uint8_t((c >> 16) & 255)};
      std::fwrite(px, 1, 3, f);
    }
    std::fclose(f);
  }
  const std::string base = "MAGICK_THREAD_LIMIT=1 convert -limit thread 1 " + in + " ";
  const std::string out = " " + dir + "/out.ppm > /dev/null 2>&1";
  bench::time_net_runs(state, base + out, base + "-colors 256 +dither" + out, "files_ms");
  if (state.iterations() > 0) error_counters(state, picture, read_ppm(dir + "/out.ppm", width, height));
  std::filesystem::remove_all(dir);
}

void BM_ExcludePhotoImageMagick(benchmark::State& state) { magick(state, photo(), kSide, kSide); }

void BM_ExcludeCameraPhotoImageMagick(benchmark::State& state) {
  const Scene& sc = kScenes[state.range(0)];
  magick(state, scene_picture(int(state.range(0))), sc.width, sc.height);
}

// Each picture's rows back to back: ours warm, ours in a new process, then ImageMagick.
BENCHMARK(BM_ExcludePhotoTo256)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExcludePhotoFirstRun)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ExcludePhotoImageMagick)->Unit(benchmark::kMillisecond)->UseManualTime();
void camera_pairs() {
  for (int k = 0; k < int(std::size(kScenes)); ++k) {
    const Scene& sc = kScenes[k];
    const std::string name = std::to_string(sc.width) + "x" + std::to_string(sc.height) + "/seed" + std::to_string(sc.seed);
    benchmark::RegisterBenchmark(("BM_ExcludeCameraPhotoTo256/" + name).c_str(), BM_ExcludeCameraPhotoTo256)
        ->Arg(k)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("BM_ExcludeCameraPhotoFirstRun/" + name).c_str(), BM_ExcludeCameraPhotoFirstRun)
        ->Arg(k)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::RegisterBenchmark(("BM_ExcludeCameraPhotoImageMagick/" + name).c_str(), BM_ExcludeCameraPhotoImageMagick)
        ->Arg(k)->Unit(benchmark::kMillisecond)->UseManualTime();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kFirstRunFlag) return first_run_process(argv[2]);
  camera_pairs();
  bench::start_as_program();
  bench::run_benchmarks(argc, argv);
  return 0;
}
