// The sound-source path as plain data: positions against a scan from the first point, the point
// and timing commands, and ".spa" files written, read back and refused when damaged.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "soundsrc/sound_path_kernel.h"

using namespace soundpath;

namespace {
// The lookup as first described: scan the starts from the first point upwards.
Position scanned(const std::vector<rebro>& path, std::int64_t s) {
  // t[i] is the sample at which the source reaches point i. If no start lies past s, i stays at
  // the last point.
  const std::vector<std::int64_t> t = start_samples(path);
  std::size_t i = path.size() - 1;
  for (std::size_t j = 0; j < t.size(); ++j)
    if (t[j] > s) {
      // The first start past s ends the segment, which therefore began one point earlier. This
      // needs t[0] to be no greater than s, since j - 1 would wrap round at j = 0.
      i = j - 1;
      break;
    }
  if (i == path.size() - 1) return {double(path[i].x), double(path[i].y)};
  const rebro &p = path[i], &q = path[i + 1];
  // The step per sample times the samples since the segment's start. p.time can't be 0 here, as s
  // lies at or after this start and before the next. Keep the order of the operations: the random
  // test compares the doubles for exact equality, and another order may round differently.
  return {(double(q.x) - p.x) / p.time * double(s - t[i]) + p.x, (double(q.y) - p.y) / p.time * double(s - t[i]) + p.y};
}
}  // namespace

// Halfway through the first segment, at 11025 of 22050 samples, x is 500. Sample 44099 is one step
// short of the end, and anything past 44100 stays at the last point.
TEST(SoundPath, PositionsAlongAThreePointPath) {
  const std::vector<rebro> path = {{0, 0, 22050}, {1000, 0, 22050}, {1000, 1000, 0}};
  const Timing t = make_timing(path);
  EXPECT_EQ(t.times, (std::vector<std::int64_t>{0, 22050, 44100}));
  struct Row { std::int64_t s; double x, y; };
  const Row rows[] = {{0, 0, 0},       {11025, 500, 0},     {22050, 1000, 0},    {33075, 1000, 500},
                      {44099, 1000, 1000 - 1000.0 / 22050}, {44100, 1000, 1000}, {9000000, 1000, 1000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.s);
    const Position p = position_at(path, t, r.s);
    EXPECT_DOUBLE_EQ(p.x, r.x);
    EXPECT_DOUBLE_EQ(p.y, r.y);
  }
}

TEST(SoundPath, OnePointAndUntimedPathsRestAtTheLastPoint) {
  // The time of 5 has no effect, because a single point has no segment to spend it on.
  const std::vector<rebro> one = {{-300, 70, 5}};
  for (std::int64_t s : {0, 1, 100000}) {
    const Position p = position_at(one, make_timing(one), s);
    EXPECT_EQ(p.x, -300);
    EXPECT_EQ(p.y, 70);
  }
  // Points added with Space carry time 0: the source never leaves the last one.
  PathState st;
  for (int x : {10, 20, 30}) {
    st.cx = x;
    st.cy = -x;
    // The new point is taken from the cursor and becomes the selected one.
    add_point(st);
  }
  EXPECT_EQ(st.selected, 2);
  const Timing t = make_timing(st.path);
  for (std::int64_t s : {0, 7, 44100}) {
    const Position p = position_at(st.path, t, s);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, -30);
  }
}

// Negative times make the starts run backwards, so they are not sorted and a plain binary search
// over them could land in another segment than the scan. The fixed seed repeats the same paths on
// every run.
TEST(SoundPath, BinarySearchFindsTheScannedSegmentWithZeroAndNegativeTimes) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<rebro> path(1 + rng() % 7);
    // About one time in five is 0 and the others run from -60 to 239. Six segments last at most
    // 1434 samples, so the loop up to 1500 also looks past the end of the path.
    for (rebro& p : path) p = {int(rng() % 2001) - 1000, int(rng() % 2001) - 1000, int(rng() % 5) == 0 ? 0 : int(rng() % 300) - 60};
    const Timing t = make_timing(path);
    for (std::int64_t s = 0; s < 1500; s += 7) {
      const Position a = position_at(path, t, s), b = scanned(path, s);
      // ASSERT stops at the first difference, which keeps one wrong segment from printing
      // thousands of failures.
      ASSERT_EQ(a.x, b.x) << "round " << round << " s " << s;
      ASSERT_EQ(a.y, b.y) << "round " << round << " s " << s;
    }
  }
}

