// The note input window's picture, redrawn at every cursor step while an arrow key is held
// (every 100 ms): the piano, the guitar and a 256-cell drum grid on a maximised window.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app_bench.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "soundsrc/form39.h"

namespace {

TForm39* window() {
  static TForm39* f = [] {
    auto* made = new TForm39(nullptr);
    Unit39::Form39 = made;
    made->Image2->SetBounds(4, 4, 1500, 700);
    return made;
  }();
  return f;
}

void BM_RepaintKeyboard(benchmark::State& state) {
  TForm39* f = window();
  Unit39::inst = noteinput::Instrument{};
  Unit39::instype = int(state.range(0));
  Unit39::curpos = 0;
  Unit39::maxnote = Unit39::instype == noteinput::kPiano ? 119 : Unit39::instype == noteinput::kGuitar ? 20 : 255;
  for (int r = 0; r < noteinput::kDrumRows; ++r)
    for (int k = r; k < 256; k += 3) Unit39::drumpushed[std::size_t(r)] = noteinput::SetBit(Unit39::drumpushed[std::size_t(r)], k, 1);
  for (int n = 40; n < 100; n += 5) Unit39::pushed.pressed[std::size_t(n)] = true;
  for (auto _ : state) {
    f->RepaintKeyboard();
    Unit39::curpos = (Unit39::curpos + 1) % (Unit39::maxnote + 1);
  }
}
BENCHMARK(BM_RepaintKeyboard)->Arg(noteinput::kPiano)->Arg(noteinput::kGuitar)->Arg(noteinput::kDrums)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
