// The note router through its three sinks, the delta-time writer, the seconds text and the
// command language.
#include <gtest/gtest.h>

#include "music/engine.h"
#include "music_fixture.h"

namespace {
using music_test::Bench;
using music_test::msg;

TEST(Router, AnInstrumentAlreadyCurrentSendsNothingInAnySink) {
  for (int sink = 0; sink < 3; ++sink) {
    SCOPED_TRACE(sink);
    Bench b;
    b.engine.saving = sink;
    b.engine.c.smn = 5;
    b.engine.InstrumentChange(0);
    const std::size_t live = b.sinks.live_events.size(), bytes = b.sinks.tracks[0].size(),
                      lines = b.sinks.wbr_lines.size();
    // Without this check the comparisons below would also pass for an engine that never sends the
    // change at all.
    EXPECT_GT(live + bytes + lines, 0u);
    b.engine.InstrumentChange(0);
    EXPECT_EQ(b.sinks.live_events.size(), live);
    EXPECT_EQ(b.sinks.tracks[0].size(), bytes);
    EXPECT_EQ(b.sinks.wbr_lines.size(), lines);
  }
}

TEST(Router, LiveMessagesOfNotesInstrumentsAndKits) {
  Bench b;
  b.engine.c.san = 33;
  b.engine.InstrumentChange(1);
  b.engine.PlayNote(0, 60, 100);
  b.engine.StopNote(0, 60);
  b.engine.ChangeBank(16);
  b.engine.ChangeBank(16);
  b.engine.PlayNote(9, 36, 90);
  // The low byte is the status, so 0x7BB1 is controller 123, all notes off, on channel 1, sent
  // ahead of the new program. A kit change is a bank select and a program on channel 9, and the
  // second ChangeBank(16) adds nothing.
  const std::vector<std::uint32_t> want = {0x7BB1, msg(0xC1, 33), msg(0x90, 60, 100), msg(0x80, 60),
                                           msg(0xB9, 0),  msg(0xC9, 16), msg(0x99, 36, 90)};
  EXPECT_EQ(b.sinks.messages(), want);
  EXPECT_EQ(b.engine.drumscount, 1);
  EXPECT_EQ(b.engine.drumsplayed[0], 36);
}

TEST(Router, DataBytesNeverCarryAStatusBit) {
  Bench b;
  for (int sink : {0, 1}) {
    // 128 is 0x80, whose top bit would read as a status byte, and -3 has no seven-bit form. Such
    // keys, programs and kits are dropped whole, so neither sink gets part of a message.
    b.engine.saving = sink;
    b.engine.PlayNote(1, 128, 100);
    b.engine.StopNote(1, 128);
    b.engine.PlayNote(1, -3, 100);
    b.engine.StopNote(1, -3);
    b.engine.c.smn = 200;
    b.engine.InstrumentChange(0);
    b.engine.ChangeBank(130);
  }
  EXPECT_TRUE(b.sinks.live_events.empty());
  EXPECT_TRUE(b.sinks.tracks[0].empty());
  EXPECT_TRUE(b.sinks.tracks[1].empty());
  EXPECT_TRUE(b.sinks.tracks[9].empty());
  b.engine.saving = 0;
  b.engine.PlayNote(0, 64, 300);   // a level above 127 is held to it
  EXPECT_EQ(b.sinks.messages().back(), msg(0x90, 64, 127));
}

TEST(Router, TheSecondEventOfAPairHasDeltaZero) {
  Bench b;
  b.engine.saving = 1;
  b.engine.deltamul = 12;
  b.engine.i = 3;
  b.engine.c.smn = 7;
  b.engine.InstrumentChange(0);
  b.engine.i = 5;
  b.engine.ChangeBank(8);
  // Step 3 times 12 gives the first delta, 36. Channel 9 keeps a time of its own: its first delta
  // is 5 * 12 = 60, counted from the start of the song and not from the change on channel 0.
  EXPECT_EQ(b.sinks.tracks[0], (std::vector<std::uint8_t>{36, 0xB0, 0x7B, 0x00, 0, 0xC0, 7}));
  EXPECT_EQ(b.sinks.tracks[9], (std::vector<std::uint8_t>{60, 0xB9, 0x00, 0x00, 0, 0xC9, 8}));
  b.engine.i = 6;
  b.engine.PlayNote(9, 42, 80);
  b.engine.StopNote(9, 42);
  // The last eight bytes are two events of delta, status, key and level. One step after the kit
  // change gives 12, and the release in the same step gives 0.
  const std::vector<std::uint8_t> tail(b.sinks.tracks[9].end() - 8, b.sinks.tracks[9].end());
  EXPECT_EQ(tail, (std::vector<std::uint8_t>{12, 0x99, 42, 80, 0, 0x89, 42, 0}));
}

// The file takes every note-on and note-off as the router is sent them: a silent strike
// (velocity 0) and a release of a key that is not down included.
TEST(Router, AFileTakesEveryNoteOnAndOffAsSent) {
  Bench b;
  b.engine.saving = 1;
  b.engine.deltamul = 12;
  b.engine.StopNote(9, 36);      // never struck
  b.engine.PlayNote(9, 38, 0);   // silent
  b.engine.i = 1;
  b.engine.StopNote(9, 38);
  b.engine.PlayNote(0, 42, 80);
  b.engine.PlayNote(0, 42, 0);
  b.engine.StopNote(0, 42);      // already released by the silent strike
  EXPECT_EQ(b.sinks.tracks[9], (std::vector<std::uint8_t>{0, 0x89, 36, 0, 0, 0x99, 38, 0, 12, 0x89, 38, 0}));
  EXPECT_EQ(b.sinks.tracks[0], (std::vector<std::uint8_t>{12, 0x90, 42, 80, 0, 0x90, 42, 0, 0, 0x80, 42, 0}));
}

TEST(Router, SaveVal7WritesVariableLengthQuantities) {
  struct Row {
    std::uint32_t value;
    std::vector<std::uint8_t> bytes;
  };
  // Each byte carries seven bits, highest group first, with the top bit set on all but the last:
  // 128 is 1 * 128 + 0, hence 0x81 0x00, and 16384 is the first value to need three bytes.
  const Row rows[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x81, 0x00}}, {16383, {0xFF, 0x7F}},
                      {16384, {0x81, 0x80, 0x00}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    Bench b;
    b.engine.SaveVal7(r.value, 1);
    EXPECT_EQ(b.sinks.tracks[1], r.bytes);
  }
}

