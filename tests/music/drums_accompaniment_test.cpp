// Drum rhythms with their ending figures, chord voicing with the accompaniment styles, and the
// tables' sizes.
#include <gtest/gtest.h>

#include "music/engine.h"
#include "music/tables.h"
#include "music_fixture.h"

namespace {
using music_test::Bench;
using music_test::msg;

// Notes struck on a channel at each step of a bar-long (or longer) run of one stage.
std::vector<std::vector<int>> strikes(Bench& b, int channel, int steps, bool drums) {
  std::vector<std::vector<int>> out;
  music::Engine& e = b.engine;
  // The stages find bar starts through songsize, so it has to agree with the bar size the test
  // chose.
  e.songsize = e.c.bar;
  // The loop drives the engine's own step counter, which the stages read. The event log is emptied
  // at each step, so what remains belongs to that step alone.
  for (e.i = 0; e.i < steps; ++e.i) {
    b.sinks.live_events.clear();
    if (drums) {
      e.drumscount = 0;
      e.DrumStage();
    } else {
      e.AccompanimentStage();
    }
    std::vector<int> notes;
    // The low byte holds status and channel, the next one the note: 0x642499 is a note-on for
    // channel 9 with note 0x24, which is 36. Note-offs and controllers are left out.
    for (const auto& ev : b.sinks.live_events)
      if ((ev.message & 0xFF) == std::uint32_t(0x90 | channel)) notes.push_back(int(ev.message >> 8 & 0x7F));
    out.push_back(notes);
  }
  return out;
}

TEST(Tables, RowCounts) {
  EXPECT_EQ(music::kRhythms.size(), 40u);
  EXPECT_EQ(music::kStyles.size(), 30u);
  EXPECT_EQ(music::kInstruments.size(), 128u);
  int class1 = 0, class2 = 0;
  for (std::uint8_t c : music::kInstvol) {
    class1 += c == 1;
    class2 += c == 2;
  }
  EXPECT_EQ(class1, 76);
  EXPECT_EQ(class2, 16);
  // Number 5 on each page selects the ending figure and has no rhythm row. That leaves 10 rhythms
  // on each of 4 pages, the 40 rows counted above.
  for (int page = 0; page < 4; ++page)
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(music::rhythm_of(page, n) != nullptr, n != 5) << page << " " << n;
}

TEST(Drums, RockFourRepeatsEveryFourSteps) {
  Bench b;
  b.engine.c.bar = 8;
  b.engine.MakeCommand("SDS4");
  const auto s = strikes(b, 9, 16, true);
  // Order within a step matters, since whole vectors are compared. Sixteen steps cover two bars,
  // so the four-step group must also carry on across the bar line.
  const std::vector<std::vector<int>> group = {{42, 36, 40}, {35}, {42, 36}, {35}};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(s[std::size_t(k)], group[std::size_t(k % 4)]) << k;
}

TEST(Drums, EveryBarStartSilencesChannelNineBeforeItsNotesAtTheDrumLevel) {
  Bench b;
  b.engine.c.bar = 8;
  b.engine.c.kit = "16";
  b.engine.MakeCommand("SDS1");
  b.engine.songsize = 8;
  // Nine steps reach the start of the second bar: 0 and 8 are bar starts, and the steps between
  // must not send All Notes Off.
  for (b.engine.i = 0; b.engine.i < 9; ++b.engine.i) {
    b.sinks.live_events.clear();
    b.engine.DrumStage();
    const auto m = b.sinks.messages();
    if (b.engine.i == 0) {
      // The first step also sets the kit, with bank select and program change ahead of the
      // silence. At step 8 the kit is unchanged, so the silence itself comes first.
      EXPECT_EQ(std::vector<std::uint32_t>(m.begin(), m.begin() + 4),
                (std::vector<std::uint32_t>{msg(0xB9, 0), msg(0xC9, 16), 0x7BB9, msg(0x99, 36, 100)}));
    } else if (b.engine.i == 8) {
      EXPECT_EQ(m.front(), 0x7BB9u);
    } else {
      EXPECT_TRUE(std::find(m.begin(), m.end(), 0x7BB9u) == m.end());
    }
  }
}

TEST(Drums, EndingFiguresComeFirst) {
  struct Row {
    const char* commands;
    const char* variant;
    int bar, p;
    std::vector<int> notes;
  };
  // The first command picks the rhythm and the second, number 5 of the same page, adds the ending.
  // In the SDS1 rows the figure stands before the shared notes 36 and 42: variant "2" adds 38 at
  // step 5, and 49 with 38 at step 7.
  const Row rows[] = {
      {"SDS1:SDS5", "0", 8, 7, {49, 36, 42}},
      {"SDS1:SDS5", "2", 8, 5, {38, 36, 42}},
      {"SDS1:SDS5", "2", 8, 7, {49, 38, 36, 42}},
      {"SDS108:SDS105", "1", 8, 7, {}},             // pop variant "1" needs a longer bar
      {"SDS208:SDS205", "2", 8, 1, {40}},
      {"SDS208:SDS205", "2", 8, 2, {}},
      {"SDS308:SDS305", "2", 8, 6, {51}},
      {"SDS308:SDS305", "2", 8, 7, {49}},
      {"SDS308:SDS305", "x", 8, 7, {}},             // no such variant: no figure
      {"SDS308:SDS305", "1", 16, 15, {51}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.commands) + " " + r.variant + " p=" + std::to_string(r.p));
    Bench b;
    b.engine.c.bar = r.bar;
    b.engine.c.variant = r.variant;
    b.engine.MakeCommand(r.commands);
    // The run starts at step 0 and goes through p, as in playing, but only the last step is
    // compared.
    EXPECT_EQ(strikes(b, 9, r.p + 1, true)[std::size_t(r.p)], r.notes);
  }
}

