// A camera's 640 x 480 YUYV frames turned into 32-bit pictures and written as quality-100 JPEG
// (what the recorder does per frame), beside ffmpeg doing the same from a raw YUYV file of the
// same frames (its time includes starting the process).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_main.h"
#include "bench_photo.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "platform/bitmap.h"
#include "platform/devices/camera_frames.h"

namespace {

// kW must stay even, since YUYV stores pixels in pairs. The ffmpeg command below spells the size
// out as 640x480 and has to change along with these.
constexpr int kW = 640, kH = 480, kFrames = 50;

// kFrames YUYV frames cut from the shared photo, each shifted.
const std::vector<std::vector<std::uint8_t>>& frames() {
  // Built at the first call and kept until exit, so the benchmarks share the same frames.
  static const std::vector<std::vector<std::uint8_t>> all = [] {
    const core::Image32& big = bench::photo();
    std::vector<std::vector<std::uint8_t>> out;
    for (int k = 0; k < kFrames; ++k) {
      std::vector<std::uint8_t> f(std::size_t(kW) * kH * 2);
      // The photo must be wider than kW and taller than kH, or the remainder is taken by zero or a
      // negative number. Frame 3 starts at (15, 9).
      const int ox = (k * 5) % (big.width - kW), oy = (k * 3) % (big.height - kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; x += 2) {
          int u = 0, v = 0;
          // Two bytes a pixel, four a pair: Y0 U Y1 V. A row takes 1280 bytes, so the pair at x =
          // 2, y = 1 starts at byte 1284.
          std::uint8_t* q = f.data() + (std::size_t(y) * kW + std::size_t(x)) * 2;
          for (int i = 0; i < 2; ++i) {
            const std::uint32_t c = big.at(ox + x + i, oy + y);
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            // Integer BT.601 luma in video range, 16 to 235: white gives (220 * 255 + 128) / 256 =
            // 219, plus 16 is 235, and black stays at 16.
            q[i * 2] = std::uint8_t(16 + (66 * r + 129 * g + 25 * b + 128) / 256);
            u += 128 + (-38 * r - 74 * g + 112 * b + 128) / 256;
            v += 128 + (112 * r - 94 * g - 18 * b + 128) / 256;
          }
          // The pair shares one U and one V, each the mean of its two pixels' values; any grey
          // gives 128 for both.
          q[1] = std::uint8_t(u / 2);
          q[3] = std::uint8_t(v / 2);
        }
      out.push_back(std::move(f));
    }
    return out;
  }();
  return all;
}

void BM_YuyvTo32Bit(benchmark::State& state) {
  const platform::FrameLayout l{platform::FramePixels::Yuyv, kW, kH, kW * 2};
  TBitmap b;
  b.SetSize(kW, kH);
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& f = frames()[k++ % kFrames];
    // The callback hands out the bitmap's own row y to be filled, so b needs its full size before
    // the loop starts.
    platform::convert_frame(l, f.data(), f.size(), [&b](int y) { return b.row32(y); });
    benchmark::DoNotOptimize(b.row32(0));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_YuyvTo32Bit)->Unit(benchmark::kMillisecond);

void BM_YuyvToJpeg100(benchmark::State& state) {
  const platform::FrameLayout l{platform::FramePixels::Yuyv, kW, kH, kW * 2};
  TBitmap b;
  b.SetSize(kW, kH);
  for (auto _ : state) {
    // One iteration covers all kFrames frames, as one run of ffmpeg does below, and the items
    // count frames. The JPEG bytes stay in memory.
    for (const auto& f : frames()) {
      platform::convert_frame(l, f.data(), f.size(), [&b](int y) { return b.row32(y); });
      const formats::Encoded e = formats::write_jpeg(formats::image_of(b), 100);
      benchmark::DoNotOptimize(e.bytes.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_YuyvToJpeg100)->Unit(benchmark::kMillisecond);

void BM_FfmpegYuyvToJpeg(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "benchwebcam";
  std::filesystem::create_directories(dir);
  const std::string raw = (dir / "frames.yuyv").string();
  std::vector<std::uint8_t> all;
  // The frames are joined end to end with no header, 614,400 bytes each, so ffmpeg can tell them
  // apart only by the pixel format and size given on its command line.
  for (const auto& f : frames()) all.insert(all.end(), f.begin(), f.end());
  formats::write_file(raw, all);
  // -q:v 1 is ffmpeg's best Motion JPEG quality, its nearest to quality 100.
  const std::string cmd = "ffmpeg -v error -y -f rawvideo -pix_fmt yuyv422 -s 640x480 -i '" + raw +
                          "' -q:v 1 '" + (dir / "%d.jpg").string() + "'";
  // Each iteration writes the same numbered pictures again; -y lets ffmpeg overwrite them without
  // asking.
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("ffmpeg failed");
  state.SetItemsProcessed(state.iterations() * kFrames);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FfmpegYuyvToJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