TEST(Router, WbrLinesOfMelodyAndDrums) {
  Bench b;
  b.engine.saving = 2;
  b.engine.c.st = 250;
  b.engine.i = 4;
  b.engine.PlayNote(0, 67, 127);
  EXPECT_TRUE(b.sinks.wbr_lines.empty());   // a note is written when it ends
  b.engine.i = 8;
  b.engine.StopNote(0, 67);
  b.engine.StopNote(0, 67);                 // not sounding: nothing
  b.engine.PlayNote(9, 35, 127);
  b.engine.PlayNote(9, 44, 100);
  // The melody note starts at 4 * 250 ms, 1S, lasts four steps, 1S, and ends with its key less 60,
  // 67 - 60 = 7. Drum strikes need no release: they are written at 8 * 250 ms, 2S, each after a
  // line with its level over 127.
  const std::vector<std::string> want = {"PL 1,0,1S,1S,7", "SA 3,1", "P 3,0,2S,-12", "SA 7,0.78740157480315",
                                         "P 7,0,2S,0"};
  EXPECT_EQ(b.sinks.wbr_lines, want);
}

TEST(Router, AWbrNoteStruckAgainWhileSoundingFirstClosesTheOlderOne) {
  Bench b;
  b.engine.saving = 2;
  b.engine.c.st = 100;
  b.engine.i = 2;
  b.engine.PlayNote(1, 48, 127);
  b.engine.i = 7;
  b.engine.PlayNote(1, 48, 127);
  b.engine.vv = 0;
  b.engine.i = 9;
  b.engine.StopNote(1, 48);
  // The second strike, at step 7, ends the first note: start 2 * 100 ms, length 5 * 100 ms. The
  // release at step 9 then closes the newer note, 0.2S long.
  const std::vector<std::string> want = {"SA 2,1", "PL 2,0,0.2S,0.5S,-12", "PL 2,0,0.7S,0.2S,-12"};
  EXPECT_EQ(b.sinks.wbr_lines, want);
}

TEST(Router, WbrInstrumentChangeIsRecordedAsComments) {
  Bench b;
  b.engine.saving = 2;
  b.engine.c.san = 25;
  b.engine.InstrumentChange(1);
  const std::vector<std::string> want = {"//changing bass instrument", "//to 25.  AcousticSteelGuitar",
                                         "//LT 2,44100,16,1,0.5,0.5", "//SF 2,0.01S,0.02S"};
  EXPECT_EQ(b.sinks.wbr_lines, want);
}

TEST(Router, MidiShutUpSilencesTheThreeChannels) {
  Bench b;
  b.engine.MIDIshutup();
  EXPECT_EQ(b.sinks.messages(), (std::vector<std::uint32_t>{0x7BB0, 0x7BB1, 0x7BB9}));
}

TEST(SecondsText, Rows) {
  struct Row {
    int ms;
    const char* text;
  };
  // The thousandths of 62 are padded on the left, or it would read 0.62, while 1500 loses its
  // trailing zeros.
  const Row rows[] = {{3000, "3"}, {1500, "1.5"}, {250, "0.25"}, {62, "0.062"}, {-1250, "-1.25"}, {0, "0"}};
  for (const Row& r : rows) EXPECT_EQ(music::MsToS(r.ms), r.text) << r.ms;
  EXPECT_EQ(music::Up3Ms("5"), "005");
  EXPECT_EQ(music::CutZeros("000"), "0");
  EXPECT_EQ(music::number_text(100 / 127.0), "0.78740157480315");
  EXPECT_EQ(music::number_text(1.0), "1");
}