TEST(Drums, ShortBarsNeverReachTheLongRules) {
  for (int rhythm : {201, 202, 203, 204, 206, 207, 209, 210, 211, 304, 306, 307, 309, 310, 311}) {
    Bench b;
    b.engine.c.bar = 8;
    b.engine.MakeCommand("SDS" + std::to_string(rhythm));
    Bench wide;
    wide.engine.c.bar = 16;
    wide.engine.MakeCommand("SDS" + std::to_string(rhythm));
    // An eight-step bar must repeat the first half of the sixteen-step one: its step 12 has to
    // equal step 4 of the wide bar. A rule meant for steps 8 to 15 would show up here as a
    // difference.
    const auto eight = strikes(b, 9, 16, true), sixteen = strikes(wide, 9, 16, true);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(eight[std::size_t(k)], sixteen[std::size_t(k % 8)]) << rhythm << " " << k;
  }
}

TEST(Drums, OffSendsNothingAndAKitThatIsNoNumberKeepsTheKit) {
  Bench b;
  b.engine.c.drums_on = false;
  strikes(b, 9, 4, true);
  EXPECT_TRUE(b.sinks.live_events.empty());
  b.engine.c.drums_on = true;
  b.engine.c.kit = "8";
  b.engine.songsize = 8;
  // Step 1 is no bar start, which shows that a changed kit is sent in the middle of a bar too.
  b.engine.i = 1;
  b.engine.DrumStage();
  // This text gives no number, so the last kit, 8, stays in force and no second program change
  // follows.
  b.engine.c.kit = "eight";
  b.engine.DrumStage();
  EXPECT_EQ(b.engine.lastbank, 8);
  int kit_changes = 0;
  for (std::uint32_t m : b.sinks.messages()) kit_changes += (m & 0xFF) == 0xC9;
  EXPECT_EQ(kit_changes, 1);
}

