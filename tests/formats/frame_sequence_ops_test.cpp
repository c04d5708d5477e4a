// The frame sequence window's operations over a real folder: each frame file holds a marker of
// its original number, so the files' contents afterwards show where every frame went.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "formats/frame_sequence_ops.h"
#include "support/temp_files.h"

namespace fs = std::filesystem;
using formats::DiskFrameFolder;

namespace {

// Each test builds a small folder of numbered files, runs one operation on it and reads the
// markers back in number order.
class FrameOps : public ::testing::Test {
protected:
  std::string folder() const { return dir.path().string() + "/"; }
  void put(const std::string& name, const std::string& body) const { std::ofstream(dir.file(name), std::ios::binary) << body; }
  void frames(std::initializer_list<int> ks, const char* ext = ".bmp") const {
    // The marker is fixed when the file is made, so F5 found in 3.bmp means that frame 5 went to
    // place 3.
    for (int k : ks) put(std::to_string(k) + ext, "F" + std::to_string(k));
  }
  void frames(int from, int to) const {
    for (int k = from; k <= to; ++k) frames({k});
  }
  // Marker of frame k ("" when absent) for k = 1..n, joined by spaces.
  std::string state(int n, const char* ext = ".bmp") const {
    // A missing file shows as a dash, so a folder with only 1 and 3 gives "F1 - F3" for n = 3.
    std::string out;
    for (int k = 1; k <= n; ++k) {
      std::ifstream in(dir.file(std::to_string(k) + ext), std::ios::binary);
      std::string body;
      if (in) std::getline(in, body);
      out += (k > 1 ? " " : "") + (in ? body : std::string("-"));
    }
    return out;
  }
  // No parking name is left behind.
  bool no_parked() const {
    // Operations that reorder frames move them aside under names ending in a tilde, such as
    // 7.bmp~, before they get their final number.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().back() == '~') return false;
    return true;
  }
  void clear() const {
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
  }
  DiskFrameFolder seq(const char* ext = ".bmp") const { return DiskFrameFolder(folder(), ext); }

  support::TempDir dir;
};

// An answer script for the overwrite question: the items in order, recording the names asked.
struct Asker {
  std::vector<int> items;
  std::vector<std::string> asked{};
  // The returned function keeps a pointer to this object, so the Asker must stay alive and in
  // place while the operation runs.
  formats::SeqAsk fn() {
    return [this](const std::string& name) {
      asked.push_back(name);
      const int item = items.empty() ? 4 : items.front();
      if (!items.empty()) items.erase(items.begin());
      return item;
    };
  }
};

}  // namespace

