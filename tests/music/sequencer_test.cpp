// The script expansion and the sequencer step, driven through recording sinks with the timers
// stepped by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "music/engine.h"
#include "music_fixture.h"

namespace {
using music_test::Bench;
using music_test::Event;
using music_test::msg;

// Note-ons of one channel with the step they were struck at.
std::vector<Event> note_ons(const Bench& b, int channel) {
  std::vector<Event> out;
  // A MIDI note-on with velocity 0 is a release, so it is left out of the strikes.
  for (const Event& e : b.sinks.live_events)
    if ((e.message & 0xFF) == std::uint32_t(0x90 | channel) && ((e.message >> 16) & 0x7F) > 0) out.push_back(e);
  return out;
}
int note_of(std::uint32_t m) { return int((m >> 8) & 0x7F); }

// Plays the source script once, start to end, stepping the timer by hand.
void play_through(Bench& b, const std::vector<std::string>& source) {
  music::Engine& e = b.engine;
  e.c.source = source;
  // With the random theme off the given source is what gets played, and without auto-repeat the
  // timer goes off at the end of the song, which ends the loop below. The guard bounds a song that
  // would not stop.
  e.c.random_theme = false;
  e.c.auto_repeat = false;
  e.Play();
  for (int guard = 0; e.c.timer1_enabled && guard < 10000; ++guard) e.Step();
}

TEST(Sequencer, AFullPatternPlaysAScaleNoteAtEveryStep) {
  Bench b(7);
  play_through(b, {"M:ARC1:SFC100:ANA1:GFN0:SFA0:DRN0:SLN0", "P1111111111111111", "C", "C"});
  const std::vector<Event> notes = note_ons(b, 0);
  ASSERT_EQ(notes.size(), 16u);
  const std::set<int> scale = {60, 62, 64, 65, 67, 69, 71};
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(notes[std::size_t(k)].step, k);
    EXPECT_TRUE(scale.count(note_of(notes[std::size_t(k)].message))) << k;
  }
  // Sixteen notes over two bars make eight steps a bar, so steps 0 and 8 each open one. ANA1 puts
  // the root there, which is 60 for C.
  EXPECT_EQ(note_of(notes[0].message), 60);
  EXPECT_EQ(note_of(notes[8].message), 60);
  EXPECT_TRUE(b.engine.c.play_enabled);
  EXPECT_FALSE(b.engine.c.stop_enabled);
}

TEST(Expansion, SwitchesShapeTheMelody) {
  struct Row {
    const char* master;
    const char* chord;
    std::set<int> allowed;   // pitch classes, or notes when `notes` is set
    bool notes;
  };
  std::set<int> two_octaves;
  for (int n = 48; n <= 71; ++n) two_octaves.insert(n);
  // GFN1 holds the melody to A, C, E and G, which are 9, 0, 4 and 7 semitones above C. ARC2
  // spreads it over two octaves, so that row compares whole notes and not pitch classes.
  const Row rows[] = {{"M:GFN1:SFC100", "Am", {9, 0, 4, 7}, false}, {"M:ARC2:SFC100", "C", two_octaves, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.master);
    for (unsigned seed = 1; seed <= 5; ++seed) {
      Bench b(seed);
      b.engine.c.bar = 16;
      b.engine.c.source = {r.master, r.chord, r.chord, r.chord, r.chord};
      b.engine.Expand();
      for (const std::string& step : b.engine.c.melody) {
        if (step == "-") continue;
        // The last character is the octave, and 5 adds nothing: F#6 is 66 + 12 = 78. A sharp
        // pushes the digit one place on, hence back() and not a fixed index.
        const int letter = music::letter_value(step[0]) + (step[1] == '#' ? 1 : 0);
        const int note = letter + (step.back() - '5') * 12;
        EXPECT_TRUE(r.allowed.count(r.notes ? note : note % 12)) << step;
      }
    }
  }
}

