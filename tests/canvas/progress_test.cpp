// The main window's progress strip: clamping, when it pumps messages, when it redraws.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"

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
  f->PrepareProgressBar("Work", 0, 50, 7);
  {
    PumpProbe probe;
    f->SetProgressBar(7);
    EXPECT_TRUE(probe.pumped);
  }
  PumpProbe probe;
  f->SetProgressBar(7);
  EXPECT_FALSE(probe.pumped);
  f->SetProgressBar(60);   // above the range: the maximum, and a pump
  EXPECT_EQ(f->pb->Position, 50);
  EXPECT_TRUE(probe.pumped);
}

TEST_F(ProgressBar, StripRedrawsOnlyWhenTheWholePercentChanges) {
  TForm1* f = Unit1::Form1;
  f->PrepareProgressBar("Work", 0, 1000, 0);
  f->SetProgressBar(500);
  f->SetProgressBar(0);
  const std::vector<std::uint32_t> at_zero = strip_pixels(f);
  f->SetProgressBar(1);
  EXPECT_EQ(strip_pixels(f), at_zero);
  f->SetProgressBar(10);
  EXPECT_NE(strip_pixels(f), at_zero);
  EXPECT_EQ(Unit1::oldpbpos, 10);
  // A zero maximum leaves the strip as it was and raises nothing.
  const std::vector<std::uint32_t> before = strip_pixels(f);
  f->PrepareProgressBar("Empty", 0, 0, 0);
  f->SetProgressBar(0);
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
