// The SoundFont 2 and DLS readers and the bank browser's texts, on banks built byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/files/bank_kernel.h"
#include "support/bank_builder.h"

namespace {

using banks::BankKind;
using banks::BankStatus;
using support::Sf2Bank;
using support::Sf2Header;

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A status other than the wanted one is recorded as a failure, but the table is still returned. A
// caller that indexes into it has to check its size first.
std::vector<dlsinst> read(BankKind kind, const std::string& file, BankStatus want = BankStatus::Ok) {
  std::vector<dlsinst> t;
  const auto b = bytes(file);
  EXPECT_EQ(kind == BankKind::Sf2 ? banks::read_sf2(b, t) : banks::read_dls(b, t), want);
  return t;
}

// Runs the writer with a string standing in for the bank file. The source refuses a range that is
// not wholly inside the file, and the sink appends the blocks in the order they come.
std::string wav_of(BankKind kind, const dlsinst& s, const std::string& file) {
  std::string out;
  banks::write_sample_wav(
      kind, s,
      [&file](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
        // The offset is compared first, so the subtraction cannot wrap below zero. Adding offset
        // and n instead could overflow for a huge offset.
        if (offset > file.size() || n > file.size() - offset) return false;
        std::memcpy(buf, file.data() + offset, n);
        return true;
      },
      file.size(), [&out](const std::uint8_t* d, std::size_t n) { out.append(reinterpret_cast<const char*>(d), n); });
  return out;
}

std::string ramp(std::size_t n) { return support::bank_ramp(n); }

Sf2Header harp() { return support::sf2_harp_header(); }

// A header over points start..end of the given type and link; the rest as a header starts.
Sf2Header header(const char* name, std::uint32_t start, std::uint32_t end, std::uint16_t type = 1,
                 std::uint16_t link = 0) {
  // Positions are in points of 2 bytes. Type 1 is a mono sample, 2 a right half and 4 a left half,
  // and for the halves the link is the index of the partner's header.
  Sf2Header x;
  x.name = name;
  x.start = start;
  x.end = end;
  x.type = type;
  x.link = link;
  return x;
}

TEST(Sf2Reader, HeaderBecomesEntryWavListTextAndNames) {
  Sf2Bank b;
  b.samples = ramp(4000);
  b.headers = {harp()};
  const std::string file = support::sf2_bank(b);
  std::vector<dlsinst> t = read(BankKind::Sf2, file);
  ASSERT_EQ(t.size(), 1u);   // the terminal record is not offered
  const dlsinst& s = t[0];
  // Start is given in points and offs in bytes from the start of the file: point 1000 lies 2000
  // bytes into the sample data. Length is in bytes too, while the loop values are in points
  // counted from the sample's own start.
  EXPECT_EQ(s.offs, support::kSf2SmplOffset + 2000);
  EXPECT_EQ(s.length, 1000);
  EXPECT_EQ(s.loopstart, 100);
  EXPECT_EQ(s.looplength, 300);
  EXPECT_EQ(s.basenote, 60);
  // The header's correction is in hundredths of a semitone, so -14 becomes -0.14.
  EXPECT_DOUBLE_EQ(s.finetune, -0.14);
  EXPECT_EQ(s.discrfreq, 22050);

  const std::string wav = wav_of(BankKind::Sf2, s, file);
  ASSERT_EQ(wav.size(), 1044u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own 8 bytes: 44 + 1000 - 8 = 1036.
  EXPECT_EQ(wav.substr(4, 4), support::le32(1036));
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  // The format fields in file order: chunk size 16, PCM, one channel, the rate, 22050 * 2 = 44100
  // bytes per second, 2 bytes per frame, 16 bits.
  EXPECT_EQ(wav.substr(16, 20), support::le32(16) + support::le16(1) + support::le16(1) + support::le32(22050) +
                                    support::le32(44100) + support::le16(2) + support::le16(16));
  EXPECT_EQ(wav.substr(36, 8), "data" + support::le32(1000));
  EXPECT_EQ(wav.substr(44), file.substr(support::kSf2SmplOffset + 2000, 1000));

  banks::finish_table(t, true);
  EXPECT_EQ(banks::list_text(0, t[0]), "0001:C4:Harp");
  // Format 0 joins the number from 1, the note's distance from 60, the tuning with "x" for the
  // point, and the name. Note 60 therefore gives 0, and -0.14 gives "-0x14".
  EXPECT_EQ(banks::base_name(0, 0, t[0]), "0001_0_-0x14_Harp");
  const banks::LoopRange r = banks::loop_range(t[0]);
  EXPECT_EQ(r.first, 100);
  // The last frame belongs to the loop: 100 + 300 - 1.
  EXPECT_EQ(r.last, 399);
}

// With eos set, the builder adds the terminal record itself. Without it the last name decides:
// "eos" is recognised in either case and with blanks around it, a last record with another name is
// a real sample, and an "EOS" that is not last stays listed.
TEST(Sf2Reader, TerminalRecordDroppedOnlyAtTheEnd) {
  struct Case {
    std::vector<std::string> names;
    bool eos;
    std::size_t listed;
  } cases[] = {
      {{"A", "B"}, true, 2},
      {{"A", "eos"}, false, 1},
      {{"A", "  EOS \t"}, false, 1},
      {{"EOS", "A"}, false, 2},
      {{"A", "B"}, false, 2},
  };
  for (const Case& c : cases) {
    Sf2Bank b;
    b.samples = ramp(100);
    b.eos = c.eos;
    for (const std::string& n : c.names) {
      Sf2Header h;
      h.name = n;
      h.end = 10;
      b.headers.push_back(h);
    }
    EXPECT_EQ(read(BankKind::Sf2, support::sf2_bank(b)).size(), c.listed) << c.names.back();
  }
}

TEST(Sf2Reader, StereoPairsMarkedOnceInOrder) {
  Sf2Bank b;
  b.samples = ramp(100);
  // Start and end are both 0: marking pairs needs the type and link alone, and empty samples are
  // listed all the same.
  auto h = [](const char* name, std::uint16_t type, std::uint16_t link) { return header(name, 0, 0, type, link); };
  // 0/1 a pair found from its right half, 2 mono, 3/4 a ROM pair from its left half, 5 points
  // past the table.
  b.headers = {h("PianoR", 2, 1), h("PianoL", 4, 0), h("Flute", 1, 0),
               h("OrganL", 0x8004, 4), h("OrganR", 0x8002, 3), h("Lost", 2, 40)};
  // Pairs are numbered as they are met, and both halves take the same number, so the second half
  // must not open a new pair. The 0x8000 bit for ROM samples does not hinder the match. Link 40
  // has no header behind it, so "Lost" keeps its plain name.
  const std::vector<dlsinst> t = read(BankKind::Sf2, support::sf2_bank(b));
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].name, "[001R]PianoR");
  EXPECT_EQ(t[1].name, "[001L]PianoL");
  EXPECT_EQ(t[2].name, "Flute");
  EXPECT_EQ(t[3].name, "[002L]OrganL");
  EXPECT_EQ(t[4].name, "[002R]OrganR");
  EXPECT_EQ(t[5].name, "Lost");
}

