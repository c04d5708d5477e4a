// The frame sequence window's strip with Shift held: thumbnails of ten 4000 x 3000 JPEG frames
// (nine cells drawn per repaint), beside the same strip decoding each frame whole, and beside
// vipsthumbnail making thumbnails of the same ten files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_bench.h"
#include "core/image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/form22.h"
#include "platform/forms.h"
#include "platform/keyboard.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 10;

std::string made_folder;   // removed when the benches end

const std::string& frames() {
  static const std::string folder = [] {
    std::string tmpl = (fs::temp_directory_path() / "stripXXXXXX").string();
    const std::string f = std::string(mkdtemp(tmpl.data())) + "/";
    core::Image32 img;
    img.width = 4000;
    img.height = 3000;
    img.pixels.resize(std::size_t(img.width) * img.height);
    for (int k = 1; k <= kFrames; ++k) {
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
          img.at(x, y) = core::rgb((x / 16 + k * 9) & 255, (y / 12 + k) & 255, ((x ^ y) >> 4) & 255);
      formats::write_file(f + std::to_string(k) + ".jpg", formats::write_jpeg(img, 90).bytes);
    }
    made_folder = f;
    return f;
  }();
  return folder;
}

TForm22* strip_window() {
  static TForm22* w = [] {
    Application->CreateForm(Unit22::Form22);
    return Unit22::Form22.get();
  }();
  Unit22::curpath = AnsiString(frames());
  Unit22::curext = ".jpg";
  Unit22::curfram = 5;   // cells of frames 1..9
  return w;
}

void BM_StripThumbnails(benchmark::State& state) {
  TForm22* w = strip_window();
  platform::set_key_held_for_test(VK_SHIFT, true);
  for (auto _ : state) w->RepaintSequence();
  platform::set_key_held_for_test(VK_SHIFT, false);
  state.SetItemsProcessed(state.iterations() * 9);
}
BENCHMARK(BM_StripThumbnails)->Unit(benchmark::kMillisecond);

// What the strip would cost decoding every frame at full size.
void BM_StripFullDecode(benchmark::State& state) {
  strip_window();
  for (auto _ : state) {
    for (int k = 1; k <= 9; ++k) {
      std::vector<std::uint8_t> bytes;
      formats::read_file(frames() + std::to_string(k) + ".jpg", bytes);
      benchmark::DoNotOptimize(formats::read_jpeg(bytes).image.pixels.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 9);
}
BENCHMARK(BM_StripFullDecode)->Unit(benchmark::kMillisecond);

void BM_Vipsthumbnail(benchmark::State& state) {
  const std::string out = frames() + "thumbs/";
  fs::create_directories(out);
  const std::string cmd = "vipsthumbnail '" + frames() + "'[1-9].jpg -s 100x57 -o '" + out + "%s.jpg' > /dev/null 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
  state.SetItemsProcessed(state.iterations() * 9);
}
BENCHMARK(BM_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  if (!made_folder.empty()) fs::remove_all(made_folder);
  return 0;
}
