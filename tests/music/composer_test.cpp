// The composer over many seeded songs, and the fixed themes.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "music/engine.h"
#include "music_fixture.h"
#include "platform/base/cp1251.h"

namespace {
using music_test::Bench;
using music_test::msg;

// Every value of a code in the section command lists of a script.
std::vector<int> values_of(const std::vector<std::string>& script, const std::string& code) {
  // Results keep script order and duplicates, because lines are read in sequence and matches
  // within a line from left to right.
  std::vector<int> out;
  // The colon ties the code to the start of a command, and at least one digit must follow:
  // "M:SAN38" gives 38, while a bare ":SAN" gives nothing. A leading minus belongs to the number.
  const std::regex re(":" + code + "(-?[0-9]+)");
  for (const std::string& line : script)
    for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it)
      out.push_back(std::stoi((*it)[1]));
  return out;
}

TEST(Composer, BassFamilyKeepsEveryProgramInItsFamily) {
  // The settings stay fixed and only the seed varies, so the seed printed with a failure is enough
  // to reproduce it.
  for (unsigned seed = 1; seed <= 50; ++seed) {
    Bench b(seed);
    b.engine.settings.Atools = 4;
    b.engine.settings.Avstup = 1;
    b.engine.settings.randacc = 2;
    b.engine.Compose(5);
    const std::vector<int> programs = values_of(b.engine.c.source, "SAN");
    const std::vector<int> melody = values_of(b.engine.c.source, "SMN");
    // The range check below would pass on an empty list, so at least one SAN value must exist. The
    // bounds 32 to 39 are the General MIDI bass programs counted from zero.
    ASSERT_FALSE(programs.empty());
    for (const std::vector<int>* list : {&programs, &melody})
      for (int p : *list) EXPECT_TRUE(p >= 32 && p <= 39) << "seed " << seed << " program " << p;
  }
}

TEST(Composer, HipHopStepLengthsAndChordSetsOfTheTone) {
  // Names are compared exactly, so a chord outside the minor set, or one spelled another way,
  // fails.
  const std::set<std::string> minor = {"Am", "E", "Dm", "E7", "F", "G", "C", "A7", "A#7", "B7", "E6", "Dm6"};
  for (unsigned seed = 1; seed <= 50; ++seed) {
    Bench b(seed);
    b.engine.settings.Agenre = 2;
    b.engine.settings.Astyle = 0;
    b.engine.Compose(5);
    EXPECT_EQ(b.engine.genre, 2);
    // The start value lies outside the accepted range, so a script without an "M:ST" line fails
    // the check instead of passing unnoticed. If several such lines occur, the last one counts.
    int st = -1;
    for (const std::string& line : b.engine.c.source)
      if (line.rfind("M:ST", 0) == 0) st = std::stoi(line.substr(4));
    EXPECT_TRUE(st >= 120 && st <= 189) << st;
    EXPECT_EQ(b.sinks.statuses.back(), "Hip-hop minor");
    b.engine.Expand();
    // A bar entry may carry commands after its chord: "Am:SDS1" is cut to "Am". Without a colon,
    // find gives npos and substr keeps the whole entry.
    for (const std::string& chord : b.engine.c.chords)
      EXPECT_TRUE(minor.count(chord.substr(0, chord.find(':')))) << chord;
  }
}

TEST(Composer, NoCoupletsAndNoIntroGiveNoBars) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    Bench b(seed);
    // These two are the least and greatest couplet count, so equal values leave nothing to chance.
    b.engine.settings.Akuplet = b.engine.settings.Bkuplet = 0;
    b.engine.settings.Avstup = 0;
    b.engine.settings.Azakl = 0;
    b.engine.Compose(5);
    b.engine.Expand();
    EXPECT_TRUE(b.engine.c.chords.empty());
    EXPECT_EQ(b.engine.coms.size(), 2u);   // "/intro" and "/couplet" stand alone
  }
}

TEST(Composer, WithoutVariableVolumeEverySectionIsFlat) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    Bench b(seed);
    b.engine.settings.varvol = 0;
    b.engine.settings.Avstup = 1;
    b.engine.Compose(5);
    EXPECT_EQ(b.engine.vv, 0);
    int lists = 0;
    for (const std::string& line : b.engine.c.source) {
      // Only section command lists carry DAU; chord lines, headings and the rest are passed over.
      if (line.find(":DAU") == std::string::npos) continue;
      ++lists;
      // The three bare codes take 3 x 4 = 12 characters, so this is exactly the end of the list.
      // Codes without a number after them mean no volume pattern is set.
      const std::string tail = line.substr(line.size() - 12);
      EXPECT_EQ(tail, ":VVM:VVA:VVD") << line;
    }
    // Without this the test would pass on a script in which no command list was found.
    EXPECT_GT(lists, 0);
  }
}