// A last header whose sample runs past the end of the sample data is listed, whichever list
// comes last: its WAV file holds the points inside the sample data and zeros for the rest, never
// the preset list's bytes behind it. The pairs are marked by the headers' own indexes.
TEST(Sf2Reader, ASampleRunningPastTheSampleDataIsListedWithZerosPastIt) {
  Sf2Bank b;
  b.samples = ramp(100);   // 50 points
  b.headers = {header("PadR", 0, 20, 2, 1), header("PadL", 0, 20, 4, 0), header("Tail", 40, 60)};
  for (const bool pdta_first : {false, true}) {
    SCOPED_TRACE(pdta_first ? "sample list last" : "preset list last");
    b.pdta_first = pdta_first;
    const std::string file = support::sf2_bank(b);
    // Skips the chunk's id and its size, 4 bytes each, to reach the first sample byte.
    const std::size_t smpl = file.find("smpl") + 8;
    std::vector<dlsinst> t = read(BankKind::Sf2, file);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].name, "[001R]PadR");
    EXPECT_EQ(t[1].name, "[001L]PadL");
    EXPECT_EQ(t[2].name, "Tail");
    EXPECT_EQ(t[2].length, 40);
    const std::string wav = wav_of(BankKind::Sf2, t[2], file);
    ASSERT_EQ(wav.size(), 44u + 40u);
    // Tail covers points 40 to 60, 40 bytes in all. The data end at point 50, so 20 bytes from
    // byte 80 on are real and the other 20 are zeros.
    EXPECT_EQ(wav.substr(44, 20), file.substr(smpl + 80, 20));
    EXPECT_EQ(wav.substr(64), std::string(20, '\0'));
  }
}

