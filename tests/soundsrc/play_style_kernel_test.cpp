// The note input window's play-style presets, the WPS, WGS and WDS files as text, and the
// program that its test play hands to the sound editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "soundsrc/note_input_kernel.h"
#include "soundsrc/play_style_kernel.h"

namespace {
using namespace noteinput;

// Lists the set cells of a drum row in rising order, so that a row compares with a plain list of
// numbers. Cells from the given count on are not looked at; the tests pass 256, which also catches
// a stray hit beyond a preset's own size.
std::vector<int> hits(const uint256& row, int cells) {
  std::vector<int> v;
  for (int i = 0; i < cells; ++i)
    if (GetBit(row, i)) v.push_back(i);
  return v;
}

// Wraps a preset as the drum instrument that wds_text takes. maxnote is the highest cell index and
// not the count, so a preset of 8 cells gives 7. The second size has no place here and goes to
// wds_text as an argument.
Instrument drums_of(const DrumPreset& p) {
  Instrument s;
  s.instype = kDrums;
  s.maxnote = p.size1 - 1;
  s.drumpushed = p.rows;
  return s;
}

TEST(PlayStylePresets, StylesByItemAndNothingOutsideTheTables) {
  EXPECT_EQ(piano_preset(3), "A-1D");
  EXPECT_EQ(piano_preset(4), "2-0.25L-34-0.25L-1-0.25L-34-0.25L");
  EXPECT_EQ(guitar_preset(4), "654321-0.5L-123456-0.5L");
  EXPECT_EQ(guitar_preset(12), "5-0.25D-3-0.25D-2-0.25D-1-0.25D-2-0.25D-3-0.25D");
  // Items on both sides of each table have to give a result that tests false, not a default style:
  // piano has 3 to 5, guitar 3 to 12 and drums 3 to 8.
  for (int item : {0, 2, 6}) EXPECT_FALSE(piano_preset(item)) << item;
  for (int item : {2, 13}) EXPECT_FALSE(guitar_preset(item)) << item;
  for (int item : {2, 9}) EXPECT_FALSE(drum_preset(item)) << item;
}

TEST(PlayStylePresets, EveryPianoAndGuitarPresetGivesItsStyle) {
  const std::vector<std::string> piano = {
      "A-1D",
      "2-0.25L-34-0.25L-1-0.25L-34-0.25L",
      "1-0.25D-2-0.25D-3-0.25D-4-0.25D-3-0.25D-4-0.25D-3-0.25D-2-0.25D",
  };
  const std::vector<std::string> guitar = {
      "654321-1D",
      "654321-0.5L-123456-0.5L",
      "6543-0.5L-4321-0.25L-6543-0.5L-5432-0.25L-4321-0.5L",
      "5-0.25L-321-0.25L-4-0.25L-321-0.25L",
      "5-0.25D-3-0.25D-2-0.25D-3-0.25D-1-0.25D-2-0.25D-3-0.25D-2-0.25D",
      "5-0.25D-3-0.25D-21-0.25D-3-0.25D-4-0.25D-3-0.25D-21-0.25D-3-0.25D",
      "5-0.25L-3-0.125L-5-0.25L-5-0.125L-2-0.25L-5-0.25L-1-0.125L-5-0.25L-5-0.125L-2-0.25L",
      "5-0.25L-3-0.125L-5-0.25L-5-0.125L-3-0.25L-5-0.25L-3-0.125L-5-0.25L-5-0.125L-3-0.25L",
      "5-0.25L-321-0.25L-321-0.25L-4-0.25L-321-0.25L-321-0.25L",
      "5-0.25D-3-0.25D-2-0.25D-1-0.25D-2-0.25D-3-0.25D",
  };
  // The tables start at menu item 3, so entry k belongs to item k + 3: the tenth guitar style, k =
  // 9, is item 12. The lists must stay in item order.
  for (std::size_t k = 0; k < piano.size(); ++k)
    EXPECT_EQ(piano_preset(int(k) + 3), piano[k]) << "piano item " << k + 3;
  for (std::size_t k = 0; k < guitar.size(); ++k)
    EXPECT_EQ(guitar_preset(int(k) + 3), guitar[k]) << "guitar item " << k + 3;
}

// The hits of a preset as the menu describes them: "bass drum 0, 4; acoustic snare 2, 6", by
// drum name; rows not named stay empty.
std::array<std::vector<int>, kDrumRows> described_grid(const std::string& text) {
  // The index of a name here is its row in the grid, so the order must match the rows of
  // DrumPreset.
  static const char* const kNames[kDrumRows] = {"bass drum",    "acoustic snare",    "hand clap",
                                                "electric snare", "pedal hi-hat",    "open pedal hi-hat",
                                                "hi-mid tom",   "crash cymbal",      "ride cymbal"};
  std::array<std::vector<int>, kDrumRows> grid;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find("; ", from);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(from, end - from);
    // The name ends one space before the first digit: in "bass drum 0, 4" the digit is at 10 and
    // the name takes the 9 characters before the space. A drum name with a digit in it would be
    // cut short.
    const std::size_t digits = part.find_first_of("0123456789");
    const std::string drum = part.substr(0, digits - 1);
    const auto row = std::find(std::begin(kNames), std::end(kNames), drum) - std::begin(kNames);
    EXPECT_LT(row, kDrumRows) << "no drum named \"" << drum << "\"";
    // EXPECT_LT only records the failure and lets the function go on, so this return keeps an
    // unknown name from indexing past the grid. ASSERT_LT can't stand here because the function
    // returns a value.
    if (row >= kDrumRows) return grid;
    std::istringstream cells(part.substr(digits));
    int cell = 0;
    char comma = 0;
    // Reads a number and then its comma. After the last number the comma read fails, and the
    // failed stream ends the loop at the next test.
    while (cells >> cell) {
      grid[std::size_t(row)].push_back(cell);
      cells >> comma;
    }
    // Steps over the two characters of "; ". After the last part this lands beyond the text, which
    // ends the outer loop.
    from = end + 2;
  }
  return grid;
}

