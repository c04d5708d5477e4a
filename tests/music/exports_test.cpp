// The MIDI file writer, checked byte by byte and by an independent reader (python3-mido), and
// the WBR export's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "music/engine.h"
#include "music_fixture.h"
#include "support/program_folder_guard.h"

namespace {
using music_test::Bench;

std::uint32_t be32(const std::string& s, std::size_t at) {
  // MIDI stores lengths with the high byte first. Each char goes through uint8_t before widening;
  // otherwise a byte of 0x80 or more could be sign-extended and spoil the upper bits.
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
}

// Chunk lengths of a MIDI file; every MTrk length must cover exactly its bytes.
std::vector<std::uint32_t> track_lengths(const std::string& bytes) {
  std::vector<std::uint32_t> out;
  // The header chunk takes 14 bytes: a four-letter tag, a four-byte length and six bytes of data.
  std::size_t at = 14;
  while (at + 8 <= bytes.size()) {
    EXPECT_EQ(bytes.substr(at, 4), "MTrk");
    const std::uint32_t n = be32(bytes, at + 4);
    out.push_back(n);
    // The stored length leaves out the chunk's own eight bytes of tag and length.
    at += 8 + n;
  }
  // A length that is too long or too short makes the walk miss the end of the file or land where
  // no "MTrk" stands.
  EXPECT_EQ(at, bytes.size());
  return out;
}

// What python3-mido reads from the file: per track, its channels, whether every delta is a
// multiple of 12, and its length in ticks.
std::string mido_report(const std::string& path) {
  const std::string script = path + ".py";
  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before Python runs it. With clip=False the reader rejects data bytes above 127 instead
  // of limiting them.
  std::ofstream(script) << "import sys, mido\n"
                           "f = mido.MidiFile(sys.argv[1], clip=False)\n"
                           "print(f.type, f.ticks_per_beat, len(f.tracks))\n"
                           "for t in f.tracks:\n"
                           "  ch = sorted({m.channel for m in t if hasattr(m, 'channel')})\n"
                           "  ok = all(m.time % 12 == 0 for m in t)\n"
                           "  print(','.join(map(str, ch)) or '-', int(ok), sum(m.time for m in t))\n";
  // Error output is joined to the result, so a Python failure appears in the compared text.
  const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' 2>&1";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

TEST(MidiFile, ASongParsesWithAnIndependentReader) {
  support::TempProgramFolder folder;
  Bench b(12);
  music::Engine& e = b.engine;
  // Both switches are off so that the script set below is the one expanded.
  e.c.random_theme = false;
  e.c.auto_generate = false;
  e.c.bar = 8;
  e.c.source = {"M:SDS4:DAU1:SMN29:SAN30:SPN16:SAS9", "Am", "E7:SDS5", "Dm6", "-", "C:AOC-5"};
  e.Expand();
  // Set after Expand, so no command of the script can replace it.
  e.c.st = 250;
  // Five bars of eight steps; the "M" line holds commands and makes no bar.
  ASSERT_EQ(e.c.melody.size(), 40u);
  const std::string target = folder.file("song.mid");
  // A neighbour with a similar name belongs to the user: the writer must neither overwrite nor
  // delete it, nor leave files of its own behind.
  std::ofstream(folder.file("song.midt")) << "user's own";
  e.PrepareExport();
  music::write_midi_file(e, target);
  EXPECT_EQ(e.saving, 0);

  const std::string bytes = support::read_file(target);
  // The explicit length is needed because the literal contains zero bytes. It reads: six bytes of
  // data, format 1, four tracks, 0x30 = 48 ticks per quarter note.
  const std::string head("MThd\0\0\0\6\0\1\0\4\0\x30", 14);
  EXPECT_EQ(bytes.substr(0, 14), head);
  // The tempo event holds 0x0F4240 = 1000000 microseconds per quarter note, four steps of 250 ms.
  EXPECT_NE(bytes.find(std::string("\xFF\x51\x03\x0F\x42\x40", 6)), std::string::npos);
  // The time signature is 8 over 2 to the power 4, so 8/16, matching the bar of eight steps.
  EXPECT_NE(bytes.find(std::string("\xFF\x58\x04\x08\x04\x06\x08", 7)), std::string::npos);
  EXPECT_EQ(track_lengths(bytes).size(), 4u);
  EXPECT_EQ(support::read_file(folder.file("song.midt")), "user's own");
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(folder.path())) names.insert(f.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"song.mid", "song.midt"}));

  const std::string report = mido_report(target);
  // A step is a quarter of a beat, 48 / 4 = 12 ticks, so 40 steps give 480 in each channel track.
  // The tempo track has no channel and no length.
  EXPECT_EQ(report, "1 48 4\n- 1 0\n0 1 480\n1 1 480\n9 1 480\n") << report;
}

