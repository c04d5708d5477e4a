// The note input instrument as plain data: bit sets, note and drum keys, cursor moves, the
// Enter chord, the drum play style, the labels and the piano key geometry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "soundsrc/note_input_kernel.h"

using namespace noteinput;

// The set is four 64-bit words with bit 0 lowest in w[0]. Bits 63 and 64 sit on both sides of a
// word boundary; 200 = 3 * 64 + 8 lands in w[3] at bit 8, and 255 at its top bit.
TEST(NoteInputBits, SetGetAcrossWordsAndOutsideTheSet) {
  uint256 a;
  // SetBit returns the changed set and leaves its argument alone, so a caller has to store the
  // result.
  for (int b : {0, 63, 64, 200, 255}) a = SetBit(a, b, 1);
  for (int b : {0, 63, 64, 200, 255}) EXPECT_EQ(GetBit(a, b), 1) << b;
  for (int b : {1, 62, 65, 128, 254}) EXPECT_EQ(GetBit(a, b), 0) << b;
  EXPECT_EQ(a.w[0], 0x8000000000000001ull);
  EXPECT_EQ(a.w[1], 1ull);
  EXPECT_EQ(a.w[3], (1ull << 8) | (1ull << 63));
  const uint256 before = a;
  // An index outside 0..255 is no error: writing there gives back the same set and reading gives
  // 0.
  EXPECT_EQ(SetBit(a, -1, 1), before);
  EXPECT_EQ(SetBit(a, 256, 1), before);
  EXPECT_EQ(GetBit(a, -1), 0);
  EXPECT_EQ(GetBit(a, 256), 0);
  a = SetBit(a, 63, 2);   // any value but 1 clears
  EXPECT_EQ(GetBit(a, 63), 0);
  EXPECT_TRUE(any_bit(a, 0));
  // The second argument of any_bit is the last bit looked at, inclusive: a lone bit 9 is missed
  // with 8 and found with 9.
  EXPECT_FALSE(any_bit(SetBit(uint256{}, 9, 1), 8));
  EXPECT_TRUE(any_bit(SetBit(uint256{}, 9, 1), 9));
}

TEST(NoteInputKeys, NoteNamesAndTheKeyTable) {
  // The octave is note / 12 - 1, so 60 is in octave 4 and 126 in octave 9 (126 % 12 = 6, F#). Note
  // 11 falls in octave -1 and shows the minus sign without a digit.
  EXPECT_EQ(note_name(60), "C4");
  EXPECT_EQ(note_name(64), "E4");
  EXPECT_EQ(note_name(11), "B-");
  EXPECT_EQ(note_name(126), "F#9");
  // The offset is in semitones from the base note that note_of_key works out; kNoKey marks a key
  // that plays nothing.
  struct Row { int vk, offset; };
  // The table is not one to one: 'A' and 188 both give 0, 'W' and '9' both give 1. Keys next to
  // note keys, such as 'Q' and '1', must still come back as kNoKey.
  const Row rows[] = {{'Z', -12}, {'2', -11}, {'M', -1}, {'A', 0}, {188, 0}, {'W', 1}, {'9', 1}, {190, 2},
                      {'0', 3},   {191, 4},   {187, 6},  {'J', 11}, {'K', 12}, {'P', 15}, {186, 16}, {222, 17},
                      {221, 18},  {'Q', kNoKey}, {'1', kNoKey}, {189, kNoKey}, {13, kNoKey}};
  for (const Row& r : rows) EXPECT_EQ(note_key_offset(r.vk), r.offset) << r.vk;
}

