// The long picture jobs on a 6 MP picture (3000 x 2000, 24-bit mode, and 8-bit for two), each with its progress strip
// and without it, in this one process. With it, the job runs as in the program: the strip follows
// every band and row, and shows (a repaint of the strip, the window let answer) at the job's start
// and then by time. Without it, the very same job runs with the strip switched off
// (canvas::set_strip_off_for_bench: no move, no repaint, no pump). Both sides: the same main window
// (1600 x 900, shown on the offscreen platform or the one QT_QPA_PLATFORM names), the same picture
// made anew before each run outside the timing, the same work on this one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <QCoreApplication>
#include <QEvent>

#include "app_bench.h"
#include "canvas/controls/long_job.h"
#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "canvas/unit1_globals.h"
#include "imaging/form3.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "ui/form12.h"
#include "ui/lg_helpers.h"

namespace {

constexpr int kW = 3000, kH = 2000;

TForm1* main_window() {
  static TForm1* f = [] {
    Unit1::firstrun = false;   // not the start-up sequence
    Application->CreateForm(Unit1::Form1);
    Application->CreateForm(Unit3::Form3);
    Application->CreateForm(Unit2::Form2);
    Application->CreateForm(Unit12::Form12);
    Unit1::Form1->SetBounds(0, 0, 1600, 900);
    Unit1::Form1->Show();
    return Unit1::Form1;
  }();
  return f;
}

// A new kW by kH picture of photo-like values in 24-bit mode, the selection the whole of it.
void picture() {
  TForm1* f = main_window();
  Unit1::OldMode = false;
  Unit1::nfwi = kW, Unit1::nfhi = kH;
  f->N2Click(f->Image9);
  for (int y = 0; y < kH; ++y) {
    std::uint32_t* row = Unit1::bm->row32(y);
    for (int x = 0; x < kW; ++x) row[x] = std::uint32_t((x * 7 + y) & 255) << 16 | std::uint32_t((x ^ y) & 255) << 8 | std::uint32_t((x * y / 97) & 255);
  }
  TForm1::ZeroBMpointers();
  f->ResetSelBorders();
}

void undo_copy(TForm1* f) {
  const canvas::LongJob job("Undo");
  f->WriteUndo();
}

void new_picture(TForm1* f) { f->N2Click(f->Image9); }

void crop(TForm1* f) {   // as the Commands menu's crop, to the selection one pixel in
  Unit1::SelX = Unit1::SelY = 1, Unit1::SelW = kW - 2, Unit1::SelH = kH - 2;
  const canvas::LongJob job("Crop");
  f->WriteUndo();
  f->CreateCrop();
}

void canvas_size(TForm1* f) {   // as a size stepper
  Unit1::nfwi = kW + 8, Unit1::nfhi = kH + 8;
  const canvas::LongJob job("Canvas");
  f->WriteUndo();
  f->CreateResizeCanvasInt();
}

void raster_size(TForm1* f) {   // the simple method, a quarter larger
  Unit1::resmet = 0;
  Unit1::nfwi = kW * 5 / 4, Unit1::nfhi = kH * 5 / 4;
  const canvas::LongJob job("Raster");
  f->WriteUndo();
  f->CreateResizeRasterInt();
}

void to_256(TForm1* f) { f->GetPalPicFrom24(Unit1::bm, Unit1::bm256); }

void empty_index_plane(TForm1*) {   // which the conversion sizes as it writes it
  if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
  Unit1::bm256->SetSize(0, 0);
}

void mode_conversion(TForm1* f) { f->convert_picture_mode(); }

void stereo_pair(TForm1* f) { f->N80Click(nullptr); }

void anaglyph(TForm1* f) { f->N78Click(nullptr); }

void copy(TForm1* f) { f->N44Click(nullptr); }

void second_frame(TForm1* f) { f->N83Click(nullptr); }   // the picture's copy as the other frame

// The picture in 8-bit mode: an index plane of the same size, a palette of its own colour for
// each index, the picture drawn from them; each job then draws it again row by row.
void eight_bit(TForm1* f) {
  Unit1::OldMode = true;
  if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
  Unit1::bm256->SetSize(kW, kH);
  for (int y = 0; y < kH; ++y) {
    std::uint32_t* row = Unit1::bm256->row32(y);
    for (int x = 0; x < kW; ++x) row[x] = std::uint32_t((x * 7 + y) & 255) << 16;
  }
  for (int i = 0; i < 256; ++i) Unit1::Palette[3 * i] = i, Unit1::Palette[3 * i + 1] = 255 - i, Unit1::Palette[3 * i + 2] = (i * 37) & 255;
  TForm1::ZeroBMpointers();
  f->RecreateandPaintBM();
}

// What the picture's change left for the event loop (its repaint, deleted windows' objects) is
// done before the timing, so that neither side's first pump meets it.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Application->ProcessMessages();
  }
}

// Each iteration runs the job twice, with its strip and without, on the same picture made anew
// before each run; the side that goes first alternates, so that a load from outside falls on both.
// The time is the two runs'; strip_ms and no_strip_ms each side's mean, strip_cost their ratio.
void long_job(benchmark::State& state, void (*job)(TForm1*), void (*setup)(TForm1*)) {
  TForm1* f = main_window();
  double seconds[2] = {0, 0};   // with the strip, without
  bool strip_first = true;
  for (auto _ : state) {
    double both = 0;
    for (const bool strip : {strip_first, !strip_first}) {
      canvas::set_strip_off_for_bench(false);
      picture();
      if (setup) setup(f);
      settle();
      canvas::set_strip_off_for_bench(!strip);
      const auto start = std::chrono::steady_clock::now();
      job(f);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      seconds[strip ? 0 : 1] += s;
      both += s;
    }
    canvas::set_strip_off_for_bench(false);
    strip_first = !strip_first;
    state.SetIterationTime(both);
  }
  const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["strip_ms"] = 1000 * seconds[0] / n;
  state.counters["no_strip_ms"] = 1000 * seconds[1] / n;
  state.counters["strip_cost"] = seconds[1] > 0 ? seconds[0] / seconds[1] : 0;
}

#define LONG_JOB(name, job, setup) \
  BENCHMARK_CAPTURE(long_job, name, job, setup)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2)

LONG_JOB(UndoCopy, undo_copy, nullptr);
LONG_JOB(NewPicture, new_picture, nullptr);
LONG_JOB(Crop, crop, nullptr);
LONG_JOB(CanvasSize, canvas_size, nullptr);
LONG_JOB(RasterSize, raster_size, nullptr);
LONG_JOB(Crop8Bit, crop, eight_bit);
LONG_JOB(RasterSize8Bit, raster_size, eight_bit);
LONG_JOB(To256Colours, to_256, empty_index_plane);
LONG_JOB(ModeConversion, mode_conversion, nullptr);
LONG_JOB(StereoPair, stereo_pair, second_frame);
LONG_JOB(Anaglyph, anaglyph, second_frame);
LONG_JOB(CopySelection, copy, nullptr);

}  // namespace

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
