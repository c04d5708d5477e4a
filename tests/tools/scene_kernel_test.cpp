// The 3D program's line rules on the pure scene: building, copies, jumps, failing lines and the
// numbers that must fail instead of growing the arrays without bound.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/rondu/scene_kernel.h"

namespace {
using rondu::LineKind;

// Blank lines inside the text stay as empty entries, so an entry's index is its line number
// counted from 0. A final newline adds no entry: kSixLines gives six lines, not seven.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The run's step hook with a budget of lines: a run that loops (a fault in G) throws past it, so
// the test fails with the message instead of never ending.
std::function<void(int)> bounded(std::function<void(int)> before_line = {}) {
  constexpr int kLineBudget = 1000000;   // far more than any program here runs
  // mutable lets the closure count in its own copy of lines, so the budget belongs to one hook.
  // run() makes a new hook for each call, and counts do not add up across runs.
  return [before_line, lines = 0](int i) mutable {
    if (++lines > kLineBudget)
      throw std::runtime_error("the program ran past " + std::to_string(kLineBudget) + " lines (it loops)");
    if (before_line) before_line(i);
  };
}

// The scene is changed in place and not cleared first, so a test can call this repeatedly to build
// on earlier lines. failed_line in the result counts from 0, and -1 means that no line failed.
rondu::RunOutcome run(rondu::Scene& scene, const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  return rondu::run_program(scene, [&] { return int(lines.size()); }, [&](int i) { return lines[std::size_t(i)]; },
                            bounded());
}

rondu::Scene fresh() {
  rondu::Scene s;
  rondu::new_scene(s);
  return s;
}

const char* const kSixLines = "N\nD 1,0,0,0\nD 2,0.5,0,0\nD 3,0,0.5,0\nT 1,1,2,3\nO 1,1\n";

TEST(RonduScene, NewSceneKeepsOneCameraAndItsTiltAndPerspective) {
  rondu::Scene s;
  // The last line gives camera 0 a tilt of 0.25 and a perspective of 0.75, while its position and
  // target become 9s. After new_scene the 9s must be gone and the other two values must remain.
  // Camera 2 and SC 2 give the camera list and the active camera something to reset.
  ASSERT_EQ(run(s, "D 3,1,1,1\nT 1,1,2,3\nO 2,1\nC 2,1,2,3,4,5,6,7,8\nSC 2\nC 0,9,9,9,9,9,9,0.25,0.75").failed_line, -1);
  rondu::new_scene(s);
  EXPECT_TRUE(s.dots.empty() && s.tris.empty() && s.objs.empty());
  ASSERT_EQ(s.cams.size(), 1u);
  EXPECT_EQ(s.cams[0].pos, (rondu::Point3D{0, 0, -50}));
  EXPECT_EQ(s.cams[0].tar, (rondu::Point3D{0, 0, 0}));
  EXPECT_EQ(s.cams[0].tilt, 0.25);
  EXPECT_EQ(s.cams[0].persp, 0.75);
  EXPECT_EQ(s.acamera, 0);
}

TEST(RonduScene, SixLineProgramGivesOneObjectWithOneTriangle) {
  // The second text checks lower-case commands and a last line without a newline.
  for (const std::string& text : {std::string(kSixLines), std::string("n\nd 1,0,0,0\nd 2,0.5,0,0\nd 3,0,0.5,0\nt 1,1,2,3\no 1,1")}) {
    rondu::Scene s = fresh();
    ASSERT_EQ(run(s, text).failed_line, -1) << text;
    ASSERT_EQ(s.objs.size(), 1u);
    ASSERT_EQ(s.objs[0].t.size(), 1u);
    EXPECT_EQ(s.objs[0].t[0], (rondu::Tria{{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}}));
    EXPECT_EQ(rondu::scene_vertices(s), (std::vector<double>{0, 0, 0, 0.5, 0, 0, 0, 0.5, 0}));
  }
}

TEST(RonduScene, ArraysGrowWithZeroEntries) {
  rondu::Scene s = fresh();
  ASSERT_EQ(run(s, "D 5,1,2,3").failed_line, -1);
  ASSERT_EQ(s.dots.size(), 5u);
  // Dots are numbered from 1, so D 5 fills index 4 and the four slots before it become zero
  // points.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.dots[std::size_t(i)], (rondu::Point3D{})) << i;
  EXPECT_EQ(s.dots[4], (rondu::Point3D{1, 2, 3}));
  ASSERT_EQ(run(s, "C 3,1,2,3,4,5,6,7,8").failed_line, -1);
  // Cameras are numbered from 0, unlike dots: C 3 fills index 3, which takes four entries.
  ASSERT_EQ(s.cams.size(), 4u);
  EXPECT_EQ(s.cams[2].pos, (rondu::Point3D{}));
  EXPECT_EQ(s.cams[3].tar, (rondu::Point3D{4, 5, 6}));
  EXPECT_EQ(s.cams[3].persp, 8);
}

TEST(RonduScene, TrianglesAndObjectsHoldCopies) {
  rondu::Scene s = fresh();
  ASSERT_EQ(run(s, kSixLines).failed_line, -1);
  // T 1,3,2,1 reads the dots as they are now, so its last corner is the moved dot 1.
  ASSERT_EQ(run(s, "D 1,0.9,0.9,0.9\nT 1,3,2,1").failed_line, -1);
  EXPECT_EQ(s.tris[0].d1, (rondu::Point3D{0, 0.5, 0}));
  EXPECT_EQ(s.tris[0].d3, (rondu::Point3D{0.9, 0.9, 0.9}));
  EXPECT_EQ(s.objs[0].t[0].d1, (rondu::Point3D{0, 0, 0}));   // the object kept the old triangle
}

TEST(RonduScene, ObjectEndsWithExactlyTheListedTriangles) {
  rondu::Scene s = fresh();
  ASSERT_EQ(run(s, "D 1,1,0,0\nD 2,2,0,0\nD 3,3,0,0\nD 4,4,0,0\nT 1,1,1,1\nT 2,2,2,2\nT 3,3,3,3\nT 4,4,4,4").failed_line, -1);
  // The second line replaces the list of the first, so object 2 ends with triangles 3 and 4
  // instead of five entries. Object 1 exists only because number 2 needs a slot before it, so it
  // is empty.
  ASSERT_EQ(run(s, "O 2,1,2,3\nO 2,3,4").failed_line, -1);
  ASSERT_EQ(s.objs.size(), 2u);
  EXPECT_TRUE(s.objs[0].t.empty());
  ASSERT_EQ(s.objs[1].t.size(), 2u);
  EXPECT_EQ(s.objs[1].t[0].d1.x, 3);
  EXPECT_EQ(s.objs[1].t[1].d1.x, 4);
  // With no triangle listed, the object keeps the ones it has.
  for (const char* keep : {"O 2,", "O 2", "o 2 , "}) {
    ASSERT_EQ(run(s, keep).failed_line, -1) << keep;
    ASSERT_EQ(s.objs[1].t.size(), 2u) << keep;
  }
  EXPECT_EQ(run(s, "O 3,1,").failed_line, -1);   // one trailing comma is harmless
  EXPECT_EQ(s.objs[2].t.size(), 1u);
}

TEST(RonduScene, JumpsGoForwardOnly) {
  // The G line stands at index 4 and its target counts from 1, so G 5 jumps to itself and G 6 goes
  // to the next line. A target at or before the line fails with looping set. G 100 lies past the
  // end and ends the run without a failure, while G x fails but is no loop.
  const struct {
    const char* g;
    int failed;
    bool looping;
    bool line6_ran, line7_ran;
  } rows[] = {
      {"G 1", 4, true, false, false}, {"G 5", 4, true, false, false},  {"G 6", -1, false, true, true},
      {"G 7", -1, false, false, true}, {"G 100", -1, false, false, false}, {"G x", 4, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.g);
    rondu::Scene s = fresh();
    const std::string program = std::string("N\n//2\n\n//4\n") + r.g + "\nD 1,1,1,1\nD 2,2,2,2\n//8\n//9\n//10";
    const rondu::RunOutcome o = run(s, program);
    EXPECT_EQ(o.failed_line, r.failed);
    EXPECT_EQ(o.looping, r.looping);
    EXPECT_EQ(!s.dots.empty() && s.dots[0].x == 1, r.line6_ran);
    EXPECT_EQ(s.dots.size() == 2, r.line7_ran);
  }
}

TEST(RonduScene, XEndsTheRunAndLaterLinesAreNotRead) {
  rondu::Scene s = fresh();
  int read = 0;
  // Q 1 is not a valid line, so failed_line would be 2 if the run went past x.
  const std::vector<std::string> lines = {"D 1,1,1,1", " x ", "Q 1", "D 2,2,2,2"};
  const rondu::RunOutcome o = rondu::run_program(
      s, [&] { return int(lines.size()); }, [&](int i) { ++read; return lines[std::size_t(i)]; }, bounded());
  EXPECT_EQ(o.failed_line, -1);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(s.dots.size(), 1u);
}

TEST(RonduScene, FailingLinesReportTheirNumberAndChangeNothing) {
  // D 1000001 and C 1000000 both ask for one entry more than a million, since cameras count from
  // 0. T 1,1,2,4 and O 1,2 name a dot and a triangle that the scene set up below does not have.
  const char* const bad[] = {
      "Q 1", "D 1,0,0,0 // note", "D 1,0,0", "D 1,0,0,0,0", "D 1,a,0,0", "D 1,,0,0", "D 1.5,0,0,0", "DD 1,0,0,0",
      "D 0,1,1,1", "D -1,1,1,1", "D 1000001,0,0,0", "D 2000000000,0,0,0", "D 99999999999,0,0,0",
      "D 1,1e999,0,0", "D 1,NAN,0,0", "D 1,INF,0,0",
      "T 0,1,2,3", "T 1,1,2,4", "T 1,0,1,2", "T 1000001,1,1,1", "T 1,1,2",
      "O 0,1", "O 1,2", "O 1,0", "O 1,1,,1", "O 1,1,,", "O 1000001,1", "O ,1",
      "C -1,0,0,0,0,0,0,0,0", "C 1000000,0,0,0,0,0,0,0,0", "C 1,0,0,0,0,0,0,0", "SC", "SC x", "G", "N 1", "X 1"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    rondu::Scene s = fresh();
    ASSERT_EQ(run(s, "D 3,1,1,1\nT 1,1,2,3").failed_line, -1);
    // Two harmless lines put the bad one at index 2. If the run went on after the failure, D 9
    // would grow the dots from 3 to 9.
    const rondu::RunOutcome o = run(s, std::string("//first\n\n") + line + "\nD 9,9,9,9");
    EXPECT_EQ(o.failed_line, 2);
    EXPECT_FALSE(o.looping);
    EXPECT_EQ(s.dots.size(), 3u);
    EXPECT_EQ(s.tris.size(), 1u);
    EXPECT_TRUE(s.objs.empty());
    EXPECT_EQ(s.cams.size(), 1u);
  }
}

TEST(RonduScene, FieldsAcceptSignsExponentsAndBlanks) {
  rondu::Scene s = fresh();
  ASSERT_EQ(run(s, "d 2 , -0.5 , +1e-1 , 2.5E2\nD 1,.5,5.,-3").failed_line, -1);
  EXPECT_EQ(s.dots[1], (rondu::Point3D{-0.5, 0.1, 250}));
  EXPECT_EQ(s.dots[0], (rondu::Point3D{0.5, 5, -3}));
  ASSERT_EQ(run(s, "SC -7\nD 1000000,0,0,0").failed_line, -1);   // the active camera is not checked
  EXPECT_EQ(s.acamera, -7);
  EXPECT_EQ(s.dots.size(), 1000000u);
}

TEST(RonduScene, RunningTwiceWithoutNGivesTheSameScene) {
  rondu::Scene once = fresh(), twice = fresh();
  const std::string program = "D 1,0,0,0\nD 2,0.5,0,0\nD 3,0,0.5,0\nT 1,1,2,3\nO 1,1";
  ASSERT_EQ(run(once, program).failed_line, -1);
  ASSERT_EQ(run(twice, program).failed_line, -1);
  // Lines write to numbered slots instead of appending, so the repeated program overwrites its own
  // dots and triangle and gives object 1 one triangle again.
  ASSERT_EQ(run(twice, program).failed_line, -1);
  EXPECT_EQ(rondu::scene_vertices(once), rondu::scene_vertices(twice));
  EXPECT_EQ(once.dots, twice.dots);
  EXPECT_EQ(once.tris, twice.tris);
}

TEST(RonduScene, TheLoopReadsTheLinesAfreshEachStep) {
  rondu::Scene s = fresh();
  std::vector<std::string> lines = {"D 1,1,1,1", "D 2,2,2,2"};
  // Both callbacks refer to the live vector. The hook adds a line at step 0, so the count must be
  // asked for again afterwards: a count taken once would be 2 and D 3 would be left out.
  rondu::run_program(
      s, [&] { return int(lines.size()); }, [&](int i) { return lines[std::size_t(i)]; },
      bounded([&](int i) {
        if (i == 0) lines.push_back("D 3,3,3,3");   // edited while the run pumps messages
      }));
  EXPECT_EQ(s.dots.size(), 3u);
}

}  // namespace