TEST(NoteInputKeys, NoteOfAKeyOnEachInstrument) {
  Instrument s;
  s.curpos = 60;
  // On the piano the base is the C at or below the cursor, not the cursor note itself. Cursor 60
  // is a C, so 'Z' gives 60 - 12 = 48; cursor 119 has base 108, and 108 + 18 = 126; cursor 5 has
  // base 0, so 'A' gives 0 and not 5.
  EXPECT_EQ(note_of_key(s, 'A'), 60);
  EXPECT_EQ(note_of_key(s, 'Z'), 48);
  EXPECT_EQ(note_of_key(s, 221), 78);
  s.curpos = 119;   // the top of the cursor range: keys reach 126, all inside the tables
  EXPECT_EQ(note_of_key(s, 221), 126);
  s.curpos = 5;
  EXPECT_EQ(note_of_key(s, 'Z'), -1);   // below 0: ignored
  EXPECT_EQ(note_of_key(s, 'A'), 0);

  s.instype = kGuitar;
  s.curstring = 5;   // low E (40) at fret 3: G2 (43), octave base 36
  s.curpos = 3;
  EXPECT_EQ(note_of_key(s, 'A'), 36);
  s.curstring = 0;   // E4 at fret 0: base 60
  s.curpos = 0;
  // The open string is E4 (64) with octave base 60, and 'D' adds 4, which brings it back to 64.
  EXPECT_EQ(note_of_key(s, 'D'), 64);

  // Drum notes start at 36 for 'A'. 'Z' has an offset on the piano but no drum, hence -1.
  // drum_row_of_key gives the grid row of a key, the index used with drumpushed.
  s.instype = kDrums;
  EXPECT_EQ(note_of_key(s, 'A'), 36);
  EXPECT_EQ(note_of_key(s, 'L'), 51);
  EXPECT_EQ(note_of_key(s, 'Z'), -1);
  EXPECT_EQ(drum_row_of_key('H'), 5);
}

