// Random drawing: the .rng file and its limits without windows, then the settings loop and the
// runs on the real main window with a seeded generator.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "platform/image.h"   // before the fixture: its senders are images
#include "canvas/selection_fixture.h"
#include "imaging/random_drawing_kernel.h"
#include "imaging/rng_globals.h"
#include "platform/dialogs.h"
#include "platform/scrolling.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "support/temp_files.h"
#include "ui/form13.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace {

// Tests random drawing from the settings file up to the menu commands. The RngFile tests call the
// kernel directly with text and stub generators. The RandomDrawing tests queue answers for the
// modal dialogs first and then click the menu item, which uses them up in order; a run or a Cancel
// ends the menu loop. Settings live in Unit1's globals, which the fixture saves, clears of flags
// and restores around each test. This helper builds the file text, ending each value with CR LF as
// the file does.
std::string lines(std::initializer_list<const char*> values) {
  std::string s;
  for (const char* v : values) s += std::string(v) + "\r\n";
  return s;
}

// The file holds 15 flags, then wmin, wmax, pmin, pmax and iter. Flag i stands for action i + 4,
// so flags 0, 4 and 14 come back as actions 4, 8 and 18.
TEST(RngFile, TwentyLinesInTableOrderAndBack) {
  imaging::RngSettings s;
  s.flags[0] = 1, s.flags[4] = 1, s.flags[14] = 1;
  s.wmin = 3, s.wmax = 40, s.pmin = 1, s.pmax = 100, s.iter = 1000;
  const std::string text = imaging::rng_file_text(s);
  EXPECT_EQ(text, lines({"1", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "3", "40", "1", "100", "1000"}));
  imaging::RngSettings back;
  EXPECT_EQ(imaging::read_rng_file(text, back), 20);
  EXPECT_EQ(imaging::rng_file_text(back), text);
  EXPECT_EQ(imaging::rng_actions(back), (std::vector<int>{4, 8, 18}));
}

// The values are taken as the file gives them, but for the counts a run loops over.
TEST(RngFile, ReadingStopsAtTheFirstLineThatIsNoNumberAndKeepsTheValuesRead) {
  imaging::RngSettings s;
  // All flags start at 1 so that a kept value differs from the 0 the file gives.
  s.flags.fill(1);
  s.wmin = 5, s.wmax = 6;
  EXPECT_EQ(imaging::read_rng_file("1\r\n0\r\nx\r\n0\r\n", s), 2);
  EXPECT_EQ(s.flags[0], 1);
  EXPECT_EQ(s.flags[1], 0);
  EXPECT_EQ(s.flags[2], 1);   // kept
  EXPECT_EQ(s.wmax, 6);

  struct Row {
    const char* flag;
    const char* w_min;
    const char* w_max;
    const char* p_min;
    const char* p_max;
    const char* iter;
    int flag_value, wmin, wmax, pmin, pmax, count;
  };
  // A flag is kept as a byte: -1 becomes 255, and 257 becomes 1 and so takes part. The pmin, pmax
  // and iter limits hold from above only, so an iter of -1 stays -1, while the weights pass
  // unchanged even when upside down.
  const Row rows[] = {
      {"7", "0", "1000000000", "0", "0", "0", 7, 0, 1000000000, 0, 0, 0},
      {"-1", "500", "20", "90", "3", "5000", 255, 500, 20, 90, 3, 1000},        // counts held to 1000 and 100
      {"257", "-7", "-8", "101", "2000000", "-1", 1, -7, -8, 100, 100, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.w_min);
    imaging::RngSettings t;
    std::string text;
    for (int i = 0; i < 15; ++i) text += std::string(r.flag) + "\r\n";
    text += lines({r.w_min, r.w_max, r.p_min, r.p_max, r.iter});
    EXPECT_EQ(imaging::read_rng_file(text, t), 20);
    EXPECT_EQ(t.flags[14], r.flag_value);
    EXPECT_EQ(t.wmin, r.wmin);
    EXPECT_EQ(t.wmax, r.wmax);
    EXPECT_EQ(t.pmin, r.pmin);
    EXPECT_EQ(t.pmax, r.pmax);
    EXPECT_EQ(t.iter, r.count);
    EXPECT_EQ(imaging::rng_actions(t).size(), r.flag_value == 1 ? 15u : 0u);   // only a 1 takes part
  }
}