// A bank cut short inside its sample data (the sample list last): every sample stays listed
// under its number, and the bytes the cut took are zeros in its WAV file, also a header that
// claims far more than the bank ever held.
TEST(Sf2Reader, ABankCutShortKeepsItsSamplesAndWritesTheMissingBytesAsZeros) {
  Sf2Bank b;
  b.samples = ramp(400);   // 200 points
  b.pdta_first = true;
  b.headers = {header("A", 0, 100), header("B", 100, 180), header("C", 180, 200), header("Huge", 0, 0x40000000)};
  const std::string whole = support::sf2_bank(b);
  const std::size_t smpl = whole.find("smpl") + 8;
  // Makes sure the sample data are the last bytes of the file, so that the cut below takes away
  // sample bytes and no header.
  ASSERT_EQ(smpl + 400, whole.size());
  const std::string file = whole.substr(0, smpl + 300);   // points 150 on are gone
  std::vector<dlsinst> t = read(BankKind::Sf2, file);
  ASSERT_EQ(t.size(), 4u);
  // 0x40000000 points would need 0x80000000 bytes. The length is limited to 0x7FFFFFFE, which is
  // even and so still a whole number of 2-byte points.
  EXPECT_EQ(t[3].length, 0x7FFFFFFE);   // as much as a WAV file's sizes hold
  // Huge is removed before any WAV is written, since its file would take about 2 GB of memory
  // here.
  t.pop_back();
  banks::finish_table(t, true);
  EXPECT_EQ(banks::list_text(2, t[2]), "0003:C4:C");
  const std::string a = wav_of(BankKind::Sf2, t[0], file), bw = wav_of(BankKind::Sf2, t[1], file),
                    c = wav_of(BankKind::Sf2, t[2], file);
  EXPECT_EQ(a.substr(44), whole.substr(smpl, 200));
  // B starts at byte 200 and needs 160 bytes. The cut at byte 300 leaves it 100, and 60 zeros
  // follow. C starts at byte 360, beyond the cut, so its 40 bytes are all zeros.
  ASSERT_EQ(bw.size(), 44u + 160u);
  EXPECT_EQ(bw.substr(44, 100), whole.substr(smpl + 200, 100));
  EXPECT_EQ(bw.substr(144), std::string(60, '\0'));
  // The header is the one made from the table entry alone, so missing bytes do not change the
  // sizes it states.
  const std::vector<std::uint8_t> prefix = banks::wav_prefix(BankKind::Sf2, t[2]);
  EXPECT_EQ(c.substr(0, 44), std::string(prefix.begin(), prefix.end()));
  EXPECT_EQ(c.substr(44), std::string(40, '\0'));
}

// The WAV file is written in blocks of 64 KiB: a sample longer than one block whose cut falls
// in its second block has zeros after the cut there, not the first block's bytes again.
TEST(Sf2Reader, ACutInALaterBlockOfALongSampleGivesZerosAfterIt) {
  // One block is 65536 bytes and the cut is at 70000, so the second block has 4464 real bytes and
  // then 10000 zeros. A buffer that was not cleared would show the first block's bytes there.
  Sf2Bank b;
  b.samples = ramp(80000);
  b.pdta_first = true;
  b.headers = {header("Long", 0, 40000)};
  const std::string whole = support::sf2_bank(b);
  const std::size_t smpl = whole.find("smpl") + 8;
  const std::string file = whole.substr(0, smpl + 70000);
  const std::vector<dlsinst> t = read(BankKind::Sf2, file);
  ASSERT_EQ(t.size(), 1u);
  const std::string wav = wav_of(BankKind::Sf2, t[0], file);
  ASSERT_EQ(wav.size(), 44u + 80000u);
  EXPECT_EQ(wav.substr(44, 70000), whole.substr(smpl, 70000));
  EXPECT_EQ(wav.substr(44 + 70000), std::string(10000, '\0'));
}