TEST(NoteInputState, ResetClearsEveryNoteFretAndHit) {
  Instrument s;
  s.maxnote = 20;   // a reset after a change of instrument still clears the whole table
  // Each of these notes lies outside maxnote = 20 or at the very bottom, so a reset that loops
  // only up to maxnote would leave some of them latched.
  for (int n : {0, 107, 119, 126, 127}) {
    s.pushed.pressed[std::size_t(n)] = true;
    s.pushed.plstart[std::size_t(n)] = 5;
  }
  s.guitpushed[3] = 7;
  s.drumpushed[8] = SetBit(s.drumpushed[8], 255, 1);
  reset_keys(s);
  EXPECT_EQ(s.pushed.pressed, pushkey{}.pressed);
  EXPECT_EQ(s.pushed.plstart, pushkey{}.plstart);
  // An empty string is -1, because 0 is a valid latch: the open string.
  EXPECT_EQ(s.guitpushed, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(s.drumpushed[8], uint256{});
}

// One cursor move: the instrument and cursor before it, the arrows held, and the position and
// string expected afterwards.
struct MoveRow {
  int instype, maxnote, curpos, curstring;
  Arrows a;
  int want_pos, want_string;
};

TEST(NoteInputCursor, MovesStopWrapAndSplit) {
  Arrows right, left, up, down, sright, sleft, cleft;
  right.right = sright.right = true;
  left.left = sleft.left = cleft.left = true;
  up.up = true;
  down.down = true;
  sright.shift = sleft.shift = true;
  cleft.ctrl = true;
  // Piano moves stop at both ends, and Shift jumps an octave (60 to 48, 110 to the limit 119). On
  // the guitar plain Left stops at fret 0, and only Ctrl+Left steps into column -1. Guitar strings
  // and drum rows wrap round (0 to 5, 0 to 8). Drum columns wrap too, and Shift jumps a beat of 4;
  // a jump past the end goes to column 0, so 14 + 4 gives 0 and not 18 - 16 = 2.
  const MoveRow rows[] = {
      {kPiano, 119, 119, 0, right, 119, 0},   {kPiano, 119, 110, 0, sright, 119, 0},
      {kPiano, 119, 0, 0, left, 0, 0},        {kPiano, 119, 60, 0, sleft, 48, 0},
      {kPiano, 119, 60, 0, up, 60, 0},        {kGuitar, 20, 0, 0, left, 0, 0},
      {kGuitar, 20, 0, 0, cleft, -1, 0},      {kGuitar, 20, 5, 0, cleft, 4, 0},
      {kGuitar, 20, -1, 0, left, -1, 0},      {kGuitar, 20, -1, 0, right, 0, 0},
      {kGuitar, 20, 15, 0, sright, 20, 0},    {kGuitar, 20, 3, 0, up, 3, 5},
      {kGuitar, 20, 3, 5, down, 3, 0},        {kDrums, 7, 7, 0, right, 0, 0},
      {kDrums, 7, 0, 0, left, 7, 0},          {kDrums, 15, 2, 0, sright, 6, 0},
      {kDrums, 15, 14, 0, sright, 0, 0},      {kDrums, 7, 0, 0, up, 0, 8},
      {kDrums, 7, 0, 8, down, 0, 0},
  };
  for (const MoveRow& r : rows) {
    Instrument s;
    s.instype = r.instype;
    s.maxnote = r.maxnote;
    s.curpos = r.curpos;
    s.curstring = r.curstring;
    // 16 is the number of piano keys in view and 4 the number of drum columns Shift jumps over.
    // The other instruments get the same arguments but the expected values do not depend on them.
    move_cursor(s, r.a, 16, 4);
    SCOPED_TRACE(testing::Message() << "type " << r.instype << " from " << r.curpos << "/" << r.curstring);
    EXPECT_EQ(s.curpos, r.want_pos);
    EXPECT_EQ(s.curstring, r.want_string);
  }
}

TEST(NoteInputCursor, PianoViewFollowsTheCursor) {
  Instrument s;
  s.curpos = 65;
  // startpos is the first key in view, so with 16 keys the view covers 50 to 65 and the cursor
  // stands on its last key.
  s.startpos = 50;
  Arrows right;
  right.right = true;
  move_cursor(s, right, 16, 4);   // 66 is the 17th key from 50: the view scrolls by one
  EXPECT_EQ(s.startpos, 51);
  Arrows sleft;
  sleft.left = sleft.shift = true;
  // An octave down from 66 is 54, still inside the view 51 to 66, so the view must not move.
  move_cursor(s, sleft, 16, 4);
  EXPECT_EQ(s.curpos, 54);
  EXPECT_EQ(s.startpos, 51);
  s.curpos = 40;
  // A cursor left of the view pulls startpos down to itself. Further on, 130 is first cut to
  // maxnote 119, and ten keys ending there start at 110: the cursor is limited before the view is
  // placed.
  clamp_after_resize(s, 16);
  EXPECT_EQ(s.startpos, 40);
  s.curpos = 130;
  clamp_after_resize(s, 10);
  EXPECT_EQ(s.curpos, 119);
  EXPECT_EQ(s.startpos, 110);
  s.instype = kGuitar;
  s.maxnote = 20;
  // The guitar's lower limit is -1, the splitting column, not 0.
  s.curpos = -3;
  clamp_after_resize(s, 10);
  EXPECT_EQ(s.curpos, -1);
}

TEST(NoteInputChord, PianoAndGuitarNotes) {
  Instrument s;
  s.curpos = 60;
  // With nothing latched the chord is the note under the cursor. Once keys are latched the cursor
  // note is no longer added: 60 is missing from the next result.
  EXPECT_EQ(chord_notes(s, false), std::vector<int>{60});
  s.pushed.pressed[67] = s.pushed.pressed[64] = s.pushed.pressed[124] = true;   // 124 is past the cursor range
  EXPECT_EQ(chord_notes(s, false), (std::vector<int>{64, 67}));

  s = Instrument{};
  s.instype = kGuitar;
  s.maxnote = 20;
  s.curstring = 1;
  s.curpos = 2;
  EXPECT_EQ(chord_notes(s, false), std::vector<int>{61});   // B3 + 2
  s.curpos = -1;                                             // the splitting column: a semitone below the open string
  EXPECT_EQ(chord_notes(s, true), std::vector<int>{58});
  // guitpushed is indexed by string with the high E at 0: open E4 gives 64, and fret 3 on the low
  // E gives 40 + 3 = 43.
  s.guitpushed[0] = 0;
  s.guitpushed[5] = 3;
  EXPECT_EQ(chord_notes(s, false), (std::vector<int>{43, 64}));   // string 6 first
  EXPECT_TRUE(chord_notes(s, true).empty());                       // Shift: only the cursor string, not latched
  s.curstring = 5;
  EXPECT_EQ(chord_notes(s, true), std::vector<int>{43});
}

TEST(NoteInputText, DrumStyleAndLabels) {
  // The nine digits play the nine drum rows, and the delay after them is size / beat: 8 / 4 = 2, 7
  // / 4 = 1.75. The quotient is cut after three decimals, not rounded: 8 / 3 gives 2.666 and 1 /
  // 64 = 0.015625 gives 0.015.
  EXPECT_EQ(drum_style(8, 4), "123456789-2D");
  EXPECT_EQ(drum_style(7, 4), "123456789-1.75D");
  EXPECT_EQ(drum_style(16, 4), "123456789-4D");
  EXPECT_EQ(drum_style(8, 3), "123456789-2.666D");
  EXPECT_EQ(drum_style(1, 64), "123456789-0.015D");
  Instrument s;
  s.curpos = 60;
  EXPECT_EQ(cursor_label(s, 4), "C4");
  s.instype = kGuitar;
  s.curpos = 0;
  // The guitar label counts strings from 1 and frets from 0.
  EXPECT_EQ(cursor_label(s, 4), "1:0 (E4)");
  s.curpos = -1;
  EXPECT_EQ(cursor_label(s, 4), "");
  s.instype = kDrums;
  s.curpos = 6;
  // Drum columns are shown from 1: column 6 with 4 to the beat is beat 6 / 4 + 1 = 2, step 6 % 4 +
  // 1 = 3, and the seventh column overall.
  EXPECT_EQ(cursor_label(s, 4), "2:3 (7)");
}

TEST(NoteInputPiano, KeyWidthAndTheEFBoundary) {
  EXPECT_EQ(piano_key_width(269), 30);
  EXPECT_EQ(piano_key_width(352), 30);
  EXPECT_EQ(piano_key_width(453), 40);
  for (int nw : {30, 40, 47}) {
    for (int start : {0, 50}) {
      SCOPED_TRACE(testing::Message() << "nw " << nw << " start " << start);
      // A key has two pairs of edges: x0/x1 on a grid of nw per semitone, lx0/lx1 on a grid of
      // seven equal white keys per octave. At nw = 30 the line between E and F would fall 150 from
      // the C on the first and 3 * 360 / 7 = 154 on the second, so the two have to be brought
      // together.
      const PianoKey e = piano_key(64, start, nw), f = piano_key(65, start, nw);
      EXPECT_TRUE(e.white && f.white);
      EXPECT_EQ(e.x1, e.lx1);    // E's right edge is one line through both bands
      EXPECT_EQ(f.x0, f.lx0);
      EXPECT_EQ(e.x1, f.x0);
      EXPECT_EQ(e.lx1, f.lx0);
      const PianoKey c = piano_key(60, start, nw), d = piano_key(62, start, nw);
      // C and D touch in the white-key band, while the black key 61 stands between them on the
      // semitone grid.
      EXPECT_EQ(c.lx1, d.lx0);
      EXPECT_FALSE(piano_key(61, start, nw).white);
    }
  }
  const PianoKey c = piano_key(60, 50, 30);
  // (60 - 50) * 30 = 300. The white-key edge gives 1800 - 1500 = 300 as well, since both grids
  // meet at a C.
  EXPECT_EQ(c.x0, 300);
  EXPECT_EQ(c.lx0, 35 * 360 / 7 - 1500);   // white index 35 at 51.43 px per white key
}

TEST(NoteInputMetronome, PeriodsRangesAndLabels) {
  // The period is 60000 / tempo in milliseconds, cut to a whole number: 140 gives 428, not 429.
  EXPECT_EQ(noteinput::metro_period(120), 500);
  EXPECT_EQ(noteinput::metro_period(1200), 50);
  EXPECT_EQ(noteinput::metro_period(10), 6000);
  EXPECT_EQ(noteinput::metro_period(140), 428);
  // Each input goes through all four limits: tempo 10..1200, first size 1..256, second size 1..64,
  // quantiser 0..64. Zero stays valid for the quantiser alone, where it means off and is labelled
  // "---".
  const struct { int in, tempo, a, b, q; } rows[] = {
      {300, 300, 256, 64, 64}, {5000, 1200, 256, 64, 64}, {0, 10, 1, 1, 0}, {-5, 10, 1, 1, 0}, {50, 50, 50, 50, 50}};
  for (const auto& r : rows) {
    EXPECT_EQ(noteinput::clamp_tempo(r.in), r.tempo) << r.in;
    EXPECT_EQ(noteinput::clamp_size_a(r.in), r.a) << r.in;
    EXPECT_EQ(noteinput::clamp_size_b(r.in), r.b) << r.in;
    EXPECT_EQ(noteinput::clamp_quant(r.in), r.q) << r.in;
  }
  EXPECT_EQ(noteinput::quant_label(0), "---");
  EXPECT_EQ(noteinput::quant_label(16), "1/16");
}

TEST(NoteInputMetronome, DrumsOfABar) {
  // Plays one bar through the caller's side of the metronome: take the drum for the step, then
  // advance the step. Steps count from 1 and must be back at 1 after a of them.
  auto bar = [](int a, int b) {
    std::vector<int> d;
    int step = 1;
    for (int i = 0; i < a; ++i) {
      d.push_back(noteinput::metro_drum(step, a, b));
      step = noteinput::metro_next_step(step, a);
    }
    EXPECT_EQ(step, 1);
    return d;
  };
  // The last step of the bar gives 38, the end of an inner group of b gives 36, and the rest give
  // 42. Step 8 is both the last one and a multiple of 4; the bar end wins.
  EXPECT_EQ(bar(8, 4), (std::vector<int>{42, 42, 42, 36, 42, 42, 42, 38}));
  EXPECT_EQ(bar(3, 3), (std::vector<int>{42, 42, 38}));
  EXPECT_EQ(bar(1, 1), (std::vector<int>{38}));
}

// The first tick only sets the reference; a late tick delays one beat, the grid stays.
TEST(NoteInputMetronome, ScheduleAdvancesByWholePeriods) {
  std::uint32_t ot = 0;
  EXPECT_FALSE(noteinput::metro_tick(ot, 1000, 120));
  EXPECT_EQ(ot, 1000u);
  EXPECT_FALSE(noteinput::metro_tick(ot, 1499, 120));
  EXPECT_TRUE(noteinput::metro_tick(ot, 1500, 120));
  EXPECT_EQ(ot, 1500u);
  // The reference moves to the beat that was due, 2000, and not to 2130. Storing the late time
  // would push the next beat to 2630 instead of 2500.
  EXPECT_TRUE(noteinput::metro_tick(ot, 2130, 120));   // 130 ms late
  EXPECT_EQ(ot, 2000u);
  EXPECT_FALSE(noteinput::metro_tick(ot, 2499, 120));
  EXPECT_TRUE(noteinput::metro_tick(ot, 2500, 120));
  // across the 32-bit wrap of the tick count
  ot = 0xFFFFFF00u;
  // The new tick count wraps to 244, below the reference. An unsigned difference still gives 500,
  // where comparing the two counts directly would see no beat.
  EXPECT_TRUE(noteinput::metro_tick(ot, 0xFFFFFF00u + 500u, 120));
  EXPECT_EQ(ot, 0xFFFFFF00u + 500u);
  // a tick at 0 still starts the clock (0 means "not started")
  ot = 0;
  EXPECT_FALSE(noteinput::metro_tick(ot, 0, 120));
  EXPECT_NE(ot, 0u);
}

TEST(NoteInputMetronome, CirclesFitTheStrip) {
  const noteinput::MetroCircles wide = noteinput::metro_circles(317, 39, 4);
  // s is half the distance between circle centres, the smaller of what the height allows (39 / 2 =
  // 19) and what the width allows (317 / 8 = 39). With 64 circles the width decides: 317 / 128 =
  // 2.
  EXPECT_EQ(wide.s, 19);
  // x1 is the first centre: the row of four is 152 wide, leaving 82 on the left, plus half a
  // spacing gives 101.
  EXPECT_EQ(wide.x1, (317 - 2 * 19 * 4) / 2 + 19);
  EXPECT_EQ(wide.y, 19);
  EXPECT_EQ(wide.r, 9);
  const noteinput::MetroCircles many = noteinput::metro_circles(317, 39, 64);
  EXPECT_EQ(many.s, 2);
  EXPECT_LE(many.x1 - many.s + 2 * many.s * 64, 317);
  EXPECT_GE(many.x1 - many.s, 0);
}

TEST(NoteInputLines, SecondsFormat) {
  // 1005 needs its fraction padded to "005" before the trailing zeros go, or it would read 1.5.
  // -250 has to keep its sign though its whole part is 0.
  const std::pair<int, const char*> rows[] = {{0, "0"},      {800, "0.8"}, {1005, "1.005"}, {1500, "1.5"},
                                              {2000, "2"},   {-250, "-0.25"}, {-3010, "-3.01"}, {125, "0.125"}};
  for (const auto& [ms, text] : rows) EXPECT_EQ(noteinput::ms_to_s(ms), text) << ms;
  EXPECT_EQ(noteinput::up3ms("5"), "005");
  EXPECT_EQ(noteinput::cut_zeros("500"), "5");
  // cut_zeros leaves one zero of an all-zero text instead of an empty string.
  EXPECT_EQ(noteinput::cut_zeros("000"), "0");
  EXPECT_EQ(noteinput::pl_line(1, -250, "0.8", -5), "PL 1,0,-0.25S,0.8S,-5");
  EXPECT_EQ(noteinput::p_line(3, 1000), "P 3,0,1S,0");
}

namespace {
using Lines = std::vector<std::string>;
// Latches the given notes and puts the cursor on 60, which matters for an empty list and for
// Shift, where the cursor note is used.
noteinput::Instrument piano_chord(std::initializer_list<int> notes) {
  noteinput::Instrument s;
  s.curpos = 60;
  for (int n : notes) s.pushed.pressed[std::size_t(n)] = true;
  return s;
}
noteinput::Instrument guitar_frets() {
  noteinput::Instrument s;
  s.instype = noteinput::kGuitar;
  s.maxnote = 20;
  // From the high E down: 64, 59 + 1 = 60, 55, 50 + 2 = 52, 45 + 3 = 48, and the low E not
  // latched. The last field of a PL line is the distance from 60, hence 4, 0, -5, -8, -12.
  s.guitpushed = {0, 1, 0, 2, 3, -1};
  return s;
}
}  // namespace

TEST(NoteInputLines, WorkedExamplesOfThePlayStyle) {
  noteinput::AddSettings set;
  // 'A' plays the whole chord at once and 1D then waits 1000 ms. The offset for the next insertion
  // takes up that wait only with autoadvance.
  noteinput::AddResult r = noteinput::add_notes("A-1D", piano_chord({60, 64, 67}), set);
  EXPECT_EQ(r.lines, (Lines{"PL 1,0,0S,0.8S,0", "PL 1,0,0S,0.8S,4", "PL 1,0,0S,0.8S,7"}));
  EXPECT_EQ(r.curoff, 0);
  set.autoadvance = true;
  EXPECT_EQ(noteinput::add_notes("A-1D", piano_chord({60, 64, 67}), set).curoff, 1000);

  set = {};
  // Each note starts 30 ms after the one before. The unlatched string 6 takes up no shift, so
  // string 5 starts at 0.
  set.curshift = 30;
  r = noteinput::add_notes("654321-1D", guitar_frets(), set);
  EXPECT_EQ(r.lines, (Lines{"PL 1,0,0S,0.8S,-12", "PL 1,0,0.03S,0.8S,-8", "PL 1,0,0.06S,0.8S,-5",
                            "PL 1,0,0.09S,0.8S,0", "PL 1,0,0.12S,0.8S,4"}));
  set.comments = true;
  EXPECT_EQ(noteinput::add_notes("654321-1D", guitar_frets(), set).lines.front(), "//654321");

  set = {};
  noteinput::Instrument g = guitar_frets();
  g.guitpushed = {0, 0, 0, 0, 0, 0};
  // An L part sets both the wait and the length of the notes before it: 0.5L makes each note 0.5S
  // long and starts the second strum at 0.5S. The low E is 40 - 60 = -20.
  r = noteinput::add_notes("654321-0.5L-123456-0.5L", g, set);
  ASSERT_EQ(r.lines.size(), 12u);
  EXPECT_EQ(r.lines[0], "PL 1,0,0S,0.5S,-20");
  EXPECT_EQ(r.lines[6], "PL 1,0,0.5S,0.5S,4");
  EXPECT_EQ(r.curoff, 0);
  set.autoadvance = true;
  EXPECT_EQ(noteinput::add_notes("654321-0.5L-123456-0.5L", g, set).curoff, 1000);

  set = {};
  noteinput::Instrument d;
  d.instype = noteinput::kDrums;
  d.maxnote = 7;
  // Hits in columns 0 and 4 at 4 columns to the beat fall at 0 and 1 s; the whole pattern of 8
  // columns moves the offset by 2000.
  d.drumpushed[0] = noteinput::SetBit(noteinput::SetBit({}, 0, 1), 4, 1);
  set.autoadvance = true;
  set.curshift = 70;   // no part in the grid timing
  r = noteinput::add_notes(noteinput::drum_style(8, 4), d, set);
  EXPECT_EQ(r.lines, (Lines{"P 1,0,0S,0", "P 1,0,1S,0"}));
  EXPECT_EQ(r.curoff, 2000);
}

TEST(NoteInputLines, PlayStyleEdgesAndErrors) {
  noteinput::AddSettings set;
  set.autoadvance = true;
  set.curoff = 300;
  const noteinput::Instrument p = piano_chord({60, 64});
  EXPECT_TRUE(noteinput::add_notes("", p, set).lines.empty());
  EXPECT_EQ(noteinput::add_notes("", p, set).curoff, 300);
  // An empty part between two separators is skipped, not reported as an error.
  EXPECT_EQ(noteinput::add_notes("1--2", p, set).lines, noteinput::add_notes("1-2", p, set).lines);
  set = {};
  set.curshift = 10;
  // digit 0 is the whole chord; a digit past the chord writes nothing but still delays
  EXPECT_EQ(noteinput::add_notes("0", p, set).lines, noteinput::add_notes("A", p, set).lines);
  EXPECT_EQ(noteinput::add_notes("31", p, set).lines, (Lines{"PL 1,0,0.01S,0.8S,0"}));
  // no latched note: the cursor note
  EXPECT_EQ(noteinput::add_notes("a", piano_chord({}), set).lines, (Lines{"PL 1,0,0S,0.8S,0"}));
  // Shift keeps only the cursor note of the piano
  set.shift = true;
  // The latched 55 comes first and is left out, but it still takes its 10 ms shift, so 60 starts
  // at 0.01S.
  EXPECT_EQ(noteinput::add_notes("A", piano_chord({55, 60, 64}), set).lines, (Lines{"PL 1,0,0.01S,0.8S,0"}));
  set = {};
  set.curoff = -250;
  EXPECT_EQ(noteinput::add_notes("1", p, set).lines, (Lines{"PL 1,0,-0.25S,0.8S,0"}));

  // errors name the part; lines before stay, the offset keeps what it reached
  struct Bad {
    int instype;
    const char* style;
    const char* part;
    std::size_t lines;
    int curoff;
  };
  // In "1-xL" the bad part is "1": notes look ahead to the L part for their length, so they fail
  // before a line is written. "10" on the guitar writes string 1 and then stops at 0, and "7" is
  // past the six strings. In "1-1D-x" the 1000 already waited is kept even without autoadvance.
  const Bad bad[] = {{noteinput::kPiano, "1-aD", "aD", 1, 0},   {noteinput::kPiano, "1-1D-x", "x", 1, 1000},
                     {noteinput::kPiano, "1-xL", "1", 0, 0},    {noteinput::kGuitar, "7", "7", 0, 0},
                     {noteinput::kGuitar, "10", "10", 1, 0},    {noteinput::kDrums, "0", "0", 0, 0},
                     {noteinput::kPiano, "1-D", "D", 1, 0},     {noteinput::kPiano, "1-1.5.5D", "1.5.5D", 1, 0}};
  for (const Bad& b : bad) {
    noteinput::Instrument s = b.instype == noteinput::kGuitar ? guitar_frets() : p;
    s.instype = b.instype;
    const noteinput::AddResult r = noteinput::add_notes(b.style, s, {});
    EXPECT_TRUE(r.error) << b.style;
    EXPECT_EQ(r.bad_part, b.part) << b.style;
    EXPECT_EQ(r.lines.size(), b.lines) << b.style;
    EXPECT_EQ(r.curoff, b.curoff) << b.style;
  }
}

TEST(NoteInputLines, RecordingTimesAndTheQuantiser) {
  // 120 bpm, 1/4 of a beat: a grid of 125 ms, halves to even, no zero length
  const struct { std::int64_t s, u, qs, qu; } rows[] = {
      {0, 0, 0, 125}, {62, 40, 0, 125}, {63, 190, 125, 250}, {187, 437, 125, 375}, {188, 1000, 250, 1000}};
  for (const auto& r : rows) {
    const noteinput::RecTimes t = noteinput::quantise(r.s, r.u, 4, 120);
    EXPECT_EQ(t.start, r.qs) << r.s;
    EXPECT_EQ(t.len, r.qu) << r.u;
  }
  // With the quantiser off both values pass through, a zero length included.
  EXPECT_EQ(noteinput::quantise(37, 0, 0, 120).start, 37);
  EXPECT_EQ(noteinput::quantise(37, 0, 0, 120).len, 0);
  // 1/3 of a beat at 100 bpm: 200 ms
  EXPECT_EQ(noteinput::quantise(299, 301, 3, 100).start, 200);
  EXPECT_EQ(noteinput::quantise(299, 301, 3, 100).len, 400);
  // exact halves go to the even step
  EXPECT_EQ(noteinput::quantise(300, 100, 3, 100).start, 400);
  EXPECT_EQ(noteinput::quantise(300, 100, 3, 100).len, 200);
  EXPECT_EQ(noteinput::quantise(500, 700, 3, 100).start, 400);
  EXPECT_EQ(noteinput::quantise(500, 700, 3, 100).len, 800);
  // The arguments are the tick counts of the key press, the recording start and the release. A key
  // held since before the start counts from the start: 1800 - 1000 = 800.
  noteinput::RecTimes t = noteinput::recorded_times(1500, 1000, 1800);
  EXPECT_EQ(t.start, 500);
  EXPECT_EQ(t.len, 300);
  t = noteinput::recorded_times(900, 1000, 1800);   // pressed before the recording start
  EXPECT_EQ(t.start, 0);
  EXPECT_EQ(t.len, 800);
  t = noteinput::recorded_times(0xFFFFFFF0u, 0xFFFFFF00u, 0x10u);   // across the wrap
  EXPECT_EQ(t.start, 0xF0);
  EXPECT_EQ(t.len, 0x20);
}

TEST(NoteInputLines, ProgramLengthFromItsLines) {
  // The length is in milliseconds and at least 1, so a program without notes still gives a sound
  // of nonzero length.
  EXPECT_EQ(noteinput::program_time_len({}), 1);
  EXPECT_EQ(noteinput::program_time_len({"// comment", "N 1,2"}), 1);
  EXPECT_EQ(noteinput::program_time_len({"PL 1,0,0S,0.8S,0", "PL 1,0,0S,0.8S,4", "PL 1,0,0S,0.8S,7"}), 800);
  // A P line has no length field and counts as 500 ms: 1000 + 500 = 1500, later than the PL line's
  // end at 750.
  EXPECT_EQ(noteinput::program_time_len({"P 1,0,1S,0", "PL 1,0,0.25S,0.5S,0"}), 1500);
  // a field without "S" keeps the previous value; "s" counts too
  EXPECT_EQ(noteinput::program_time_len({"PL 1,0,2s,1S,0", "PL 1,0,x,0.5,0"}), 3000);
  // The line name must be in capitals: the "pl" line is passed over and the end stays 2000 + 500.
  EXPECT_EQ(noteinput::program_time_len({"PL 1,0,2S,0.5S,0", "pl 1,0,9S,9S,0"}), 2500);
}
