// The frame batch: Brightness +50 over 100 JPEG frames of 640 x 480 through the main window's
// command (open, replay, save at quality 100 per frame), beside ImageMagick's mogrify doing the
// same brightening and saving of the same files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_bench.h"
#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "canvas/unit1_globals.h"
#include "core/image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "imaging/form3.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFrames = 100;

// mkdtemp fills in the X characters inside the buffer it is given, so tmpl has to be a writable
// string. The trailing slash lets callers append a file name directly.
std::string fresh_folder(const char* name) {
  std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "XXXXXX")).string();
  return std::string(mkdtemp(tmpl.data())) + "/";
}

std::string made_master;   // removed when the benches end

// The 100 frames once, kept in a master folder; each run works on a fresh copy.
const std::string& master() {
  static const std::string folder = [] {
    const std::string f = fresh_folder("framesmaster");
    core::Image32 img;
    img.width = 640;
    img.height = 480;
    img.pixels.resize(640u * 480u);
    for (int k = 1; k <= kFrames; ++k) {
      // k shifts red and green, so neighbouring frames differ: pixel (0, 0) is 3, 1, 0 in frame 1
      // and 44, 100, 0 in frame 100, where 300 wraps to 44.
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) img.at(x, y) = core::rgb((x + k * 3) & 255, (y * 2 + k) & 255, (x ^ y) & 255);
      const auto jpg = formats::write_jpeg(img, 90);
      formats::write_file(f + std::to_string(k) + ".jpg", jpg.bytes);
    }
    made_master = f;
    return f;
  }();
  return folder;
}

// Overwriting matters from the second iteration on: the folder then still holds the last run's
// files, and without the option copy_file would throw instead of putting the originals back.
void copy_frames(const std::string& to) {
  for (int k = 1; k <= kFrames; ++k) {
    const std::string name = std::to_string(k) + ".jpg";
    fs::copy_file(master() + name, to + name, fs::copy_options::overwrite_existing);
  }
}

TForm1* main_window() {
  static TForm1* f = [] {
    Application->CreateForm(Unit1::Form1);
    Application->CreateForm(Unit3::Form3);
    Application->CreateForm(Unit2::Form2);
    Application->CreateForm(Unit12::Form12);
    Application->CreateForm(Unit5::Form5);
    Application->CreateForm(Unit6::Form6);
    Application->CreateForm(Unit7::Form7);
    Application->CreateForm(Unit9::Form9);
    Application->CreateForm(Unit13::Form13);
    return Unit1::Form1;
  }();
  return f;
}

void BM_BatchBrightness(benchmark::State& state) {
  TForm1* f = main_window();
  const std::string folder = fresh_folder("framesbatch");
  for (auto _ : state) {
    // Copying is untimed, and so is making the master frames, which happens inside the first
    // copy_frames call.
    state.PauseTiming();
    copy_frames(folder);
    // All three answers go into the queue before N33Click runs: first the file, frame 1 of the
    // fresh copy, then two mrOk answers whose functions set Unit7::cur to 50 and Unit6::sela to 0.
    platform::ModalAnswer file;
    file.result = 1;
    file.file_name = folder + "1.jpg";
    platform::queue_modal_answer(file);
    platform::queue_modal_answer({mrOk, [] { Unit7::cur = 50; }, "", 0});
    platform::queue_modal_answer({mrOk, [] { Unit6::sela = 0; }, "", 0});
    state.ResumeTiming();
    f->N33Click(f->N33);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_BatchBrightness)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MogrifyBrightness(benchmark::State& state) {
  const std::string folder = fresh_folder("framesmogrify");
  // 19.6078% of the full range is 50 / 255, the same step as +50 on 8-bit values. The asterisk
  // stands outside the quotes so that the shell expands it; mogrify writes its results over the
  // input files.
  const std::string cmd = "mogrify -quality 100 -evaluate Add 19.6078% '" + folder + "'*.jpg > /dev/null 2>&1";
  for (auto _ : state) {
    state.PauseTiming();
    copy_frames(folder);
    state.ResumeTiming();
    benchmark::DoNotOptimize(std::system(cmd.c_str()));
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_MogrifyBrightness)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  // The name stays empty when a filter left out both benches, and then there is no folder to
  // remove.
  if (!made_master.empty()) fs::remove_all(made_master);
  return 0;
}