TEST(Sf2Reader, SamplePositionWhereverTheListsStand) {
  Sf2Bank b;
  // 3000 bytes are just enough for the harp sample, which takes bytes 2000 to 2999.
  b.samples = ramp(3000);
  b.headers = {harp()};
  b.pdta_first = true;
  const std::string file = support::sf2_bank(b);
  const std::vector<dlsinst> t = read(BankKind::Sf2, file);
  ASSERT_EQ(t.size(), 1u);
  const std::size_t smpl = file.find("smpl") + 8;
  EXPECT_EQ(t[0].offs, std::int64_t(smpl) + 2000);
  EXPECT_EQ(wav_of(BankKind::Sf2, t[0], file).substr(44), file.substr(smpl + 2000, 1000));

  // Without "smpl" no position exists and nothing is offered.
  b.with_smpl = false;
  EXPECT_TRUE(read(BankKind::Sf2, support::sf2_bank(b)).empty());
  b.pdta_first = false;
  // Tried with the lists in both orders, since the headers may be read before or after the place
  // where the sample data should have been found.
  EXPECT_TRUE(read(BankKind::Sf2, support::sf2_bank(b)).empty());
}

TEST(Sf2Reader, DamagedFilesEndTheWalkWithoutReadingOutside) {
  Sf2Bank b;
  b.samples = ramp(200);
  for (int i = 0; i < 3; ++i) {
    Sf2Header h;
    h.name = "S" + std::to_string(i);
    h.start = std::uint32_t(i * 20);
    h.end = std::uint32_t(i * 20 + 10);
    b.headers.push_back(h);
  }
  const std::string file = support::sf2_bank(b);
  // Four records of 46 bytes end the file: three samples and the terminal one. Losing 30 bytes
  // breaks the terminal record, so three samples remain.
  EXPECT_EQ(read(BankKind::Sf2, file).size(), 3u);
  // Cut inside the preset list: the headers that lie whole in what is left are read.
  EXPECT_EQ(read(BankKind::Sf2, file.substr(0, file.size() - 30)).size(), 3u);
  // Losing 46 + 30 bytes takes the terminal record and breaks the third sample, which leaves two.
  EXPECT_EQ(read(BankKind::Sf2, file.substr(0, file.size() - 46 - 30)).size(), 2u);
  EXPECT_TRUE(read(BankKind::Sf2, file.substr(0, 12)).empty());

  // A "shdr" size running past its list: the walk of that list ends.
  std::string bad = file;
  // The chunk's size field stands right behind its 4-byte id.
  const std::size_t at = bad.find("shdr") + 4;
  bad.replace(at, 4, support::le32(100000));
  EXPECT_TRUE(read(BankKind::Sf2, bad).empty());

  read(BankKind::Sf2, "RIFX" + file.substr(4), BankStatus::NoRiff);
  // Three bytes are too short to hold the id, which counts as having no RIFF header and not as a
  // wrong type.
  read(BankKind::Sf2, "RIF", BankStatus::NoRiff);
  read(BankKind::Sf2, support::riff_file("WAVE", support::chunk("fmt ", std::string(16, '\0'))), BankStatus::WrongType);
}

