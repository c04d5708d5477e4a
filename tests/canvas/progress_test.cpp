// The main window's progress strip: clamping, when it pumps messages, when it redraws.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include "canvas/controls/long_job.h"
#include "canvas/controls/progress_strip_kernel.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/test_clock.h"
#include "ui/lg_helpers.h"

namespace {

// True once a message posted now has been handled, i.e. the queue was pumped.
struct PumpProbe {
  bool pumped = false;
  PumpProbe() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { pumped = true; }, Qt::QueuedConnection);
  }
};

std::vector<std::uint32_t> strip_pixels(TForm1* f) {
  TBitmap* b = f->Image10->Picture->Bitmap;
  std::vector<std::uint32_t> px;
  for (int y = 0; y < b->Height; ++y) px.insert(px.end(), b->row32(y), b->row32(y) + b->Width);
  return px;
}

}  // namespace

class ProgressBar : public support::MainWindowFixture {};

TEST_F(ProgressBar, PrepareClampsAndCaptions) {
  TForm1* f = Unit1::Form1;
  Unit1::addst = " (2/5)";
  f->PrepareProgressBar("Work", 0, 100, 250);
  EXPECT_EQ(f->pb->Position, 100);
  EXPECT_EQ(AnsiString(f->Label23->Caption), "Work (2/5)");
  Unit1::addst = "";
  f->PrepareProgressBar("Work", 10, 5, 0);
  EXPECT_EQ(f->pb->Min, 10);
  EXPECT_EQ(f->pb->Max, 10);
  EXPECT_EQ(f->pb->Position, 10);
  EXPECT_TRUE(Unit1::pbperc);
}

TEST_F(ProgressBar, SamePositionPumpsOnlyRightAfterPrepare) {
  TForm1* f = Unit1::Form1;
  support::TestClock clock(1000);   // each move below comes when one may show
  f->PrepareProgressBar("Work", 0, 50, 7);
  {
    clock.now += canvas::kStripIntervalMs;
    PumpProbe probe;
    f->SetProgressBar(7);
    EXPECT_TRUE(probe.pumped);
  }
  clock.now += canvas::kStripIntervalMs;
  PumpProbe probe;
  f->SetProgressBar(7);
  EXPECT_FALSE(probe.pumped);
  f->SetProgressBar(60);   // above the range: the maximum, and a pump
  EXPECT_EQ(f->pb->Position, 50);
  EXPECT_TRUE(probe.pumped);
}

// A job's moves show on screen (drawn, repainted, a pump) at its start, then by time: none sooner
// than kStripIntervalMs after the last shown, however many bands or rows move the strip between.
TEST_F(ProgressBar, MovesShowAtAJobsStartThenByTime) {
  TForm1* f = Unit1::Form1;
  support::TestClock clock(1000);
  constexpr std::uint32_t gap = canvas::kStripIntervalMs;
  const auto prepare_shows = [f] {
    PumpProbe probe;
    f->PrepareProgressBar("Work", 0, 100, 0);
    return probe.pumped;
  };
  for (int job = 0; job < 2; ++job) {   // the second starts at the time the first ended
    SCOPED_TRACE(job);
    int pos = 0, drawn = 0;
    {
      const canvas::LongJob long_job("Work");
      EXPECT_TRUE(prepare_shows()) << "the job's start";
      const struct {
        std::uint32_t wait;
        bool shows;
      } moves[] = {{0, false}, {gap - 1, false}, {1, true}, {0, false}, {gap / 2, false}, {gap, true}, {0, false}};
      for (const auto& m : moves) {
        clock.now += m.wait;
        PumpProbe probe;
        f->SetProgressBar(++pos);
        if (m.shows) drawn = pos;
        EXPECT_EQ(probe.pumped, m.shows) << "move " << pos;
        EXPECT_EQ(Unit1::oldpbpos, drawn) << "move " << pos;
        EXPECT_EQ(f->pb->Position, pos);
      }
      EXPECT_FALSE(prepare_shows()) << "a band's new range in the job";
      f->SetProgressBar(pos);   // back where the moves left it, not shown either
    }
    // The last move, not shown, is drawn once the job gives the loop back.
    EXPECT_TRUE(support::pump_until([pos] { return Unit1::oldpbpos == pos; }));
  }
  EXPECT_TRUE(prepare_shows()) << "a loop's own range outside a job";
}

// The 8-bit picture drawn again from its index plane, row by row, moves the strip by time too.
TEST_F(ProgressBar, EightBitRedrawShowsByTime) {
  TForm1* f = Unit1::Form1;
  support::TestClock clock(1000);
  Unit1::OldMode = true;
  Lg::fo(Unit1::bm256);
  Unit1::bm256 = Lg::TBC();
  Unit1::bm256->SetSize(4, 50);
  const canvas::LongJob job("Work");
  f->PrepareProgressBar("Work", 0, 1, 0);   // the job's start, shown
  PumpProbe probe;
  f->RecreateandPaintBM();
  EXPECT_FALSE(probe.pumped);
  EXPECT_EQ(f->pb->Position, 49);
  Unit1::OldMode = false;
}

TEST_F(ProgressBar, StripRedrawsOnlyWhenTheWholePercentChanges) {
  TForm1* f = Unit1::Form1;
  support::TestClock clock(1000);
  const auto move = [&](int position) {   // each one shown
    clock.now += canvas::kStripIntervalMs;
    f->SetProgressBar(position);
  };
  f->PrepareProgressBar("Work", 0, 1000, 0);
  move(500);
  move(0);
  const std::vector<std::uint32_t> at_zero = strip_pixels(f);
  move(1);
  EXPECT_EQ(strip_pixels(f), at_zero);
  move(10);
  EXPECT_NE(strip_pixels(f), at_zero);
  EXPECT_EQ(Unit1::oldpbpos, 10);
  // A move that does not show yet leaves the strip as it was.
  const std::vector<std::uint32_t> at_one_percent = strip_pixels(f);
  f->SetProgressBar(500);
  EXPECT_EQ(strip_pixels(f), at_one_percent);
  // A zero maximum leaves the strip as it was and raises nothing.
  const std::vector<std::uint32_t> before = strip_pixels(f);
  f->PrepareProgressBar("Empty", 0, 0, 0);
  move(0);
  EXPECT_EQ(strip_pixels(f), before);
}

TEST_F(ProgressBar, LongLoopKeepsTimersTicking) {
  TForm1* f = Unit1::Form1;
  TTimer timer(nullptr);
  int ticks = 0;
  timer.Interval = 1;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.Enabled = true;
  f->PrepareProgressBar("Loop", 0, 999, 0);
  long long steps = 0;
  for (; steps < 50'000'000 && ticks < 3; ++steps) f->SetProgressBar(int(steps % 1000));
  timer.Enabled = false;
  EXPECT_GE(ticks, 3) << "after " << steps << " steps";
}

// The window repaints while a job moves the strip, but keys and clicks wait for the job to give
// the event loop back; the next job holds them again.
TEST_F(ProgressBar, InputWaitsUntilTheJobReturnsToTheLoop) {
  TForm1* f = Unit1::Form1;
  ASSERT_TRUE(support::pump_until([] { return !Application->input_held(); }));
  for (int job = 0; job < 2; ++job) {
    f->PrepareProgressBar("Work", 0, 10, 0);
    EXPECT_TRUE(Application->input_held());
    for (int i = 1; i <= 10; ++i) f->SetProgressBar(i);
    EXPECT_TRUE(Application->input_held());
    EXPECT_TRUE(support::pump_until([] { return !Application->input_held(); }));
  }
}