TEST(Voicing, ChordTonesAndStyles) {
  struct Row {
    const char* chord;
    int style, aoc;
    bool dau;
    std::vector<int> at0;
  };
  // Octaves move by 12: "Bb" with aoc 1 starts at 46 + 12 = 58. With dau each tone is doubled an
  // octave higher, so 36 and 48 become 36, 48, 48, 60. The case of the "m" decides the third: "am"
  // has 48, "aM" has 49. An unknown root such as "H7" strikes nothing.
  const Row rows[] = {
      {"E7", 3, 0, false, {40}},        {"C", 5, 0, true, {36, 48, 48, 60}},
      {"Am", 1, 0, false, {45, 48, 52}}, {"am", 1, 0, false, {45, 48, 52}},
      {"aM", 1, 0, false, {45, 49, 52}}, {"A#7", 1, 0, false, {46, 50, 53}},
      {"Bb", 1, 1, false, {58, 62, 65}}, {"Dm6", 21, 0, false, {}},
      {"-", 5, 0, false, {}},            {"", 5, 0, false, {}},
      {"H7", 5, 0, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.chord);
    Bench b;
    b.engine.c.bar = 8;
    b.engine.c.sas = r.style;
    b.engine.c.aoc = r.aoc;
    b.engine.c.dau = r.dau;
    b.engine.sacc = r.chord;
    EXPECT_EQ(strikes(b, 1, 1, false)[0], r.at0);
  }
  // The fourth tone depends on the chord: a seventh adds 10 (40 to 50 in E7), a sixth adds 9 (38
  // to 47 in Dm6), and a plain triad takes the octave (36 to 48 in C).
  const struct {
    const char* chord;
    std::vector<int> tones;
  } full[] = {{"E7", {40, 44, 47, 50}}, {"Dm6", {38, 41, 45, 47}}, {"A#7", {46, 50, 53, 56}}, {"C", {36, 40, 43, 48}}};
  for (const auto& f : full) {
    Bench b;
    b.engine.c.bar = 8;
    b.engine.c.sas = 3;   // 1-3-5-12 on the half-bar phase
    b.engine.sacc = f.chord;
    const auto s = strikes(b, 1, 4, false);
    EXPECT_EQ((std::vector<int>{s[0][0], s[1][0], s[2][0], s[3][0]}), f.tones) << f.chord;
  }
}

TEST(Voicing, StyleOneStrikesOnTheHalfBarAndReleasesAfterOneStep) {
  Bench b;
  music::Engine& e = b.engine;
  e.c.bar = 8;
  e.sacc = "Am";
  e.MakeCommand("VVA80");
  e.songsize = 8;
  std::vector<std::uint32_t> all;
  for (e.i = 0; e.i < 8; ++e.i) {
    e.AccompanimentStage();
  }
  all = b.sinks.messages();
  // 80 in hexadecimal is 128, so the first chord sounds at 110 x 128 / 255 = 55.2, cut to 55. The
  // second chord, on the half bar, is back at the full 110.
  const int v0 = int(110 * 128 / 255.0);
  const std::vector<std::uint32_t> want = {
      msg(0x91, 45, v0),  msg(0x91, 48, v0),  msg(0x91, 52, v0),  msg(0x81, 45), msg(0x81, 48), msg(0x81, 52),
      msg(0x91, 45, 110), msg(0x91, 48, 110), msg(0x91, 52, 110), msg(0x81, 45), msg(0x81, 48), msg(0x81, 52)};
  // The whole log is compared in order, so an additional or missing message fails as well.
  EXPECT_EQ(all, want);
}

TEST(Voicing, StyleSevenPlaysAsWrittenAndTonesOutsideTheRangeAreDropped) {
  Bench b;
  b.engine.c.bar = 8;
  b.engine.c.sas = 7;
  b.engine.sacc = "C";
  const auto s = strikes(b, 1, 8, false);
  const std::vector<int> want = {36, 40, 43, 40, 48, 40, 43, 40};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s[std::size_t(k)], std::vector<int>{want[std::size_t(k)]}) << k;

  Bench low;
  low.engine.c.bar = 8;
  low.engine.c.sas = 5;
  low.engine.c.aoc = -5;
  low.engine.c.transpose = 3;
  low.engine.sacc = "C";
  strikes(low, 1, 2, false);
  // A MIDI data byte must stay below 0x80. A negative tone that was merely masked would break
  // this: -21 becomes 0xEB.
  for (std::uint32_t m : low.sinks.messages()) EXPECT_LT((m >> 8) & 0xFF, 0x80u);
  EXPECT_TRUE(low.sinks.messages().empty());   // 36 - 60 + 3 and 48 - 60 + 3: both below 0
}
}  // namespace