TEST(Sf2Reader, OddHeadersGiveEmptyOrZeroFilledSamples) {
  Sf2Bank b;
  b.samples = ramp(100);
  Sf2Header backwards;
  backwards.name = "Back";
  backwards.start = 40;
  backwards.end = 10;
  Sf2Header outside;
  outside.name = "Out";
  outside.start = 45;
  outside.end = 55;
  outside.key = 255;
  b.headers = {backwards, outside};
  b.pdta_first = true;   // the sample data end where the file does
  std::string file = support::sf2_bank(b);
  std::vector<dlsinst> t = read(BankKind::Sf2, file);
  ASSERT_EQ(t.size(), 2u);
  // An end before the start gives length 0, not a negative or wrapped one, and the WAV is then a
  // bare 44-byte header.
  EXPECT_EQ(t[0].length, 0);
  EXPECT_EQ(wav_of(BankKind::Sf2, t[0], file).size(), 44u);

  const std::int64_t past = std::int64_t(file.size()) + 4;
  // The offset becomes the file size + 4 - 10, which is 6 bytes before the end. Of the sample's 20
  // bytes, 6 are read from the file and 14 are written as zeros.
  t[1].offs = past - 10;   // the last 10 bytes of the file, then 10 bytes past it
  const std::string wav = wav_of(BankKind::Sf2, t[1], file);
  ASSERT_EQ(wav.size(), 64u);
  EXPECT_EQ(wav.substr(44, 6), file.substr(file.size() - 6));
  EXPECT_EQ(wav.substr(50), std::string(14, '\0'));

  banks::finish_table(t, true);
  // 255 is 21 * 12 + 3, so the third semitone above C in octave 21 - 1 = 20. Format 1 gives the
  // distance from note 60, 255 - 60 = 195.
  EXPECT_EQ(banks::list_text(1, t[1]), "0002:D#20:Out");
  EXPECT_EQ(banks::base_name(1, 1, t[1]), "0002_195_Out");
}

// ---- DLS

using support::DlsInstrument;
using support::DlsRegion;
using support::DlsWave;

DlsWave wave(const std::string& name, std::size_t pcm_bytes = 40) {
  DlsWave w;
  w.name = name;
  w.pcm = ramp(pcm_bytes);
  return w;
}

// The wsmp values are note, tuning in hundredths of a semitone, loop count, loop start and loop
// length. Without them the note and the loop start are -1, which stands for "none". A loop of
// length 0 is turned into the same "none", while its note and tuning are kept.
TEST(DlsReader, WavesWithNamesTuningAndLoops) {
  DlsWave plain = wave("");
  DlsWave dead = wave("Dead");   // one loop of length 0: no loop after the check
  dead.has_wsmp = true;
  dead.wsmp = {72, -150, 1, 200, 0};
  DlsWave looped = wave("Loop");
  looped.has_wsmp = true;
  looped.wsmp = {60, 25, 1, 100, 50};
  const std::string file = support::dls_bank({plain, dead, looped}, {});
  const std::vector<dlsinst> t = read(BankKind::Dls, file);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].name, "");
  EXPECT_EQ(t[0].basenote, -1);
  EXPECT_EQ(t[0].loopstart, -1);
  EXPECT_EQ(t[0].looplength, 0);
  EXPECT_EQ(t[1].name, "Dead");
  EXPECT_EQ(t[1].basenote, 72);
  EXPECT_DOUBLE_EQ(t[1].finetune, -1.5);
  EXPECT_EQ(t[1].loopstart, -1);
  EXPECT_EQ(t[1].looplength, 0);
  EXPECT_EQ(t[2].loopstart, 100);
  EXPECT_EQ(t[2].looplength, 50);
  EXPECT_EQ(banks::list_text(0, t[0]), "0001:");
  // The missing note still goes through the sum, -1 - 60 = -61, and the empty name leaves the last
  // underscore at the end.
  EXPECT_EQ(banks::base_name(0, 6, t[0]), "0007_-61_0x00_");
  EXPECT_EQ(banks::base_name(5, 6, t[0]), "");
  const banks::LoopRange r = banks::loop_range(t[0]);
  // Start -1 with length 0 puts the last frame at -1 + 0 - 1 = -2, and the lower of the two is
  // given first.
  EXPECT_EQ(r.first, -2);
  EXPECT_EQ(r.last, -1);
}