TEST(SoundPath, SelectionWrapsAndTheCursorFollows) {
  PathState st;
  previous_point(st);   // empty: nothing happens
  EXPECT_EQ(st.selected, 0);
  st.path = {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}};
  st.selected = 0;
  previous_point(st);
  EXPECT_EQ(st.selected, 2);
  EXPECT_EQ(st.cx, 5);
  EXPECT_EQ(st.cy, 6);
  next_point(st);
  EXPECT_EQ(st.selected, 0);
  EXPECT_EQ(st.cx, 1);
  next_point(st);
  EXPECT_EQ(st.selected, 1);
  // Deleting the last of several selects the new last point; the only one leaves selected 0.
  st.selected = 2;
  delete_point(st);
  EXPECT_EQ(st.path, (std::vector<rebro>{{1, 2, 0}, {3, 4, 0}}));
  EXPECT_EQ(st.selected, 1);
  EXPECT_EQ(st.cx, 3);
  st.selected = 0;
  delete_point(st);
  EXPECT_EQ(st.path, (std::vector<rebro>{{3, 4, 0}}));
  EXPECT_EQ(st.selected, 0);
  delete_point(st);
  EXPECT_TRUE(st.path.empty());
  EXPECT_EQ(st.selected, 0);
  st.path = {{1, 1, 9}};
  st.cx = 77;
  // Clears the points but leaves the cursor where it was.
  new_path(st);
  EXPECT_TRUE(st.path.empty());
  EXPECT_EQ(st.cx, 77);
}

TEST(SoundPath, AutoTimingCarriesFractionsAndAddsUpToTheSelection) {
  std::vector<rebro> path = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 99}};
  // Each segment is due 10 / 3 samples, and the fraction left over passes to the next: 3.33 gives
  // 3, 3.67 gives 3, and 4 gives 4. Rounding each alone would lose a sample.
  time_by_count(path, 10);
  EXPECT_EQ(path[0].time, 3);
  EXPECT_EQ(path[1].time, 3);
  EXPECT_EQ(path[2].time, 4);
  EXPECT_EQ(path[3].time, 99);   // the last point's field is left alone

  // want has one entry fewer than path, because the last point has no segment.
  struct Row { std::vector<rebro> path; std::int32_t sellen; std::vector<std::int32_t> want; };
  // Lengths of 1000 and 3000 share 44100 samples as 1 to 3. Coincident points have a total length
  // of 0 to divide by, so they are timed by count. In the last row the length of 4000000 has a
  // square far past 32 bits, and the short segment still gets the carried sample.
  const Row rows[] = {
      {{{0, 0, 0}, {1000, 0, 0}, {1000, 3000, 0}}, 44100, {11025, 33075}},
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 10, {3, 3, 4}},
      {{{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, 10, {3, 3, 4}},   // coincident: by count
      {{{-2000000, 0, 0}, {2000000, 0, 0}, {2000000, 1, 0}}, 1000, {999, 1}},
  };
  for (const Row& r : rows) {
    std::vector<rebro> p = r.path;
    time_by_length(p, r.sellen);
    std::int64_t sum = 0;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
      EXPECT_EQ(p[k].time, r.want[k]) << "segment " << k;
      sum += p[k].time;
    }
    EXPECT_EQ(sum, r.sellen);
  }
}