// The tilde has to match the parked argument both ways, letter case counts in the extension, and a
// number too large for a frame is refused even though the result type could hold it.
TEST(FrameOpsNames, ListedNumberTakesTheTextBeforeTheFirstDotAndTheExactExtension) {
  struct Row {
    const char* name;
    const char* ext;
    bool parked;
    bool ok;
    long long n;
  } rows[] = {{"12.bmp", ".bmp", false, true, 12}, {"12.BMP", ".bmp", false, false, 0},
              {"3.x.bmp", ".bmp", false, true, 3},  {"a.bmp", ".bmp", false, false, 0},
              {"7.bmp~", ".bmp", true, true, 7},    {"7.bmp~", ".bmp", false, false, 0},
              {"7.bmp", ".bmp", true, false, 0},    {"bmp", ".bmp", false, false, 0},
              {"99999999999.bmp", ".bmp", false, false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    long long n = 0;
    EXPECT_EQ(formats::listed_frame_number(r.name, r.ext, r.parked, n), r.ok);
    // The number is compared only on success; what a refused name leaves in n is not laid down.
    if (r.ok) { EXPECT_EQ(n, r.n); }
  }
}

// Frames 5 and 6 move down by the two places that were freed. A file that is not a frame must be
// left out of it.
TEST_F(FrameOps, DeleteAndShiftClosesTheGap) {
  frames(1, 6);
  put("notes.txt", "x");
  auto f = seq();
  std::vector<int> captions;
  formats::delete_frames(f, 3, 4, true, [&](int id, int, int) { captions.push_back(id); });
  EXPECT_EQ(state(6), "F1 F2 F5 F6 - -");
  EXPECT_TRUE(fs::exists(dir.file("notes.txt")));
  EXPECT_TRUE(no_parked());
  EXPECT_EQ(captions.front(), 574);
  EXPECT_EQ(captions.back(), 558);
}

TEST_F(FrameOps, DeleteWithoutShiftLeavesTheGapAndAnEmptyRangeDeletesNothing) {
  frames(1, 4);
  auto f = seq();
  formats::delete_frames(f, 2, 3, false, {});
  EXPECT_EQ(state(4), "F1 - - F4");
  // A start after the end is an empty range; it is not turned round to mean 1 to 4.
  formats::delete_frames(f, 4, 1, false, {});
  EXPECT_EQ(state(4), "F1 - - F4");
}

// Everything from 4 on moves up by two, so the lone frame 9 becomes 11 and the gap before it keeps
// its width.
TEST_F(FrameOps, InsertIntervalMovesEveryFrameFromTheCurrentOnAlsoBeyondAGap) {
  frames(1, 6);
  frames({9});
  auto f = seq();
  formats::insert_interval(f, 4, 2, {});
  EXPECT_EQ(state(11), "F1 F2 F3 - - F4 F5 F6 - - F9");
  EXPECT_TRUE(no_parked());
  // With a length of zero each frame goes back to its own number, and nothing may be lost on the
  // way.
  formats::insert_interval(f, 1, 0, {});   // away and back
  EXPECT_EQ(state(11), "F1 F2 F3 - - F4 F5 F6 - - F9");
  EXPECT_TRUE(no_parked());
}

// The run functions stop at the first gap, so from 2 they reach 5. The listed ones look at the
// whole folder and find 9 across it. With nothing further on, the given number comes back, as for
// 20.
TEST_F(FrameOps, GoToFindsTheEndsOfTheRunAndOfTheListing) {
  frames(1, 5);
  frames({9});
  put("0.bmp", "zero");
  put("12.jpg", "other extension");
  const auto f = seq();
  EXPECT_EQ(formats::run_end(f, 2), 5);
  EXPECT_EQ(formats::run_start(f, 4), 1);
  EXPECT_EQ(formats::run_end(f, 7), 7);   // a missing frame stays
  EXPECT_EQ(formats::last_listed(f, 3), 9);
  EXPECT_EQ(formats::last_listed(f, 20), 20);
  EXPECT_EQ(formats::first_listed(f, 9), 1);   // 0 does not count
}

// In the last row frame 2 is missing. The gap is mirrored like a frame and ends at 3, while 3 goes
// to 2.
TEST_F(FrameOps, ReverseOddAndEvenRangesAndMovesAGap) {
  struct Row {
    int a, b;
    std::initializer_list<int> present;
    const char* after;
  } rows[] = {{1, 5, {1, 2, 3, 4, 5}, "F5 F4 F3 F2 F1"},
              {1, 4, {1, 2, 3, 4}, "F4 F3 F2 F1"},
              {1, 4, {1, 3, 4}, "F4 F3 - F1"}};
  for (const Row& r : rows) {
    clear();
    frames(r.present);
    auto f = seq();
    formats::reverse_frames(f, r.a, r.b, {});
    EXPECT_EQ(state(r.b), r.after);
    EXPECT_TRUE(no_parked());
  }
}

// The copies go to 6 to 11. The skipped 7 still uses up its turn, so the copy of frame 4 is
// dropped and 8 gets frame 5. Frame 12 lies just past the last copy and is not asked about.
TEST_F(FrameOps, RepeatWritesTheRangeNTimesAfterItAskingForExistingFiles) {
  frames(1, 5);
  frames({7, 12});
  auto f = seq();
  Asker ask{{1}};   // skip 7
  EXPECT_TRUE(formats::repeat_frames(f, 3, 5, 2, ask.fn(), {}));
  EXPECT_EQ(state(12), "F1 F2 F3 F4 F5 F3 F7 F5 F3 F4 F5 F12");
  EXPECT_EQ(ask.asked, std::vector<std::string>{"7.bmp"});
}

// Copies reach 3 and 4, then 5 exists and the answer is stop. The result is false, but the two
// files written stay.
TEST_F(FrameOps, RepeatStopsOnStopAndKeepsWhatItWrote) {
  frames({1, 2, 5});
  auto f = seq();
  Asker ask{{4}};
  EXPECT_FALSE(formats::repeat_frames(f, 1, 2, 3, ask.fn(), {}));
  EXPECT_EQ(state(6), "F1 F2 F1 F2 F5 -");
}

// Blocks of three start at 1, 4 and 7; the last is cut off by the end of the range and holds one
// frame.
TEST_F(FrameOps, MultiFreezeShowsEachBlocksFirstFrame) {
  frames(1, 7);
  auto f = seq();
  formats::multi_freeze(f, 1, 7, 3, {});
  EXPECT_EQ(state(7), "F1 F1 F1 F4 F4 F4 F7");
}

TEST_F(FrameOps, RandomMixEndsOnTwoFramesAndKeepsTheFramesOfTheRange) {
  frames({1, 2});
  auto f = seq();
  int draws = 0;
  // Fixed draws in place of chance, so the order of the two frames at the end can be checked
  // exactly.
  formats::random_mix(f, 1, 2, [&](int n) { ++draws; return n > 0 ? draws % n : 0; }, {});
  EXPECT_EQ(state(2), "F2 F1");

  clear();
  frames(1, 6);
  unsigned seed = 7;
  std::vector<int> turns;
  // A small generator with a fixed seed gives the same mix on each run. Unsigned arithmetic wraps
  // round without error, and the lowest eight bits are dropped before the remainder is taken.
  formats::random_mix(f, 2, 6, [&](int n) { seed = seed * 1103515245u + 12345u; return int((seed >> 8) % unsigned(n)); },
                      [&](int, int pos, int) { turns.push_back(pos); });
  EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 3, 4}));
  std::string s = state(6);
  EXPECT_EQ(s.substr(0, 3), "F1 ");
  // The order is left open; what counts is that each of the five markers is there once, none lost
  // or doubled.
  std::multiset<std::string> seen;
  for (int k = 2; k <= 6; ++k) {
    std::ifstream in(dir.file(std::to_string(k) + ".bmp"));
    std::string body;
    std::getline(in, body);
    seen.insert(body);
  }
  EXPECT_EQ(seen, (std::multiset<std::string>{"F2", "F3", "F4", "F5", "F6"}));
  EXPECT_TRUE(no_parked());
}