TEST(DlsReader, RegionsOverrideTheWaveAndMarkDrums) {
  std::vector<DlsWave> waves;
  for (int i = 0; i < 7; ++i) waves.push_back(wave("w" + std::to_string(i)));
  waves[1].has_wsmp = true;
  waves[1].wsmp = {60, 0, 1, 100, 50};
  // The region's values replace the wave's as a set. Its loop count of 0 therefore also removes
  // the loop 100 + 50 that the wave brought along.
  DlsRegion over;   // note 64, no loop: replaces the wave's values whole
  over.has_wsmp = true;
  over.wsmp = {64, 0, 0, 0, 0};
  over.link = 1;
  DlsRegion plain_link;   // no WSMP: links without tuning
  plain_link.link = 2;
  DlsRegion nowhere;
  nowhere.has_wsmp = true;
  nowhere.link = 99;
  DlsRegion d3, d5, d3again;
  d3.link = 3;
  d5.link = 5;
  d3again.link = 3;
  // The link to wave 99 has no wave behind it and must change nothing. Wave 3 is linked twice by
  // the drum kit and still gets one "[Drum]" mark.
  const std::vector<DlsInstrument> instruments = {{false, {over, plain_link, nowhere}}, {true, {d3, d5, d3again}}};
  // The instruments may stand before or after the waves they refer to, and the result has to be
  // the same.
  for (const bool lins_first : {true, false}) {
    std::vector<dlsinst> t = read(BankKind::Dls, support::dls_bank(waves, instruments, lins_first));
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[1].basenote, 64);
    EXPECT_EQ(t[1].loopstart, -1);
    EXPECT_EQ(t[1].looplength, 0);
    EXPECT_EQ(t[2].basenote, -1);
    EXPECT_EQ(t[3].name, "[Drum]w3");
    EXPECT_EQ(t[5].name, "[Drum]w5");
    EXPECT_EQ(t[4].name, "w4");
    banks::finish_table(t, false);
    // "[" sorts before "w", so the two drum waves come first, then w0, and w1 lands at index 3
    // with the region's note 64, which is E4.
    EXPECT_EQ(banks::list_text(0, t[0]), "0001:[Drum]w3");
    EXPECT_EQ(banks::list_text(1, t[1]), "0002:[Drum]w5");
    EXPECT_EQ(banks::list_text(3, t[3]), "0004:E4:w1");
  }
}

TEST(DlsReader, WavIsTheRelabelledWaveList) {
  // The wave's own list has 60 bytes besides the PCM data, which brings it to 5000.
  const std::string file = support::dls_bank({wave("Big", 5000 - 60)}, {});
  const std::vector<dlsinst> t = read(BankKind::Dls, file);
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0].length, 5000);
  const std::string wav = wav_of(BankKind::Dls, t[0], file);
  // A DLS wave is not rebuilt. Its list, headers included, is copied behind a new 12-byte start in
  // which "WAVE" takes the place of "wave": 8 bytes of id and size plus the 5000 of the list.
  ASSERT_EQ(wav.size(), 5008u);
  EXPECT_EQ(wav.substr(0, 12), "RIFF" + support::le32(5000) + "WAVE");
  EXPECT_EQ(file.substr(std::size_t(t[0].offs), 4), "wave");
  EXPECT_EQ(wav.substr(12), file.substr(std::size_t(t[0].offs) + 4, 4996));
}

TEST(DlsReader, DamagedFilesAndOtherForms) {
  const std::string file = support::dls_bank({wave("a"), wave("b")}, {{true, {DlsRegion{}}}});
  EXPECT_EQ(read(BankKind::Dls, file).size(), 2u);
  // A wave running past the pool's end: the pool walk ends without it.
  std::string bad = file;
  // Searching backwards from the last "wave" finds the LIST header of the second wave, whose size
  // then claims 1 GiB.
  const std::size_t second = bad.rfind("LIST", bad.rfind("wave"));
  bad.replace(second + 4, 4, support::le32(1u << 30));
  const std::vector<dlsinst> t = read(BankKind::Dls, bad);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].name, "[Drum]a");
  // Starts at 12, the shortest file that still has its id, size and form type. From there any cut
  // must read as Ok, with however many waves are left.
  for (std::size_t cut = 12; cut < file.size(); cut += 7) read(BankKind::Dls, file.substr(0, cut));
  read(BankKind::Dls, "RIFF", BankStatus::NoRiff);
  read(BankKind::Dls, support::riff_file("sfbk", ""), BankStatus::WrongType);
  read(BankKind::Dls, support::riff_file("dls ", ""), BankStatus::WrongType);   // the form type keeps its case
}