TEST(Expansion, CopiesRepeatsSectionsAndSilentBars) {
  Bench b(3);
  music::Engine& e = b.engine;
  e.c.bar = 8;
  // Seven bars come of these lines. L1 copies the first bar and takes the commands of its own
  // line, and R repeats the bar before it. The section lines, the M line, L77, which names no
  // existing bar, and the empty line add none.
  e.c.source = {"/intro", "M:SFC80", "Am", "C:SAS5", "E7", "Dm", "L1:SDS5", "R", "L77", "-:DAU1", "/end", ""};
  e.Expand();
  ASSERT_EQ(e.c.chords.size(), 7u);
  ASSERT_EQ(e.c.melody.size(), 7u * 8);
  EXPECT_EQ(e.c.chords[1], "C:SAS5");
  EXPECT_EQ(e.c.chords[4], "Am:SDS5");
  EXPECT_EQ(e.c.chords[5], "Am:SDS5");   // "R" repeats the copy
  EXPECT_EQ(e.c.chords[6], "-:DAU1");
  for (int k = 0; k < 8; ++k) {
    // The copies begin at 4 * 8 = 32 and 5 * 8 = 40 and match the first bar step for step, so a
    // copied bar draws no new notes.
    EXPECT_EQ(e.c.melody[std::size_t(32 + k)], e.c.melody[std::size_t(k)]);
    EXPECT_EQ(e.c.melody[std::size_t(40 + k)], e.c.melody[std::size_t(k)]);
    EXPECT_EQ(e.c.melody[std::size_t(48 + k)], "-");
  }
  EXPECT_EQ(e.c.sfc, 80);
  EXPECT_EQ(e.coms, (std::vector<std::string>{"//intro", "//end"}));
  // Each index is the number of bars ahead of the section, so the 7 of the closing one lies just
  // past the last bar.
  EXPECT_EQ(e.comi, (std::vector<int>{0, 7}));
}

TEST(Expansion, RepeatOfMoreBarsThanExistCopiesOnlyThoseThatDo) {
  Bench b(3);
  music::Engine& e = b.engine;
  e.c.bar = 4;
  // The first R and L have no bar to copy yet and L9 names none, so they add nothing; R5 finds a
  // single bar and copies that. Two bars of 4 steps make the 8 below.
  e.c.source = {"R", "L", "Am", "R5", "L9"};
  e.Expand();
  EXPECT_EQ(e.c.chords, (std::vector<std::string>{"Am", "Am"}));
  EXPECT_EQ(e.c.melody.size(), 8u);
  for (const std::string& s : e.c.melody) EXPECT_FALSE(s.empty());
}

TEST(Expansion, PatternPositionsDecideEveryStep) {
  for (int fill : {1, 50, 100}) {
    Bench b(11);
    music::Engine& e = b.engine;
    e.c.bar = 8;
    e.c.source = {"M:SFC" + std::to_string(fill), "P1011011010110110", "G", "G"};
    e.Expand();
    ASSERT_EQ(e.c.melody.size(), 16u);
    for (int bar = 0; bar < 2; ++bar)
      for (int j = 1; j <= 8; ++j) {
        // The zeros stand at positions 2, 5 and 8 and again at 10, 13 and 16, so both bars rest on
        // the same steps. With a pattern given, the SFC value changes nothing here.
        const bool rest = j == 2 || j == 5 || j == 8;
        EXPECT_EQ(e.c.melody[std::size_t(bar * 8 + j - 1)] == "-", rest) << "fill " << fill << " step " << j;
      }
  }
}

TEST(Expansion, ChordTypesAndScales) {
  struct Row {
    const char* head;
    const char* type;
    int sixth;
  };
  // The type ends with its digit, so A7m is a plain 7 while Am7 is m7. Index 5 of the scale is the
  // sixth degree in semitones above the root: 9 for C, 8 for the other heads here, E6 and E7
  // included.
  const Row rows[] = {{"A7", "7", 8}, {"Am7", "m7", 8}, {"A7m", "7", 8}, {"Dm6", "m6", 8},
                      {"E6", "6", 8}, {"E7", "7", 8},   {"C", "", 9},    {"am", "m", 8}};
  for (const Row& r : rows) {
    EXPECT_EQ(music::chord_type(r.head), r.type) << r.head;
    EXPECT_EQ(music::scale_of(music::chord_type(r.head))[5], r.sixth) << r.head;
  }
}

// "X7" has no note letter: the root of the "C" before it stays, the scale is the seventh one.
TEST(Expansion, AHeadWithoutANoteLetterKeepsTheRootButTakesItsScale) {
  Bench b(3);
  music::Engine& e = b.engine;
  e.c.bar = 16;
  e.c.sfa = false;
  e.c.source = {"M:SFC100", "C", "X7", "X7", "X7", "X7", "X7", "X7", "X7", "X7"};
  e.Expand();
  ASSERT_EQ(e.c.melody.size(), 9u * 16);
  std::set<std::string> names;
  for (std::size_t k = 16; k < e.c.melody.size(); ++k)
    if (e.c.melody[k] != "-") names.insert(e.c.melody[k].substr(0, e.c.melody[k].size() - 1));
  const std::set<std::string> c_seventh = {"C", "D", "E", "F", "G", "G#", "A#"};
  EXPECT_TRUE(std::includes(c_seventh.begin(), c_seventh.end(), names.begin(), names.end()));
  // The major scale of C has B and no A#, so an A# shows that the seventh scale was used. Eight
  // full bars of 16 steps give it ample chances to be drawn.
  EXPECT_EQ(names.count("A#"), 1u);
}