// From 10 to 5 every second frame is kept, and the numbers above 5 become free. From 10 to 20 each
// frame is written twice, and 11 to 20 are free, so nothing is asked.
TEST_F(FrameOps, SpeedChangeShortensAndLengthens) {
  frames(1, 10);
  auto f = seq();
  Asker none;
  EXPECT_TRUE(formats::speed_change(f, 1, 10, 5, none.fn(), {}));
  EXPECT_EQ(state(10), "F1 F3 F5 F7 F9 - - - - -");
  EXPECT_TRUE(no_parked());

  // Writes all ten markers afresh, as the first part left five frames with other contents.
  frames(1, 10);
  EXPECT_TRUE(formats::speed_change(f, 1, 10, 20, none.fn(), {}));
  EXPECT_EQ(state(21), "F1 F1 F2 F2 F3 F3 F4 F4 F5 F5 F6 F6 F7 F7 F8 F8 F9 F9 F10 F10 -");
  EXPECT_TRUE(none.asked.empty());
  EXPECT_TRUE(no_parked());
}

TEST_F(FrameOps, SpeedChangeToTheSameLengthOrZeroChangesNothing) {
  frames(1, 4);
  auto f = seq();
  Asker none;
  // The same length, zero and a negative length all count as success with nothing to do, not as a
  // stop.
  for (int m : {4, 0, -2}) {
    EXPECT_TRUE(formats::speed_change(f, 1, 4, m, none.fn(), {}));
    EXPECT_EQ(state(4), "F1 F2 F3 F4");
  }
}

// The ten originals are out of the way while the new frames are written, so a stop has to undo the
// frames already placed and bring the originals back.
TEST_F(FrameOps, SpeedChangeStopPutsEveryOriginalBack) {
  frames(1, 12);
  auto f = seq();
  Asker ask{{4}};   // "Stop and cancel!" at 11
  EXPECT_FALSE(formats::speed_change(f, 1, 10, 20, ask.fn(), {}));
  EXPECT_EQ(ask.asked, std::vector<std::string>{"11.bmp"});
  EXPECT_EQ(state(12), "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12");
  EXPECT_TRUE(no_parked());

  Asker later{{0, 4}};   // replace 11, stop at 12: 11 stays written on the user's answer
  EXPECT_FALSE(formats::speed_change(f, 1, 10, 20, later.fn(), {}));
  // Place 11 of the doubled sequence shows frame 6, since 1 to 10 are taken by frames 1 to 5.
  // Frames 1 to 10 are restored, but the old 11 was given up by the answer.
  EXPECT_EQ(state(12), "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F6 F12");
  EXPECT_TRUE(no_parked());
}
