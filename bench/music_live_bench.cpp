// The generator playing a 16-bar song live from its window, its steps driven by the window's step
// timer as a listener hears them: each step's time against its due time (the press of Play plus
// whole step intervals). The median and the worst lateness are the bench's counters and are
// printed. The MIDI device takes every message and plays nothing, so the figures are the
// program's own (the window's work per step and the timer), not a synthesizer's.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "app_bench.h"
#include "music/form23.h"
#include "platform/devices/midi_out.h"
#include "platform/edits.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/timer.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBars = 16, kStepMs = 60;

class SilentMidiOut : public platform::MidiOut {
public:
  std::vector<std::string> devices() const override { return {"0 bench"}; }
  bool open(int) override { return true; }
  void send(std::uint32_t) override {}
  void close() override {}
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_GeneratorLive16BarsStepJitter(benchmark::State& state) {
  app::create_forms();
  platform::set_midi_out_for_test(std::make_unique<SilentMidiOut>());
  TForm23* f = Form23;
  f->ReconnectMIDI();
  f->CheckBox11->Checked = false;   // no new random theme
  f->CheckBox1->Checked = false;    // no repeat
  std::string source = "M:SFC100\r\nP11111111";
  for (int bar = 0; bar < kBars; ++bar) source += bar % 2 ? "\r\nF" : "\r\nC";
  f->RichEdit3->Text = AnsiString(source);
  f->SpinEdit1->Value = kStepMs;
  std::vector<double> late, gaps;   // against the due times; between steps, against one interval
  for (auto _ : state) {
    std::vector<Clock::time_point> steps;
    QEventLoop loop;
    const TNotifyEvent step = f->Timer1->OnTimer;
    f->Timer1->OnTimer = [&](TObject* sender) {
      steps.push_back(Clock::now());
      step(sender);
      if (!f->Timer1->Enabled) loop.quit();
    };
    QTimer::singleShot(kBars * 16 * kStepMs * 4, &loop, &QEventLoop::quit);   // a bound, never reached when it plays
    const Clock::time_point start = Clock::now();
    f->Button2Click(f->Button2);
    loop.exec();
    f->Timer1->OnTimer = step;
    if (f->Timer1->Enabled) {
      f->Button3Click(f->Button3);
      state.SkipWithError("the song did not end in its time");
      return;
    }
    const int interval = f->Timer1->Interval;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      late.push_back(ms(steps[k] - start) - double(interval) * double(k + 1));
      if (k > 0) gaps.push_back(ms(steps[k] - steps[k - 1]) - double(interval));
    }
  }
  platform::set_midi_out_for_test(nullptr);
  if (late.empty()) return;
  const auto median_and_worst = [](std::vector<double> v) {
    std::sort(v.begin(), v.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    return std::pair{v.empty() ? 0.0 : std::abs(v[v.size() / 2]), v.empty() ? 0.0 : std::abs(v.back())};
  };
  const auto [median, worst] = median_and_worst(late);
  const auto [gap_median, gap_worst] = median_and_worst(gaps);
  state.counters["steps"] = double(late.size());
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["gap_median_ms"] = gap_median;
  state.counters["gap_worst_ms"] = gap_worst;
  std::printf("live steps: %zu at %d ms; lateness against the due times: first %.2f ms, median %.2f ms, worst %.2f ms; "
              "gap between steps off one interval: median %.2f ms, worst %.2f ms\n",
              late.size(), kStepMs, late.front(), median, worst, gap_median, gap_worst);
}
BENCHMARK(BM_GeneratorLive16BarsStepJitter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}  // namespace

int main(int argc, char** argv) { bench::run_with_application(argc, argv); }