TEST(Expansion, AnaStartsEveryBarOnTheRoot) {
  Bench b(5);
  music::Engine& e = b.engine;
  e.c.bar = 6;
  // SFC1 is the lowest fill, so a note on the first step of all four bars comes from ANA1 and not
  // from luck. The flat of Eb is written under its sharp name, D#.
  e.c.source = {"M:ANA1:SFC1", "Dm", "F", "A#7", "Eb"};
  e.Expand();
  const char* roots[] = {"D", "F", "A#", "D#"};
  for (int bar = 0; bar < 4; ++bar) {
    const std::string& first = e.c.melody[std::size_t(bar * 6)];
    EXPECT_EQ(first.substr(0, first.size() - 1), roots[bar]);
  }
}

struct BenCase : Bench {
  explicit BenCase(bool ben) {
    engine.c.bar = 4;
    // With auto_generate off the chords and melody filled in below are played as they stand, so
    // the three equal notes and the rest do not depend on the seed.
    engine.c.auto_generate = false;
    engine.c.auto_repeat = false;
    engine.c.random_theme = false;
    engine.c.drums_on = false;
    engine.c.sas = 21;
    engine.c.ben = ben;
    engine.c.chords = {"C"};
    engine.c.melody = {"E5", "E5", "E5", "-"};
    engine.Play();
    for (int guard = 0; engine.c.timer1_enabled && guard < 100; ++guard) engine.Step();
  }
  std::vector<Event> channel0() const {
    std::vector<Event> out;
    // Clearing bit 4 of the status makes 0x90 and 0x80 alike, so strikes and releases of channel 0
    // both pass; 64 is E5.
    for (const Event& e : sinks.live_events)
      if ((e.message & 0xEF) == 0x80 && (e.message >> 8 & 0x7F) == 64) out.push_back(e);
    return out;
  }
};

TEST(Sequencer, BenMergesEqualNotes) {
  const BenCase merged(true);
  const std::vector<Event> m = merged.channel0();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].message, msg(0x90, 64, 127));
  EXPECT_EQ(m[0].step, 0);
  EXPECT_EQ(m[1].message, msg(0x80, 64));
  EXPECT_EQ(m[1].step, 3);

  const BenCase struck(false);
  const std::vector<Event> s = struck.channel0();
  // Each release precedes the next strike of the same key; the other way round it would cut off
  // the note just struck.
  const std::vector<std::uint32_t> want = {msg(0x90, 64, 127), msg(0x80, 64), msg(0x90, 64, 127), msg(0x80, 64),
                                           msg(0x90, 64, 127), msg(0x80, 64)};
  ASSERT_EQ(s.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(s[k].message, want[k]) << k;
  EXPECT_EQ(s.back().step, 3);
}

TEST(Sequencer, SkippingTheFirstChordStartsAtTheSecondBar) {
  Bench b(2);
  b.engine.c.bar = 8;
  b.engine.c.ifa = true;
  play_through(b, {"Am", "E", "Am"});
  ASSERT_FALSE(b.sinks.statuses.empty());
  // Of 24 steps the first 8 are skipped, and the other 16 send one status each. The last is sent
  // when the count has already passed the third bar, hence 4/3.
  EXPECT_EQ(b.sinks.statuses.front(), "Rock minor 2/3");
  EXPECT_EQ(b.sinks.statuses.back(), "Rock minor 4/3");
  EXPECT_EQ(b.sinks.statuses.size(), 16u);
}

TEST(Sequencer, AOneBarSongThatSkipsItsBarStopsAtOnce) {
  Bench b(2);
  b.engine.c.ifa = true;
  play_through(b, {"Am"});
  EXPECT_TRUE(note_ons(b, 0).empty());
  EXPECT_TRUE(b.engine.c.play_enabled);
  EXPECT_FALSE(b.engine.c.stop_enabled);
  EXPECT_EQ(b.sinks.messages(), (std::vector<std::uint32_t>{0x7BB9, 0x7BB1, 0x7BB0}));
}

TEST(Sequencer, AStopRequestIsCarriedOutByTheNextStep) {
  Bench b(4);
  music::Engine& e = b.engine;
  e.c.source = {"M:SDS4", "Am", "Am"};
  e.c.random_theme = false;
  e.Play();
  e.Step();
  e.Step();
  ASSERT_GT(e.drumscount, 0);
  std::vector<std::uint32_t> want;
  // The list is read before the stopping step, while it still tells which drums are sounding. Each
  // one gets its own release ahead of the three all-notes-off messages.
  for (int k = 0; k < e.drumscount; ++k) want.push_back(msg(0x89, e.drumsplayed[std::size_t(k)]));
  for (std::uint32_t m : {0x7BB9u, 0x7BB1u, 0x7BB0u}) want.push_back(m);
  e.RequestStop();
  EXPECT_TRUE(e.c.play_enabled);
  const std::size_t before = b.sinks.live_events.size();
  e.Step();
  const std::vector<std::uint32_t> all = b.sinks.messages();
  EXPECT_EQ(std::vector<std::uint32_t>(all.begin() + long(before), all.end()), want);
  // The stopping step plays nothing and does not advance: two steps were played, so the counter
  // stays at 2.
  EXPECT_EQ(e.i, 2);
  EXPECT_TRUE(e.c.play_enabled);
  EXPECT_FALSE(e.c.stop_enabled);
  EXPECT_FALSE(e.c.timer1_enabled);
}