// The channel events of each track after the tempo track: absolute tick, status and data.
struct Ev {
  std::uint32_t tick;
  int status, a;
};
std::vector<std::vector<Ev>> channel_events(const std::string& bytes) {
  std::vector<std::vector<Ev>> tracks;
  std::size_t at = 14;
  while (at + 8 <= bytes.size()) {
    const std::size_t end = at + 8 + be32(bytes, at + 4);
    std::vector<Ev> events;
    std::uint32_t tick = 0;
    for (std::size_t p = at + 8; p < end;) {
      std::uint32_t delta = 0;
      // A delta carries seven bits per byte, and a set high bit announces another byte: 0x83 0x60
      // gives 3 x 128 + 96 = 480. Starting b at 0x80 lets the loop read its first byte.
      for (std::uint8_t b = 0x80; b & 0x80;) delta = delta << 7 | ((b = std::uint8_t(bytes[p++])) & 0x7F);
      tick += delta;
      // A status byte is read for each event, so the tracks must be written without running
      // status.
      const int status = std::uint8_t(bytes[p++]);
      if (status == 0xFF) {
        // Here p is at the meta type and p + 1 at its one-byte length; the jump passes both and
        // the data. The delta has already been added, so later ticks stay right.
        p += 2 + std::uint8_t(bytes[p + 1]);
        continue;
      }
      events.push_back({tick, status, std::uint8_t(bytes[p])});
      // A program change has one data byte, the note and controller messages two.
      p += (status & 0xF0) == 0xC0 ? 1 : 2;
    }
    tracks.push_back(events);
    at = end;
  }
  return tracks;
}

// The programs of the song open both channel tracks at tick 0.
TEST(MidiFile, ProgramsOpenBothChannelTracksAtTheStart) {
  support::TempProgramFolder folder;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Bench b(seed);
    music::Engine& e = b.engine;
    e.c.random_theme = false;
    e.c.auto_generate = false;
    e.c.bar = 8;
    e.c.source = {"M:SDS4:DAU1:SPN16:SAS9", "Am", "E7:SDS5", "Dm6", "-", "C:AOC-5", "F", "G7"};
    e.Expand();
    // The script names no programs, so they are set directly and must reach the file from the
    // engine's state alone.
    e.c.smn = 29;
    e.c.san = 30;
    e.PrepareExport();
    const std::string target = folder.file("song" + std::to_string(seed) + ".mid");
    music::write_midi_file(e, target);
    const auto tracks = channel_events(support::read_file(target));
    ASSERT_EQ(tracks.size(), 4u);
    for (int ch : {0, 1}) {
      // Index 0 is the tempo track, so channel 0 is found at 1 and channel 1 at 2.
      const std::vector<Ev>& t = tracks[std::size_t(ch + 1)];
      const auto program = std::find_if(t.begin(), t.end(), [](const Ev& v) { return (v.status & 0xF0) == 0xC0; });
      ASSERT_NE(program, t.end()) << ch;
      EXPECT_EQ(program->tick, 0u);
      EXPECT_EQ(program->status, 0xC0 | ch);
      EXPECT_EQ(program->a, ch == 0 ? 29 : 30);
    }
  }
}

TEST(MidiFile, AnEmptySongHasThreeChannelTracksOfLengthFour) {
  support::TempProgramFolder folder;
  Bench b;
  b.engine.c.auto_generate = false;
  b.engine.c.smn = 29;   // chosen programs open no track of a song without steps
  b.engine.c.san = 30;
  b.engine.PrepareExport();
  music::write_midi_file(b.engine, folder.file("empty.mid"));
  const std::vector<std::uint32_t> lengths = track_lengths(support::read_file(folder.file("empty.mid")));
  // The tempo track holds the time signature (8 bytes), the tempo (7) and the end of track (4),
  // which makes 19. The others hold only their end.
  EXPECT_EQ(lengths, (std::vector<std::uint32_t>{19, 4, 4, 4}));
}

TEST(MidiFile, TheTempoIsAlwaysValid) {
  // The tempo is the step in milliseconds times 4000. Steps below 1 count as 1, and the result is
  // capped at 16777215, the most its three bytes can hold: 5000 would give 20000000.
  EXPECT_EQ(music::tempo_of(250), 1000000u);
  EXPECT_EQ(music::tempo_of(0), 4000u);
  EXPECT_EQ(music::tempo_of(-30), 4000u);
  EXPECT_EQ(music::tempo_of(4194), 16776000u);
  EXPECT_EQ(music::tempo_of(5000), 16777215u);
}

