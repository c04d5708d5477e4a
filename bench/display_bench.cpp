// Display composition of a large picture, and a freehand pen stroke through the mouse handlers.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QRect>

#include <cmath>
#include <cstdlib>

#include "app_bench.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/zoom_view.h"
#include "ui/lg_helpers.h"

namespace {

TForm1* main_window() {
  static TForm1* f = [] {
    auto* made = new TForm1(nullptr);
    Unit1::Form1 = made;
    made->SetBounds(0, 0, 1920, 1080);
    made->Show();   // only a view on screen is composed in part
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

// Compose the display and paint the 1920 by 1080 view of it, as a screen update does, for a
// 12 MP (4000 x 3000) and a 48 MP (8000 x 6000) picture at zooms 1 to 50 (goal: under 8 ms,
// half a 60 Hz frame). Only the part in view is composed.
void BM_FullRepaint(benchmark::State& state) {
  TForm1* f = main_window();
  const int scale = int(state.range(0));
  if (!Unit1::bm || Unit1::bm->Width != 4000 * scale) make_picture(4000 * scale, 3000 * scale);
  f->Label19->Caption = IntToStr(int(state.range(1)));
  f->RepaintImgZoom();
  const QRect view(f->ScrollBox1->HorzScrollBar->Position, f->ScrollBox1->VertScrollBar->Position, 1920, 1080);
  for (auto _ : state) {
    f->RepaintImg();
    const QImage shown = static_cast<platform::ZoomView*>(f->Image1)->render(view);
    benchmark::DoNotOptimize(shown.constBits());
  }
}
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{1, 2}, {1, 2, 4, 8, 16, 50}})
    ->ArgNames({"x12MP", "zoom"})
    ->Unit(benchmark::kMillisecond);

// A pen stroke of 1000 pointer moves on a 1920 by 1080 picture, the left button held as during
// a real stroke (the display takes its fast path on every move).
// Composing and showing the whole picture on every move took about 3.9 s per stroke (two copies
// of the picture per move); composing only the rectangle a step changed takes about 27 ms.
void BM_FreehandStroke(benchmark::State& state) {
  TForm1* f = main_window();
  make_picture(1920, 1080);
  f->Label19->Caption = "1";
  f->Label5->Caption = "3";
  f->RepaintImgZoom();
  Unit1::Instr = 0;
  platform::set_key_held_for_test(VK_LBUTTON, true);
  const TShiftState left = TShiftState() << ssLeft;
  for (auto _ : state) {
    Unit1::lmx = Unit1::lmy = -10000;
    f->Image1MouseDown(nullptr, mbLeft, left, 100, 100);
    for (int i = 0; i < 1000; ++i) {
      const double a = i * 0.05, r = 50 + i * 0.4;
      f->Image1MouseMove(nullptr, left, 960 + int(r * std::cos(a)), 540 + int(r * std::sin(a)));
    }
    f->Image1MouseUp(nullptr, mbLeft, TShiftState(), 960, 540);
  }
  platform::set_key_held_for_test(VK_LBUTTON, false);
}
BENCHMARK(BM_FreehandStroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