TEST(Sequencer, AutoRepeatPausesThenPlaysTheSongAgain) {
  Bench b(9);
  music::Engine& e = b.engine;
  e.c.source = {"C", "G"};
  e.c.random_theme = false;
  e.c.st = 0;   // below 1 ms: plays with 1 ms
  e.Play();
  EXPECT_EQ(e.c.timer1_interval, 1);
  const std::vector<std::string> first_melody = [&] {
    e.Step();
    return e.c.melody;
  }();
  for (int k = 1; k < 16; ++k) {
    ASSERT_TRUE(e.c.timer1_enabled);
    e.Step();
  }
  EXPECT_FALSE(e.c.timer1_enabled);
  EXPECT_TRUE(e.c.timer2_enabled);
  EXPECT_EQ(e.c.timer1_interval, 1);
  EXPECT_EQ(e.i, 0);
  // The pause between two rounds still counts as playing, so Stop remains available and Play does
  // not.
  EXPECT_FALSE(e.c.play_enabled);
  EXPECT_TRUE(e.c.stop_enabled);
  const std::vector<std::uint32_t> all = b.sinks.messages();
  EXPECT_EQ(std::vector<std::uint32_t>(all.end() - 3, all.end()), (std::vector<std::uint32_t>{0x7BB9, 0x7BB1, 0x7BB0}));
  e.PauseOver();
  EXPECT_TRUE(e.c.timer1_enabled);
  EXPECT_FALSE(e.c.timer2_enabled);
  const std::size_t before = note_ons(b, 1).size();
  e.Step();   // a new expansion over the same chords
  EXPECT_EQ(e.i, 1);
  EXPECT_GT(note_ons(b, 1).size(), before);
  EXPECT_EQ(e.c.chords, (std::vector<std::string>{"C", "G"}));
  (void)first_melody;
}

TEST(Sequencer, HandTypedPanesHaveADefinedOutcome) {
  Bench b(1);
  music::Engine& e = b.engine;
  e.c.bar = 4;
  e.c.auto_generate = false;
  e.c.random_theme = false;
  e.c.auto_repeat = false;
  e.c.drums_on = false;
  e.c.chords = {"X7", ""};   // no note letter, then an empty line: silent bars
  // In the two bars that have a chord line only D5 and F#6 carry both a note letter and an octave
  // digit; the other entries there stay silent.
  e.c.melody = {"", "Q5", "C", "C#", "D5", "-", "E", "F#6", "A4", "B4"};   // a third bar without a chord line
  e.Play();
  for (int guard = 0; e.c.timer1_enabled && guard < 100; ++guard) e.Step();
  EXPECT_TRUE(note_ons(b, 1).empty());
  const std::vector<Event> melody = note_ons(b, 0);
  ASSERT_EQ(melody.size(), 2u);
  EXPECT_EQ(note_of(melody[0].message), 62);
  EXPECT_EQ(note_of(melody[1].message), 78);
  EXPECT_EQ(e.i, 8);   // the missing chord line ends the song
  EXPECT_TRUE(e.c.play_enabled);
}

TEST(Sequencer, TheTranspositionOfItsEndReachesANotesOff) {
  Bench b(1);
  music::Engine& e = b.engine;
  e.c.bar = 2;
  e.c.auto_generate = false;
  e.c.random_theme = false;
  e.c.auto_repeat = false;
  e.c.drums_on = false;
  e.c.sas = 21;
  e.c.chords = {"C:SMN3"};
  e.c.melody = {"C5", "-"};
  e.c.transpose = 2;
  e.Play();
  e.Step();
  // A release uses the transposition in force when it is sent: C5 is struck as 60 + 2 = 62, and
  // its note-off goes out as 60 + 5 = 65.
  e.c.transpose = 5;
  e.Step();
  const std::vector<std::uint32_t> all = b.sinks.messages();
  EXPECT_EQ(all, (std::vector<std::uint32_t>{0x7BB0, msg(0xC0, 3), msg(0x90, 62, 127), msg(0x80, 65), 0x7BB9,
                                             0x7BB1, 0x7BB0}));
}
}  // namespace
