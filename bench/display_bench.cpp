// The main window repainting its view of a large picture, and a freehand pen stroke through the mouse handlers.
#include <benchmark/benchmark.h>

#include <QBackingStore>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// Page faults of this process so far (first touches of fresh memory among them).
long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// The main window's own repaint of its 1920 by 1080 view, for a 12 MP (4000 x 3000) and a 48 MP
// (8000 x 6000) picture at zooms 1 to 50 (goal: under 8 ms, half a 60 Hz frame):
// - ZoomStep: as after a zoom step, the display composed where in view (RepaintImg), then the
//   canvas widget's paint of the whole view;
// - PageScroll: as after a scroll by up to a whole view, the view alternately moved sideways and
//   back, the paint asking the display for the part in view (composed as it comes).
// The paint is the widget's own (its paint event, in bands), into one backing image kept across
// repaints of the window's backing store format, as the window system's backing store is kept;
// nothing is drawn behind it (the canvas paints every pixel it exposes). minflt: page faults
// per repaint (getrusage), so memory allocated and first touched in a repaint shows.
void window_repaint(benchmark::State& state, bool scroll) {
  TForm1* f = main_window();
  const int scale = int(state.range(0)), z = int(state.range(1));
  if (!Unit1::bm || Unit1::bm->Width != 4000 * scale) make_picture(4000 * scale, 3000 * scale);
  f->Label19->Caption = IntToStr(z);
  f->RepaintImgZoom();
  QWidget* canvas = f->Image1->widget();
  QImage::Format format = QImage::Format_RGB32;
  if (QBackingStore* store = canvas->backingStore(); store && store->paintDevice()->devType() == QInternal::Image)
    if (const QImage* kept = static_cast<QImage*>(store->paintDevice()); !kept->isNull()) format = kept->format();
  QImage backing(1920, 1080, format);
  backing.fill(0);
  const int x0 = f->ScrollBox1->HorzScrollBar->Position, y0 = f->ScrollBox1->VertScrollBar->Position;
  const QRect view(x0, y0, 1920, 1080);
  // The place scrolled to: a view to the left, else as far right as a view goes.
  const QRect other = view.translated((x0 >= 1920 ? x0 - 1920 : std::min(x0 + 1920, int(f->Image1->Width) - 1920)) - x0, 0);
  const auto paint = [&](const QRect& r) { canvas->render(&backing, QPoint(), QRegion(r), QWidget::RenderFlags()); };
  paint(view);
  long faults = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    const long before = minor_faults();
    if (scroll) {
      const QRect& r = (n & 1) ? view : other;
      f->ScrollBox1->HorzScrollBar->Position = r.left();
      paint(r);
    } else {
      f->RepaintImg();
      paint(view);
    }
    faults += minor_faults() - before;
    ++n;
    benchmark::DoNotOptimize(backing.constBits());
  }
  f->ScrollBox1->HorzScrollBar->Position = x0;
  state.counters["minflt"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

void BM_ZoomStep(benchmark::State& state) { window_repaint(state, false); }
void BM_PageScroll(benchmark::State& state) { window_repaint(state, true); }
BENCHMARK(BM_ZoomStep)
    ->ArgsProduct({{1, 2}, {1, 2, 4, 8, 16, 50}})
    ->ArgNames({"x12MP", "zoom"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageScroll)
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