// The generator gets a count n and returns 0 to n - 1, so two stubs giving the lowest and highest
// draw show both ends of the range. For 3..7 the count is 5 and the top draw 4 gives 7. An
// upside-down range such as 9..2 yields its first value. For the full int span the highest result
// is INT_MIN + INT_MAX - 1 = -2, not INT_MAX.
TEST(RngFile, RandomInARangeOfAnyTwoInts) {
  const auto top = [](int n) { return n > 0 ? n - 1 : 0; };   // the highest draw
  const auto bottom = [](int) { return 0; };
  struct Row { int lo, hi, low, high; };
  const Row rows[] = {
      {3, 7, 3, 7}, {5, 5, 5, 5}, {9, 2, 9, 9}, {-8, -7, -8, -7},
      {INT_MIN, INT_MAX, INT_MIN, INT_MIN + INT_MAX - 1},   // a span past int: no overflow
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.lo << ".." << r.hi);
    EXPECT_EQ(imaging::random_in_range(r.lo, r.hi, bottom), r.low);
    EXPECT_EQ(imaging::random_in_range(r.lo, r.hi, top), r.high);
  }
}

// Runs the commands on a 24 x 16 picture with a fixed seed.
class RandomDrawing : public SelectionFixture {
protected:
  void SetUp() override {
    start(24, 16, true);
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    Lg::CurLang = Lg2::CurLang = 1;
    // Must come before the flags are cleared, or TearDown would restore the cleared ones.
    saved = settings();
    Unit1::rngflags.fill(0);
    platform::seed_random_for_test(7);
  }
  void TearDown() override {
    Unit1::rngflags = saved.flags;
    Unit1::rngwmin = saved.wmin, Unit1::rngwmax = saved.wmax;
    Unit1::rngpmin = saved.pmin, Unit1::rngpmax = saved.pmax, Unit1::rngiter = saved.iter;
    Unit1::step = 0;
    f->Timer1->Enabled = false;
    SelectionFixture::TearDown();
  }
  // Gathers the globals into the kernel's struct, so tests can pass the current settings to
  // functions such as rng_actions.
  static imaging::RngSettings settings() {
    imaging::RngSettings s;
    s.flags = Unit1::rngflags;
    s.wmin = Unit1::rngwmin, s.wmax = Unit1::rngwmax, s.pmin = Unit1::rngpmin, s.pmax = Unit1::rngpmax;
    s.iter = Unit1::rngiter;
    return s;
  }
  // Queues an OK in the settings menu with row r chosen. Rows 0 and 1 load and save a file, rows 4
  // to 18 toggle the flags, 20, 21 and 23 open the range and count dialogs, and 24 starts the run.
  // A row that opens a dialog needs that dialog's answer queued right after it.
  static void row(int r) { platform::queue_modal_answer({mrOk, [r] { Unit9::L.si = 0, Unit9::L.sp = r; }, "", 0}); }
  // Queues the answer of a file dialog, to follow row(0) or row(1).
  static void file(const std::string& name) {
    platform::ModalAnswer a;
    a.result = 1;
    a.file_name = name;
    platform::queue_modal_answer(a);
  }
  // Reads colours rather than stored pixel values, row by row, so a comparison works the same in
  // both modes.
  std::vector<TColor> picture() const {
    std::vector<TColor> v;
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x) v.push_back(Unit1::bm->pixel_color(x, y));
    return v;
  }
  imaging::RngSettings saved;
  support::TempDir dir;
};