// ---- the browser's texts

TEST(BankTexts, NamesNotesTuneAndFormats) {
  // A character not allowed in file names becomes its two-digit hex code, so ":" turns into "3A"
  // and "/" into "2F".
  EXPECT_EQ(banks::clean_name("Piano: soft/1"), "Piano3A soft2F1");
  // The length 13 is passed because the text has a zero byte inside, where a plain literal would
  // end. That byte vanishes, while the other control characters become hex codes.
  EXPECT_EQ(banks::clean_name(std::string("a\tb\0c\x1f\"*<>?\\|", 13)), "a09bc1F222A3C3E3F5C7C");
  EXPECT_EQ(banks::trim_name(" \t x y \x01"), "x y");

  // The octave is the note divided by 12, minus 1, so 60 gives 4 and 0 gives -1.
  const std::pair<int, const char*> notes[] = {{60, "C4"}, {62, "D4"}, {127, "G9"}, {12, "C0"},
                                               {0, "C-1"}, {5, "F0"},  {255, "D#20"}};
  for (const auto& [n, text] : notes) EXPECT_EQ(banks::note_text(n), text) << n;
  const std::pair<double, const char*> tunes[] = {{0, "0x00"}, {-0.14, "-0x14"}, {1.5, "1x50"}, {-1.28, "-1x28"}};
  for (const auto& [f, text] : tunes) EXPECT_EQ(banks::finetune_text(f), text) << f;

  dlsinst s;
  s.name = "Harp";
  s.basenote = 61;
  s.finetune = -0.14;
  const char* formats[] = {"0003_1_-0x14_Harp", "0003_1_Harp", "0003_Harp", "Harp_1_-0x14", "Harp_1", "Harp", "0003"};
  for (int f = 0; f < 7; ++f) EXPECT_EQ(banks::base_name(f, 2, s), formats[f]) << f;
  // Numbers are padded to four digits but not cut, so index 12344 shows as 12345.
  EXPECT_EQ(banks::list_text(12344, s), "12345:C#4:Harp");
}

// " Z" comes first because of its leading blank, though it is shown as "Z" ahead of "B": names are
// trimmed and cleaned after sorting. Capitals sort before small letters, and basenote carries the
// original index to show where an entry came from.
TEST(BankTexts, TableSortedByRawNamesThenFinished) {
  std::vector<dlsinst> t(6);
  const char* names[] = {"b", " Z", "[Drum]x", "a:1", "B", "b"};
  for (int i = 0; i < 6; ++i) {
    t[std::size_t(i)].name = names[i];
    t[std::size_t(i)].basenote = i;
  }
  banks::finish_table(t, true);
  const char* sorted[] = {"Z", "B", "[Drum]x", "a3A1", "b", "b"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[std::size_t(i)].name, sorted[i]) << i;
  EXPECT_EQ(t[4].basenote, 0);   // equal names keep their order
  EXPECT_EQ(t[5].basenote, 5);
}

// A loop of one frame, no loop, or a sound without frames selects nothing. In those cases the
// range is not looked at, so the zeros in the table are mere fillers.
TEST(BankTexts, LoadSelectionClampedIntoTheSound) {
  struct Case {
    std::int64_t start, length, frames;
    bool selected;
    std::int64_t first, last;
  } cases[] = {
      {1000, 500, 2000, true, 1000, 1499},
      {1000, 500, 1200, true, 1000, 1199},
      {100, 300, 500, true, 100, 399},
      {700, 1, 2000, false, 0, 0},
      {-1, 0, 2000, false, 0, 0},
      {10, 5, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    dlsinst s;
    s.loopstart = c.start;
    s.looplength = c.length;
    banks::LoopRange r;
    EXPECT_EQ(banks::load_selection(s, c.frames, r), c.selected) << c.start << "+" << c.length;
    if (c.selected) {
      EXPECT_EQ(r.first, c.first);
      EXPECT_EQ(r.last, c.last);
    }
  }
}

}  // namespace