TEST(PlayStylePresets, EveryDrumPresetHoldsItsSizeAndEveryRowOfItsGrid) {
  // a and b are the expected size1 and size2, and hits is the grid in the wording that
  // described_grid reads.
  struct Row {
    int item, a, b;
    const char* hits;
  } rows[] = {
      {3, 8, 4, "bass drum 0, 4; acoustic snare 2, 6; pedal hi-hat 1, 3, 5; open pedal hi-hat 7"},
      {4, 16, 4,
       "bass drum 0, 4, 5, 8, 9, 11, 13; acoustic snare 2, 6, 10, 14; pedal hi-hat 0, 2, 4, 6, 8, 10, 12, 14"},
      {5, 64, 32, "bass drum 0, 8, 24, 29, 32, 40, 56; hand clap 16, 48; electric snare 16, 48"},
      {6, 64, 32, "bass drum 0, 8, 24, 29, 36, 41, 56; hand clap 16, 48; electric snare 16, 48"},
      {7, 64, 32, "bass drum 0, 8, 40, 45; acoustic snare 16, 48; hand clap 16, 48"},
      {8, 6, 3, "bass drum 0; electric snare 3; pedal hi-hat 1, 4; open pedal hi-hat 2, 5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "item " << r.item);
    const auto p = drum_preset(r.item);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size1, r.a);
    EXPECT_EQ(p->size2, r.b);
    const auto want = described_grid(r.hits);
    // Rows that the description leaves out are compared too, against an empty list, so an extra
    // hit in an unnamed drum fails.
    for (int row = 0; row < kDrumRows; ++row)
      EXPECT_EQ(hits(p->rows[std::size_t(row)], 256), want[std::size_t(row)]) << "drum row " << row;
  }
}

// The twelve lines are the style, the two sizes and nine drum rows. A row has size1 digits with
// cell 0 at the left, so bass drum hits at 0 and 4 in 8 cells read 10001000.
TEST(PlayStyleFiles, RockPresetSavedAsWdsGivesTwelveCrLfLinesAndReadsBack) {
  const auto p = drum_preset(3);
  ASSERT_TRUE(p);
  const std::string text = wds_text("123456789-2D", drums_of(*p), p->size1, p->size2);
  EXPECT_EQ(text,
            "123456789-2D\r\n8\r\n4\r\n10001000\r\n00100010\r\n00000000\r\n00000000\r\n01010100\r\n"
            "00000001\r\n00000000\r\n00000000\r\n00000000\r\n");
  const WdsRead r = read_wds(text);
  EXPECT_EQ(r.bad_line, 0);
  EXPECT_EQ(r.style, "123456789-2D");
  EXPECT_EQ(r.size1, 8);
  EXPECT_EQ(r.size2, 4);
  EXPECT_TRUE(r.rows_read);
  EXPECT_EQ(r.rows, p->rows);
}