TEST(Commands, TheCodesOfTheTableSetTheirControls) {
  Bench b;
  music::Engine& e = b.engine;
  e.MakeCommand("SDS5");
  EXPECT_TRUE(e.c.ending);
  EXPECT_EQ(e.c.rhythm[0], 1);
  e.MakeCommand("SDS3");
  EXPECT_FALSE(e.c.ending);
  EXPECT_EQ(e.c.rhythm[0], 3);
  // Elements between colons run from left to right: 207 puts 7 at index 2, and the 105 after it
  // leaves drum_page at 1.
  e.MakeCommand("SDS207:SDS105");
  EXPECT_EQ(e.c.rhythm[2], 7);
  EXPECT_EQ(e.c.drum_page, 1);
  EXPECT_TRUE(e.c.ending);

  e.MakeCommand("VVM80");
  EXPECT_DOUBLE_EQ(e.vol0int[0], 128 / 255.0);
  for (int k = 1; k < 16; ++k) EXPECT_DOUBLE_EQ(e.vol0int[std::size_t(k)], 1.0);
  EXPECT_TRUE(e.c.vvm_on);
  EXPECT_EQ(e.c.vvm, "80");
  e.MakeCommand("VVM");
  EXPECT_DOUBLE_EQ(e.vol0int[0], 1.0);
  EXPECT_FALSE(e.c.vvm_on);
  // Two hex digits make one entry, and a lone last digit still counts as one: 00 gives 0 and F
  // gives 15 / 255.
  e.MakeCommand("VVD00F");
  EXPECT_DOUBLE_EQ(e.vol9int[0], 0.0);
  EXPECT_DOUBLE_EQ(e.vol9int[1], 15 / 255.0);

  // Numbers out of range are held to the nearest limit and not skipped: 9 becomes 5, 0 becomes 1,
  // -7 becomes -5.
  e.MakeCommand("ARC9:SFC0:AOC-7:SDV200:SAV-1:SMV64");
  EXPECT_EQ(e.c.arc, 5);
  EXPECT_EQ(e.c.sfc, 1);
  EXPECT_EQ(e.c.aoc, -5);
  EXPECT_EQ(e.c.sdv, 127);
  EXPECT_EQ(e.c.sav, 0);
  EXPECT_EQ(e.c.smv, 64);

  e.MakeCommand("ST120");
  EXPECT_EQ(e.c.st, 120);
  EXPECT_EQ(e.c.timer1_interval, 120);

  e.MakeCommand("SLN1::SFA1");
  EXPECT_TRUE(e.c.sln);
  EXPECT_TRUE(e.c.sfa);

  e.MakeCommand("P1010");
  EXPECT_TRUE(e.c.pattern_on);
  EXPECT_FALSE(e.c.sln_enabled);
  // A bare P switches the pattern off but keeps its text.
  e.MakeCommand("P");
  EXPECT_FALSE(e.c.pattern_on);
  EXPECT_TRUE(e.c.sln_enabled);
  EXPECT_EQ(e.c.pattern, "1010");

  e.MakeCommand("SAS17:SPN25:DAU1:IFA1:GFN1:ANA1:BEN1:DRN1");
  EXPECT_EQ(e.c.sas, 17);
  EXPECT_EQ(e.c.kit, "25");
  EXPECT_TRUE(e.c.dau && e.c.ifa && e.c.gfn && e.c.ana && e.c.ben && e.c.drn);
}

TEST(Commands, ANumberThatDoesNotParseSkipsTheElement) {
  Bench b;
  music::Engine& e = b.engine;
  // A number must parse to its end, so 12a is not taken as 12. A skipped element does not stop the
  // later ones: ARC3 still applies after ARCx.
  e.MakeCommand("ARCx:ST:SFC12a:SMNfoo:VVMZZ:ARC3");
  EXPECT_EQ(e.c.arc, 3);
  EXPECT_EQ(e.c.st, 250);
  EXPECT_EQ(e.c.sfc, 70);
  EXPECT_EQ(e.c.smn, -1);
  EXPECT_TRUE(b.sinks.live_events.empty());
  EXPECT_EQ(e.c.vvm, music::kFlatCurve);
}

TEST(Commands, InstrumentCodesSendTheirChange) {
  Bench b;
  // The second SMN80 finds program 80 current and sends nothing; SAN300 clears the selection
  // without a message.
  b.engine.MakeCommand("SMN80:SAN38:SMN80:SAN300");
  EXPECT_EQ(b.sinks.messages(), (std::vector<std::uint32_t>{0x7BB0, msg(0xC0, 80), 0x7BB1, msg(0xC1, 38)}));
  EXPECT_EQ(b.engine.c.san, -1);   // outside the list: no selection
}
}  // namespace