TEST(Composer, ASongPlansItsSectionsInOrder) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    Bench b(seed);
    b.engine.settings.Avstup = 1;
    // Least and greatest are both 2, which fixes the number of couplets and lets the whole section
    // order be compared below.
    b.engine.settings.Akuplet = 2;
    b.engine.settings.Bkuplet = 2;
    b.engine.settings.Apripev = 1;
    b.engine.settings.Azakl = 0;
    b.engine.Compose(5);
    const std::vector<std::string>& s = b.engine.c.source;
    // The first three lines have fixed places: drum rhythm, drum kit, then step length. The kit is
    // one of two values, so both are accepted.
    EXPECT_EQ(s[0].rfind("M:SDS", 0), 0u);
    EXPECT_TRUE(s[1] == "M:SPN16" || s[1] == "M:SPN0");
    EXPECT_EQ(s[2].rfind("M:ST", 0), 0u);
    std::vector<std::string> sections;
    for (const std::string& line : s)
      if (line[0] == '/') sections.push_back(line);
    EXPECT_EQ(sections, (std::vector<std::string>{"/intro", "/couplet", "/refrain", "/fill-intro", "/couplet repeat",
                                                  "/refrain repeat"}));
    // Melody holds one entry per step and chords one per bar, so their sizes must differ by
    // exactly the factor songsize.
    b.engine.Expand();
    // Every bar exists: copies only name bars made before them.
    EXPECT_EQ(b.engine.c.melody.size(), b.engine.c.chords.size() * std::size_t(b.engine.songsize));
    EXPECT_GE(b.engine.c.bar, 2);
    EXPECT_LE(b.engine.c.bar, 16);
  }
}

TEST(Themes, PunkRockSelectsItsInstrumentsAndRhythm) {
  Bench b(3);
  b.engine.Compose(4);
  EXPECT_EQ(b.engine.c.smn, 29);
  EXPECT_EQ(b.engine.c.san, 30);
  // Messages are packed with the status in the low byte: 0x7BB0 is controller 0x7B, All Notes Off,
  // on channel 0. Each channel is silenced before its program changes.
  EXPECT_EQ(b.sinks.messages(), (std::vector<std::uint32_t>{0x7BB0, msg(0xC0, 29), 0x7BB1, msg(0xC1, 30)}));
  EXPECT_EQ(b.engine.c.rhythm[0], 2);
  EXPECT_TRUE(b.engine.c.pattern_on);
  EXPECT_EQ(b.engine.c.pattern, "1011101010111010");
  EXPECT_EQ(b.engine.c.sas, 5);
  EXPECT_EQ(b.engine.c.sfc, 25);
  EXPECT_TRUE(b.engine.c.stop_enabled == false && b.engine.stop);
}

TEST(Themes, EightiesWritesItsScript) {
  Bench b(5);
  b.engine.Compose(0);
  std::vector<std::string> s = b.engine.c.source;
  // The script is kept in Windows-1251, while the literals here are UTF-8; without the conversion
  // the Russian headings would not match.
  for (std::string& line : s) line = cp1251::to_utf8(line);
  ASSERT_GT(s.size(), 3u);
  // The kit and the step length depend on the seed. They are checked on their own and then placed
  // into the expected script, so the rest can be compared literally.
  const std::string spn = s[1], st = s[2];
  EXPECT_TRUE(spn == "M:SPN0" || spn == "M:SPN16");
  ASSERT_EQ(st.rfind("M:ST", 0), 0u);
  const int step = std::stoi(st.substr(4));
  EXPECT_TRUE(step >= 160 && step < 220);
  std::vector<std::string> want = {"/настройки", spn, st, "M:SDV100", "M:SAV110", "M:SMV127", "M:SAN38", "M:SMN80",
                                   "M:SAS4", "M:SLN1", "M:SFA0", "M:IFA0", "M:GFN1", "M:ANA1", "M:SFC50", "M:AOC0",
                                   "M:ARC1", "M:BEN1", "M:DRN0", "/интро", "P10001000", "Am:SDS3", "R", "F", "E:SDS5",
                                   "/куплет", "P", "Am:SDS1", "Am", "E7", "E7", "Dm", "R", "Am", "Am", "/припев",
                                   "F7:SDS1", "F7", "Am", "R", "L13", "L14", "E7", "E7:SDS5", "/проигрыш", "P10001000",
                                   "Am:SDS3", "R", "F", "E:SDS5", "/куплет", "P", "Am:SDS1", "Am", "E7", "E7", "Dm",
                                   "R", "Am", "Am", "/припев"};
  // Counting bars from 1, the intro takes 1-4, the couplet 5-12 and the refrain 13-20, so L13 to
  // L20 repeat the whole first refrain.
  for (int n = 13; n <= 20; ++n) want.push_back("L" + std::to_string(n));
  want.insert(want.end(), {"/проигрыш", "P10001000"});
  // Bars 21-24 are the first fill, which followed that refrain.
  for (int n = 21; n <= 24; ++n) want.push_back("L" + std::to_string(n));
  want.insert(want.end(), {"/припев", "P"});
  // The closing refrain plays its first half twice and then the whole: 4 + 4 + 8 = 16 bars.
  for (auto [from, to] : {std::pair{13, 16}, std::pair{13, 16}, std::pair{13, 20}})
    for (int n = from; n <= to; ++n) want.push_back("L" + std::to_string(n));
  want.insert(want.end(), {"/концовка", "P10000000", "Am:SDS3", "Am", "Am", "Am:SDS5", "Am:SDV0:SMV90:SAV90",
                           "Am:SMV70:SAV70", "Am:SMV50:SAV50", "Am:SMV30:SAV30", "Am:SMV0:SAV0"});
  EXPECT_EQ(s, want);
  b.engine.Expand();
  // Expanding runs the header commands, so the engine now holds the step length and programs the
  // script names.
  EXPECT_EQ(b.engine.c.st, step);
  EXPECT_EQ(b.engine.c.san, 38);
  EXPECT_EQ(b.engine.c.smn, 80);
}
}  // namespace
