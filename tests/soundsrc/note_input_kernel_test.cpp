// The note input instrument as plain data: bit sets, note and drum keys, cursor moves, the
// Enter chord, the drum play style, the labels and the piano key geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soundsrc/note_input_kernel.h"

using namespace noteinput;

TEST(NoteInputBits, SetGetAcrossWordsAndOutsideTheSet) {
  uint256 a;
  for (int b : {0, 63, 64, 200, 255}) a = SetBit(a, b, 1);
  for (int b : {0, 63, 64, 200, 255}) EXPECT_EQ(GetBit(a, b), 1) << b;
  for (int b : {1, 62, 65, 128, 254}) EXPECT_EQ(GetBit(a, b), 0) << b;
  EXPECT_EQ(a.w[0], 0x8000000000000001ull);
  EXPECT_EQ(a.w[1], 1ull);
  EXPECT_EQ(a.w[3], (1ull << 8) | (1ull << 63));
  const uint256 before = a;
  EXPECT_EQ(SetBit(a, -1, 1), before);
  EXPECT_EQ(SetBit(a, 256, 1), before);
  EXPECT_EQ(GetBit(a, -1), 0);
  EXPECT_EQ(GetBit(a, 256), 0);
  a = SetBit(a, 63, 2);   // any value but 1 clears
  EXPECT_EQ(GetBit(a, 63), 0);
  EXPECT_TRUE(any_bit(a, 0));
  EXPECT_FALSE(any_bit(SetBit(uint256{}, 9, 1), 8));
  EXPECT_TRUE(any_bit(SetBit(uint256{}, 9, 1), 9));
}

TEST(NoteInputKeys, NoteNamesAndTheKeyTable) {
  EXPECT_EQ(note_name(60), "C4");
  EXPECT_EQ(note_name(64), "E4");
  EXPECT_EQ(note_name(11), "B-");
  EXPECT_EQ(note_name(126), "F#9");
  struct Row { int vk, offset; };
  const Row rows[] = {{'Z', -12}, {'2', -11}, {'M', -1}, {'A', 0}, {188, 0}, {'W', 1}, {'9', 1}, {190, 2},
                      {'0', 3},   {191, 4},   {187, 6},  {'J', 11}, {'K', 12}, {'P', 15}, {186, 16}, {222, 17},
                      {221, 18},  {'Q', kNoKey}, {'1', kNoKey}, {189, kNoKey}, {13, kNoKey}};
  for (const Row& r : rows) EXPECT_EQ(note_key_offset(r.vk), r.offset) << r.vk;
}

TEST(NoteInputKeys, NoteOfAKeyOnEachInstrument) {
  Instrument s;
  s.curpos = 60;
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
  EXPECT_EQ(note_of_key(s, 'D'), 64);

  s.instype = kDrums;
  EXPECT_EQ(note_of_key(s, 'A'), 36);
  EXPECT_EQ(note_of_key(s, 'L'), 51);
  EXPECT_EQ(note_of_key(s, 'Z'), -1);
  EXPECT_EQ(drum_row_of_key('H'), 5);
}

TEST(NoteInputState, ResetClearsEveryNoteFretAndHit) {
  Instrument s;
  s.maxnote = 20;   // a reset after a change of instrument still clears the whole table
  for (int n : {0, 107, 119, 126, 127}) {
    s.pushed.pressed[std::size_t(n)] = true;
    s.pushed.plstart[std::size_t(n)] = 5;
  }
  s.guitpushed[3] = 7;
  s.drumpushed[8] = SetBit(s.drumpushed[8], 255, 1);
  reset_keys(s);
  EXPECT_EQ(s.pushed.pressed, pushkey{}.pressed);
  EXPECT_EQ(s.pushed.plstart, pushkey{}.plstart);
  EXPECT_EQ(s.guitpushed, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(s.drumpushed[8], uint256{});
}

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
    move_cursor(s, r.a, 16, 4);
    SCOPED_TRACE(testing::Message() << "type " << r.instype << " from " << r.curpos << "/" << r.curstring);
    EXPECT_EQ(s.curpos, r.want_pos);
    EXPECT_EQ(s.curstring, r.want_string);
  }
}

TEST(NoteInputCursor, PianoViewFollowsTheCursor) {
  Instrument s;
  s.curpos = 65;
  s.startpos = 50;
  Arrows right;
  right.right = true;
  move_cursor(s, right, 16, 4);   // 66 is the 17th key from 50: the view scrolls by one
  EXPECT_EQ(s.startpos, 51);
  Arrows sleft;
  sleft.left = sleft.shift = true;
  move_cursor(s, sleft, 16, 4);
  EXPECT_EQ(s.curpos, 54);
  EXPECT_EQ(s.startpos, 51);
  s.curpos = 40;
  clamp_after_resize(s, 16);
  EXPECT_EQ(s.startpos, 40);
  s.curpos = 130;
  clamp_after_resize(s, 10);
  EXPECT_EQ(s.curpos, 119);
  EXPECT_EQ(s.startpos, 110);
  s.instype = kGuitar;
  s.maxnote = 20;
  s.curpos = -3;
  clamp_after_resize(s, 10);
  EXPECT_EQ(s.curpos, -1);
}

TEST(NoteInputChord, PianoAndGuitarNotes) {
  Instrument s;
  s.curpos = 60;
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
  s.guitpushed[0] = 0;
  s.guitpushed[5] = 3;
  EXPECT_EQ(chord_notes(s, false), (std::vector<int>{43, 64}));   // string 6 first
  EXPECT_TRUE(chord_notes(s, true).empty());                       // Shift: only the cursor string, not latched
  s.curstring = 5;
  EXPECT_EQ(chord_notes(s, true), std::vector<int>{43});
}

TEST(NoteInputText, DrumStyleAndLabels) {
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
  EXPECT_EQ(cursor_label(s, 4), "1:0 (E4)");
  s.curpos = -1;
  EXPECT_EQ(cursor_label(s, 4), "");
  s.instype = kDrums;
  s.curpos = 6;
  EXPECT_EQ(cursor_label(s, 4), "2:3 (7)");
}

TEST(NoteInputPiano, KeyWidthAndTheEFBoundary) {
  EXPECT_EQ(piano_key_width(269), 30);
  EXPECT_EQ(piano_key_width(352), 30);
  EXPECT_EQ(piano_key_width(453), 40);
  for (int nw : {30, 40, 47}) {
    for (int start : {0, 50}) {
      SCOPED_TRACE(testing::Message() << "nw " << nw << " start " << start);
      const PianoKey e = piano_key(64, start, nw), f = piano_key(65, start, nw);
      EXPECT_TRUE(e.white && f.white);
      EXPECT_EQ(e.x1, e.lx1);    // E's right edge is one line through both bands
      EXPECT_EQ(f.x0, f.lx0);
      EXPECT_EQ(e.x1, f.x0);
      EXPECT_EQ(e.lx1, f.lx0);
      const PianoKey c = piano_key(60, start, nw), d = piano_key(62, start, nw);
      EXPECT_EQ(c.lx1, d.lx0);
      EXPECT_FALSE(piano_key(61, start, nw).white);
    }
  }
  const PianoKey c = piano_key(60, 50, 30);
  EXPECT_EQ(c.x0, 300);
  EXPECT_EQ(c.lx0, 35 * 360 / 7 - 1500);   // white index 35 at 51.43 px per white key
}