TEST_P(RandomDrawing, SettingsSaveAndLoadThroughTheMenu) {
  Unit1::rngflags[1] = 1;
  Unit1::rngwmin = 4, Unit1::rngwmax = 9, Unit1::rngpmin = 3, Unit1::rngpmax = 7, Unit1::rngiter = 12;
  // The name is given without an extension; the file is looked for below as set.rng.
  row(1);
  file(dir.file("set"));
  row(4);   // toggles FC
  AnsiString shown;
  // The text is read while the menu is open, after the toggle of row 4 has marked it.
  platform::queue_modal_answer({mrCancel, [&shown] { shown = Lg::rngmenu[4]; }, "", 0});
  f->N154Click(f->N154);
  EXPECT_EQ(shown, "X FC");
  EXPECT_EQ(Lg::rngmenu[20], "Weight range: 4-9");
  EXPECT_EQ(Lg::rngmenu[23], "Execute (times): 12");
  std::ifstream in(dir.file("set.rng"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // Only flag 1 is expected, since the file was saved before row 4 switched flag 0 on.
  EXPECT_EQ(text, imaging::rng_file_text([] {
              imaging::RngSettings s;
              s.flags[1] = 1;
              s.wmin = 4, s.wmax = 9, s.pmin = 3, s.pmax = 7, s.iter = 12;
              return s;
            }()));

  // A file with a third line "x" takes two flags and keeps the rest; a missing one is reported.
  std::ofstream(dir.file("short.rng"), std::ios::binary) << "0\r\n1\r\nx\r\n";
  row(0);
  file(dir.file("short.rng"));
  row(0);
  file(dir.file("missing.rng"));
  // Each capture is queued after the file name that fails, because the message appears once that
  // name has been tried.
  AnsiString seen, unwritten;
  capture_message(seen);
  row(1);
  file(dir.file("no/such/folder/set"));
  capture_message(unwritten);
  platform::queue_modal_result(mrCancel);
  f->N154Click(f->N154);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(seen.IsEmpty());
  EXPECT_FALSE(unwritten.IsEmpty());
  // Row 4 had set this flag to 1; the short file's first line put it back to 0. The count of 12
  // below lies past the line "x" and is kept.
  EXPECT_EQ(Unit1::rngflags[0], 0);
  EXPECT_EQ(Unit1::rngflags[1], 1);
  EXPECT_EQ(Unit1::rngiter, 12);
  EXPECT_FALSE(Unit1::rngrund);
}

// A file's flag of 2 is marked in the menu but takes no part; toggled it becomes 1. A file's
// weight range outside the dialog's and upside down draws weights as its formula gives them.
TEST_P(RandomDrawing, AFilesValuesOutsideTheDialogsLimitsAreUsedAsTheyAre) {
  std::string text;
  for (int i = 0; i < 15; ++i) text += "2\r\n";
  text += lines({"5000", "4000", "3", "3", "2"});
  std::ofstream(dir.file("wide.rng"), std::ios::binary) << text;
  row(0);
  file(dir.file("wide.rng"));
  row(4);
  platform::queue_modal_result(mrCancel);
  f->N154Click(f->N154);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit1::rngflags[0], 1);
  EXPECT_EQ(Unit1::rngflags[1], 2);
  f->PrepareRNGSett();
  // Pos counts from 1, so 1 means the text begins with the mark. Row 5 belongs to flag 1, which
  // still holds 2.
  EXPECT_EQ(Lg::rngmenu[5].Pos("X "), 1);
  EXPECT_EQ(imaging::rng_actions(settings()), std::vector<int>{4});
  EXPECT_EQ(std::tuple(Unit1::rngwmin, Unit1::rngwmax), std::tuple(5000, 4000));
  // Action 8 sets the line weight. As the range runs from 5000 down to 4000, the draw gives its
  // first value, 5000.
  f->DoRNG(8);
  EXPECT_EQ(AnsiString(f->Label5->Caption), "5000");
  f->Label5->Caption = "1";
}

TEST_P(RandomDrawing, TheMenuOpensWhereItWasLeftAlsoByCancel) {
  const int si = Unit1::lastrngseti, sp = Unit1::lastrngsetp;
  // The position is moved inside the dialog and then cancelled; the second opening must start from
  // it.
  platform::queue_modal_answer({mrCancel, [] { Unit9::L.si = 3, Unit9::L.sp = 6; }, "", 0});
  f->N154Click(f->N154);
  int shown_si = -1, shown_sp = -1;
  platform::queue_modal_answer({mrCancel, [&] { shown_si = Unit9::L.si, shown_sp = Unit9::L.sp; }, "", 0});
  f->N154Click(f->N154);
  EXPECT_EQ(std::tuple(shown_si, shown_sp), std::tuple(3, 6));
  Unit1::lastrngseti = si, Unit1::lastrngsetp = sp;
}

TEST_P(RandomDrawing, RangeDialogsClamp) {
  row(20);
  platform::queue_modal_answer({mrOk, [] { Form13->SpinEdit1->Value = 0, Form13->SpinEdit2->Value = 5000; }, "", 0});
  row(21);
  platform::queue_modal_answer({mrOk, [] { Form13->SpinEdit1->Value = 60, Form13->SpinEdit2->Value = 2; }, "", 0});
  row(23);
  platform::queue_modal_answer({mrOk, [] { Form13->SpinEdit1->Value = 0; }, "", 0});
  platform::queue_modal_result(mrCancel);
  f->N154Click(f->N154);
  // Weights 0 and 5000 are held to 1 and 1000. With 60 and 2 the upper end is raised to the lower,
  // giving 60 and 60. A count of 0 becomes 1.
  EXPECT_EQ(std::tuple(Unit1::rngwmin, Unit1::rngwmax, Unit1::rngpmin, Unit1::rngpmax, Unit1::rngiter),
            std::tuple(1, 1000, 60, 60, 1));
}

TEST_P(RandomDrawing, LineWeightAloneDrawsNothing) {
  // Index 8 - 4 is the flag of action 8, the line weight. A range of 7 to 7 makes the outcome
  // certain whatever the seed.
  Unit1::rngflags[8 - 4] = 1;
  Unit1::rngwmin = Unit1::rngwmax = 7;
  Unit1::rngiter = 5;
  f->Label5->Caption = "1";
  const auto before = picture();
  row(24);
  f->N154Click(f->N154);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(f->Label5->Caption, "7");
  EXPECT_EQ(int(f->pb->Max), 5);
  // Set back to 1 so that the 7 below can only come from the single step.
  f->Label5->Caption = "1";
  f->N159Click(f->N159);   // one step, no menu
  EXPECT_EQ(int(f->pb->Max), 1);
  EXPECT_EQ(f->Label5->Caption, "7");
}

TEST_P(RandomDrawing, ARunIsOneUndoStep) {
  Unit1::rngflags.fill(1);
  Unit1::rngiter = 10;
  const auto before = picture();
  row(24);
  f->N154Click(f->N154);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_NE(picture(), before);
  EXPECT_FALSE(Unit1::blockundo);
  // One undo must take back all ten rounds of the run.
  f->DoUndo();
  EXPECT_EQ(picture(), before);
}

TEST_P(RandomDrawing, NothingTickedWarnsFromTheMenuOnly) {
  AnsiString seen;
  row(24);
  capture_message(seen);
  platform::queue_modal_result(mrCancel);   // the menu again
  f->N154Click(f->N154);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(seen, ui::gr2_text(14));
  const auto before = picture();
  // The sender decides: the same handler called with Image1 instead of the menu item opens no
  // dialog.
  f->N154Click(f->Image1);   // a frame of a batch: no message, nothing drawn
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(picture(), before);
}

TEST_P(RandomDrawing, RandomSelectionAndCursorStayInside) {
  for (int i = 0; i < 50; ++i) {
    f->N156Click(f->N156);
    EXPECT_GE(Unit1::SelX, 0);
    EXPECT_LE(Unit1::SelX + Unit1::SelW, 24);
    EXPECT_LE(Unit1::SelY + Unit1::SelH, 16);
  }
  // The selection covers columns 2 to 5 and rows 3 to 7. The limits below are the centres of its
  // outer pixels, so x ends at 2 + 4 - 0.5 = 5.5 and y at 3 + 5 - 0.5 = 7.5.
  select(2, 3, 4, 5);
  for (int i = 0; i < 50; ++i) {
    f->N155Click(f->N155);
    EXPECT_GE(Unit1::cx, 2.5L);
    EXPECT_LE(Unit1::cx, 5.5L);
    EXPECT_GE(Unit1::cy, 3.5L);
    EXPECT_LE(Unit1::cy, 7.5L);
  }
}

// Runs each RandomDrawing test twice, with the parameter true named Bits8 and false Bits24.
INSTANTIATE_TEST_SUITE_P(Modes, RandomDrawing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Bits8" : "Bits24"; });

}  // namespace