TEST(SoundPath, UnusedTimeMayBeNegativeAndMillisecondsConvert) {
  std::vector<rebro> path = {{0, 0, 100}, {1, 0, 700}, {2, 0, 50}, {3, 0, 5}};
  // The other segments hold 700 + 50, which leaves 250 of 1000. The last point's 5 is not counted,
  // or the result would be 245.
  give_unused_time(path, 0, 1000);
  EXPECT_EQ(path[0].time, 250);
  give_unused_time(path, 2, 500);
  EXPECT_EQ(path[2].time, -450);   // stored as it is, as shown
  give_unused_time(path, 3, 500);  // the last point has no segment
  EXPECT_EQ(path[3].time, 5);
  EXPECT_EQ(ms_to_samples(500, 44100), 22050);
  EXPECT_EQ(ms_to_samples(1, 44100), 44);
  // Conversion rounds down and not towards zero, so -44.1 becomes -45. Results past 32 bits are
  // held at the largest value, as the next line shows.
  EXPECT_EQ(ms_to_samples(-1, 44100), -45);
  EXPECT_EQ(ms_to_samples(2000000000, 44100), 2147483647);
  EXPECT_EQ(samples_to_ms(22050, 44100), 500);
  EXPECT_EQ(samples_to_ms(-1, 44100), -1);
}

TEST(SoundPath, SpaFilesReadBackExactly) {
  PathState st;
  st.zm1 = 4;
  st.zm2 = 1;
  st.selected = 1;
  st.cx = -2000000;
  st.cy = 123;
  // The extreme 32-bit coordinates must survive the text form. The smallest is written as a
  // subtraction because 2147483648 does not fit an int literal.
  st.path = {{-5, 7, 22050}, {2147483647, -2147483647 - 1, -3}, {0, 0, 0}};
  const std::string text = write_spa(st);
  // The file starts with both zooms, the selected index and the cursor; the point count follows,
  // then x, y and time for each point.
  EXPECT_EQ(text.substr(0, 19), "4\r\n1\r\n1\r\n-2000000\r\n");
  const SpaRead r = read_spa(text);
  EXPECT_EQ(r.error, SpaError::None);
  EXPECT_EQ(r.state, st);
  // LF-only lines and blanks around the numbers read the same.
  const SpaRead lf = read_spa("4\n1\n 1 \n-2000000\n123\n3\n-5\n7\n22050\n2147483647\n-2147483648\n-3\n0\n0\n0");
  EXPECT_EQ(lf.error, SpaError::None);
  EXPECT_EQ(lf.state, st);
  PathState empty;
  EXPECT_EQ(read_spa(write_spa(empty)).state, empty);
}

TEST(SoundPath, DamagedSpaFilesAreRefusedWithTheirLine) {
  struct Row { const char* text; SpaError error; int line; };
  const Row rows[] = {
      {"0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n", SpaError::BadZoom, 1},
      {"1\r\n-4\r\n0\r\n0\r\n0\r\n0\r\n", SpaError::BadZoom, 2},
      {"1\r\n1\r\n0\r\n0\r\n0\r\n-1\r\n", SpaError::BadCount, 6},
      {"1\r\n1\r\n0\r\n0\r\n0\r\n2000000000\r\n1\r\n2\r\n3\r\n", SpaError::BadCount, 6},
      {"1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n5\r\n5\r\n0\r\n", SpaError::BadSelected, 3},
      {"1\r\n1\r\n-1\r\n0\r\n0\r\n1\r\n5\r\n5\r\n0\r\n", SpaError::BadSelected, 3},
      {"1\r\n1\r\n2\r\n0\r\n0\r\n0\r\n", SpaError::BadSelected, 3},
      {"1\r\n1\r\n0\r\nten\r\n0\r\n0\r\n", SpaError::NotNumber, 4},
      {"1\r\n1\r\n0\r\n0\r\n0\r\n1\r\n5\r\n5x\r\n0\r\n", SpaError::NotNumber, 8},
      {"1\r\n1\r\n0\r\n0\r\n0\r\n1\r\n5\r\n\r\n0\r\n", SpaError::NotNumber, 8},
      {"1\r\n1\r\n0\r\n99999999999\r\n0\r\n0\r\n", SpaError::NotNumber, 4},
      {"1\r\n1\r\n0\r\n0\r\n0\r\n2\r\n5\r\n5\r\n0\r\n1\r\n1\r\n", SpaError::Truncated, 12},
      {"1\r\n1\r\n0\r\n", SpaError::Truncated, 4},
      {"", SpaError::Truncated, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const SpaRead got = read_spa(r.text);
    EXPECT_EQ(got.error, r.error);
    EXPECT_EQ(got.line, r.line);
    // A refused file hands back no points, not even those read before the fault.
    EXPECT_TRUE(got.state.path.empty());
  }
}