TEST(MidiFile, AnUnwritableTargetIsReportedAndLeavesNoTrackFiles) {
  support::TempProgramFolder folder;
  Bench b;
  EXPECT_THROW(music::write_midi_file(b.engine, folder.file("missing/x.mid")), std::runtime_error);
  // The saving flag has to be cleared on the failing path too.
  EXPECT_EQ(b.engine.saving, 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(WbrExport, HeaderDrumKitStructureNotesAndEnd) {
  Bench b(4);
  music::Engine& e = b.engine;
  e.c.auto_generate = false;
  e.c.random_theme = false;
  e.c.bar = 4;
  e.c.source = {"/intro", "C", "/couplet", "Am"};
  e.Expand();
  // The expanded melody is replaced by hand, two bars of four steps, so the note lines can be
  // foretold. With the silent style and the drums off, only the melody is written.
  e.c.melody = {"C5", "C5", "-", "E5", "A4", "-", "-", "-"};
  e.c.sas = 21;
  e.c.drums_on = false;
  e.c.st = 250;
  e.PrepareExport();
  const std::vector<std::string> lines = music::wbr_program(e, music::WbrTexts{});
  // The length in the first line is the end of the last note: step 4 starts at 1 s and lasts 0.25
  // s.
  const std::vector<std::string> head = {"N 44100,16,1,1.25S",
                                         "//melody instrument",
                                         "LT 1,44100,16,1,0.5,0.5",
                                         "SF 1,0.01S,0.02S",
                                         "//bass instrument",
                                         "LT 2,44100,16,1,0.433070866141732,0.5",
                                         "SF 2,0.01S,0.02S",
                                         "//noise drums",
                                         "LN 3,44100,16,1,0.393700787401575,0.001S",
                                         "ST 3,-66",
                                         "SF 3,0.001S,0.032S"};
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(head.size())), head);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("LN 7,44100,16,1,0.196850393700787,0.012S"));
  EXPECT_TRUE(has("LN 8,44100,16,1,0.295275590551181,0.24S"));
  EXPECT_TRUE(has("//size 4/16"));
  // The structure list counts steps from 1, so after a bar of four the couplet starts at 5.
  EXPECT_TRUE(has("//1: intro"));
  EXPECT_TRUE(has("//5: couplet"));
  // The last number is the distance from C5 in semitones: E5 is 4, A4 is -3. A "-" writes no line
  // but still takes its step, which is why E5 starts at 0.75S.
  EXPECT_TRUE(has("PL 1,0,0S,0.25S,0"));
  EXPECT_TRUE(has("PL 1,0,0.25S,0.25S,0"));
  EXPECT_TRUE(has("PL 1,0,0.75S,0.25S,4"));
  EXPECT_TRUE(has("PL 1,0,1S,0.25S,-3"));
  EXPECT_EQ(lines.back(), "X");
  const auto start = std::find(lines.begin(), lines.end(), "//start");
  ASSERT_NE(start, lines.end());
  EXPECT_EQ(*(start + 1), "");
  EXPECT_EQ(*(start + 2), "//intro");
  EXPECT_EQ(*(start + 3), "//1");
  EXPECT_EQ(e.saving, 0);

  // A chosen program adds no lines before the song starts: the structure's list, an empty line
  // and "//start".
  e.c.smn = 29;
  e.c.san = 30;
  e.PrepareExport();
  const std::vector<std::string> named = music::wbr_program(e, music::WbrTexts{});
  const auto named_start = std::find(named.begin(), named.end(), "//start");
  ASSERT_NE(named_start, named.end());
  EXPECT_EQ(std::vector<std::string>(named.begin(), named_start), std::vector<std::string>(lines.begin(), start));
}

TEST(WbrExport, ProgramLengthCoversTheLastNote) {
  // The note ends at 1 + 2.5 = 3.5 s, but the drum at 3.9 s is given half a second, so 4.4 s wins.
  EXPECT_EQ(music::program_time_len({"PL 1,0,1S,2.5S,4", "P 3,0,3.9S,0", "SA 1,1"}), 4400);
  // A program without notes gets 1 ms, never zero.
  EXPECT_EQ(music::program_time_len({"// nothing"}), 1);
  EXPECT_EQ(music::program_time_len({"PL 2,0, 0.5s , 0.25s ,0"}), 750);
}
}  // namespace