TEST(PlayStyleFiles, WdsSizesAreHeldAndShortRowsLeaveCellsEmpty) {
  // a and b are the sizes after holding: the first stays within 1 to 256 and the second within 1
  // to 64, so 1000 becomes 256 and -5 becomes 1. In the last case size 4 cuts "1x11111" to "1x11",
  // and the x counts as an empty cell, leaving 0, 2 and 3. Row lines that are absent or empty give
  // empty rows and no bad line.
  struct Case {
    const char* text;
    int a, b;
    std::vector<int> row0, row8;
  } cases[] = {
      {"S\r\n1000\r\n4\r\n1\r\n", 256, 4, {0}, {}},
      {"S\r\n0\r\n100\r\n11\r\n", 1, 64, {0}, {}},
      {"S\n-5\n-5\n", 1, 1, {}, {}},
      {"S\n4\n2\n1x11111\n\n\n\n\n\n\n\n0101\n", 4, 2, {0, 2, 3}, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const WdsRead r = read_wds(c.text);
    EXPECT_EQ(r.bad_line, 0);
    EXPECT_EQ(r.size1, c.a);
    EXPECT_EQ(r.size2, c.b);
    EXPECT_EQ(hits(r.rows[0], 256), c.row0);
    EXPECT_EQ(hits(r.rows[8], 256), c.row8);
  }
}

TEST(PlayStyleFiles, ALineThatIsNoNumberStopsTheReadingThere) {
  const WdsRead a = read_wds("S\r\neight\r\n4\r\n");
  EXPECT_EQ(a.bad_line, 2);
  EXPECT_EQ(a.style, "S");
  EXPECT_FALSE(a.size1);
  EXPECT_FALSE(a.rows_read);
  const WdsRead b = read_wds("S\r\n16\r\n");   // B missing
  EXPECT_EQ(b.bad_line, 3);
  EXPECT_EQ(b.size1, 16);
  EXPECT_FALSE(b.size2);
  EXPECT_FALSE(b.rows_read);

  // A blank inside a number is refused, while blanks around one are accepted, as " 64 " in the
  // next test shows. The 67 after the bad line is not read.
  const WpsRead w = read_wps("A-1D\r\n60\r\n6 4\r\n67\r\n");
  EXPECT_EQ(w.bad_line, 3);
  EXPECT_EQ(w.notes, std::vector<int>{60});
  EXPECT_EQ(read_wps("A\r\n99999999999\r\n").bad_line, 2);   // past 32 bits

  const WgsRead g = read_wgs("654321-1D\r\n0\r\n1\r\n");
  EXPECT_EQ(g.bad_line, 4);
  EXPECT_EQ(g.frets, (std::vector<int>{0, 1}));
}

TEST(PlayStyleFiles, WpsAndWgsRoundTripAndOutOfRangeValuesLatchNothing) {
  Instrument piano;
  for (int n : {0, 60, 64, 119}) piano.pushed.pressed[std::size_t(n)] = true;
  const std::string wps = wps_text("A-1D", piano);
  EXPECT_EQ(wps, "A-1D\r\n0\r\n60\r\n64\r\n119\r\n");
  EXPECT_EQ(read_wps(wps).notes, (std::vector<int>{0, 60, 64, 119}));
  // Notes outside 0 to 127 are dropped without stopping the reading, so 128 and -1 vanish and the
  // bad line stays 0. A plus sign is accepted, and so is a last line without a line end.
  const WpsRead odd = read_wps("X\n 64 \n128\n-1\n+7\n127");
  EXPECT_EQ(odd.bad_line, 0);
  EXPECT_EQ(odd.notes, (std::vector<int>{64, 7, 127}));
  const WpsRead style_only = read_wps("2-0.25L");
  EXPECT_EQ(style_only.style, "2-0.25L");
  EXPECT_TRUE(style_only.notes.empty());

  Instrument guitar;
  guitar.guitpushed = {0, 1, 0, 2, 3, -1};
  const std::string wgs = wgs_text("654321-1D", guitar);
  EXPECT_EQ(wgs, "654321-1D\r\n0\r\n1\r\n0\r\n2\r\n3\r\n-1\r\n");
  EXPECT_EQ(read_wgs(wgs).frets, (std::vector<int>{0, 1, 0, 2, 3, -1}));
  // A fret above 20 or below -1 becomes -1 instead of being dropped, because its place in the list
  // has to hold for the frets after it.
  EXPECT_EQ(read_wgs("S\n20\n21\n-7\n0\n0\n2147483647\n").frets, (std::vector<int>{20, -1, -1, 0, 0, -1}));
}

// The length comes in milliseconds and is written in seconds, 5800 as 5.8S. PL and SA lines, in
// small letters too, get 1 as their first number, the one the LT line carries. P lines, comments
// and empty lines pass unchanged, so P 2 keeps its 2.
TEST(TestPlayProgram, PianoHeaderAndTheLinesMovedToTheTriangle) {
  const std::vector<std::string> lines = {
      "PL 1,0,0S,0.8S,0", "pl 7,0,0.5S,1S,4", "SA 3,1,2", "P 1,0,0S,0", "// a comment", "P 2,0,1S,0", "", "PL 5"};
  const std::vector<std::string> want = {"N 44100,16,1,5.8S", "LT 1,44100,16,1,0.16,0.5", "SF 1,0.01S,0.02S",
                                         "PL 1,0,0S,0.8S,0", "PL 1,0,0.5S,1S,4", "SA 1,1,2", "P 1,0,0S,0",
                                         "// a comment", "P 2,0,1S,0", "", "PL 1"};
  EXPECT_EQ(test_play_program(kPiano, 1, 5800, lines), want);
  EXPECT_EQ(test_play_program(kGuitar, 1, 1, {}),
            (std::vector<std::string>{"N 44100,16,1,0.001S", "LT 1,44100,16,1,0.16,0.5", "SF 1,0.01S,0.02S"}));
}

TEST(TestPlayProgram, DrumHeaderHasTheNineNoiseDrumsAndKeepsOnlyTheirHits) {
  const std::vector<std::string> lines = {"P 3,0,0S,0", "P 11,0,1S,0", "P 12,0,1S,0", "P 2,0,1S,0", "P 30,0,0S,0",
                                          "p 5,0,2S,0"};
  const std::vector<std::string> out = test_play_program(kDrums, 3, 2500, lines);
  // One N line, then 25 for the drums: seven with LN, ST and SF and two hi-hats without ST, 21 +
  // 4. The slices below rely on this size, hence ASSERT.
  ASSERT_EQ(out.size(), 1u + 25u + lines.size());
  const std::vector<std::string> head(out.begin(), out.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"N 44100,16,1,2.5S", "LN 3,44100,16,1,0.5,0.001S", "ST 3,-66",
                                            "SF 3,0.001S,0.032S", "LN 4,44100,16,1,0.5,0.008S", "ST 4,-48",
                                            "SF 4,0.001S,0.128S", "LN 5,44100,16,1,0.5,0.004S"}));
  // the two hi-hats have no ST line
  EXPECT_EQ(std::vector<std::string>(out.begin() + 13, out.begin() + 17),
            (std::vector<std::string>{"LN 7,44100,16,1,0.2,0.012S", "SF 7,0.001S,0.011S", "LN 8,44100,16,1,0.3,0.24S",
                                      "SF 8,0.01S,0.23S"}));
  EXPECT_EQ(std::vector<std::string>(out.begin() + 23, out.begin() + 26),
            (std::vector<std::string>{"LN 11,44100,16,1,0.3,0.30S", "ST 11,-2", "SF 11,0.03S,0.27S"}));
  // Hits on numbers outside 3 to 11 turn into empty lines instead of being removed, so the later
  // lines keep their positions. A kept line stays as typed, small p included.
  EXPECT_EQ(std::vector<std::string>(out.begin() + 26, out.end()),
            (std::vector<std::string>{"P 3,0,0S,0", "P 11,0,1S,0", "", "", "", "p 5,0,2S,0"}));
}

}  // namespace
