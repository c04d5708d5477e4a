// Display composition of a large picture, and a freehand pen stroke through the mouse handlers.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QRect>

#include <cstdlib>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/zoom_view.h"
#include "ui/lg_helpers.h"

namespace {

TForm1* main_window() {
  static TForm1* f = [] {
    auto* made = new TForm1(nullptr);
    Unit1::Form1 = made;
    made->ScrollBox1->SetBounds(0, 0, 1920, 1080);
    return made;
  }();
  return f;
}

void make_picture(int w, int h) {
  Lg::fo(Unit1::bm);
  Unit1::bm = Lg::TBC();
  Unit1::bm->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Unit1::bm->row32(y)[x] = std::uint32_t(x * 7 + y * 13) & 0xFFFFFF;
  Unit1::SelX = Unit1::SelY = 0;
  Unit1::SelW = w;
  Unit1::SelH = h;
  Unit1::cx = w / 2 + 0.5L;
  Unit1::cy = h / 2 + 0.5L;
}

// Compose the display and paint the 1920 by 1080 view of it, as a screen update does.
void BM_FullRepaint(benchmark::State& state) {
  TForm1* f = main_window();
  make_picture(4000, 3000);
  f->Label19->Caption = IntToStr(int(state.range(0)));
  f->RepaintImgZoom();
  const QRect view(f->ScrollBox1->HorzScrollBar->Position, f->ScrollBox1->VertScrollBar->Position, 1920, 1080);
  for (auto _ : state) {
    f->RepaintImg();
    const QImage shown = static_cast<platform::ZoomView*>(f->Image1)->render(view);
    benchmark::DoNotOptimize(shown.constBits());
  }
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::start_application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
