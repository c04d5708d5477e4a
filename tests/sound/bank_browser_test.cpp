// The sound bank browser in the sound editor window: Open's bank items, the sample list, Play
// and Load through the work file, the extractions; gigtools' dumps and soxi as independent
// readers of the banks and of the files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/sysutils.h"
#include "platform/devices/wave_out.h"
#include "sound/sound_fixture.h"
#include "sound/files/unit31_banks.h"
#include "support/bank_builder.h"
#include "support/dialog_answers.h"
#include "support/fake_wave_out.h"
#include "support/temp_files.h"
#include "ui/form9.h"
#include "ui/lg_menu.h"
#include "ui/own_texts.h"

namespace {

using support::Sf2Bank;
using support::Sf2Header;

// Length is in bytes, so callers wanting 16-bit points pass twice the number of points.
std::string ramp(std::size_t n) { return support::bank_ramp(n); }

std::string text_of(const std::string& path) { return support::read_file(path); }

class BankBrowser : public sound_test::SoundWindow {
protected:
  // The base fixture goes first, because the sound made here needs its window. The Unit31 values
  // outlive a test in the same process, so they are zeroed to keep one test's list position out of
  // the next.
  void SetUp() override {
    SoundWindow::SetUp();
    out = support::install_fake_wave_out();
    make_sound(previous, 1, 8, 8000);
    Unit31::lastdlsi = Unit31::lastdlsp = Unit31::lastdls1i = Unit31::lastdls1p = 0;
    Unit31::lastfori = Unit31::lastforp = 0;
  }
  // An answer still queued means that a dialog the test expected never opened, which would
  // otherwise pass unseen. The Unit31 state is cleared here because it is shared by the tests that
  // follow.
  void TearDown() override {
    EXPECT_EQ(platform::queued_modal_answers(), 0);
    platform::set_wave_out_for_test(nullptr);
    Unit31::playstatus = false;
    Unit31::dlsinsts.clear();
    SoundWindow::TearDown();
  }

  std::string write_bank(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    support::write_file(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return path;
  }
  // Open's item (7 SF2, 6 DLS) and the bank file.
  void choose_bank(int item, const std::string& path) {
    // Answers are queued before Panel5Click, which runs the whole chain of dialogs in one call.
    // They must therefore be given in the order the dialogs open: the menu row, then the file.
    answer_row(item);
    answer_file(path);
  }
  // The action rows as the tests use them: 0 plays, 1 loads, 2 writes one WAV, 3 writes a WAV for
  // every sample, 4 writes one WAV with its INS, 5 writes such a pair for every sample.
  void sample_then_action(int row, int action) {
    answer_row(row);
    answer_row(action);
  }
  // The sample list comes back after Play and after an extraction, so those runs need this last
  // answer. Load closes the browser by itself, and an extra cancel there would stay queued and
  // fail TearDown.
  void leave_list() { answer_row(0, mrCancel); }
  bool work_file_left() { return FileExists(folder.file("~empinst.wav")); }

  // Two samples: "Long" of 2000 frames and "Short" of 1200, both with the loop 1000 + 500.
  std::string two_samples() {
    // Positions are in points of 2 bytes, counted from the start of the sample data. Short starts
    // at 2000, so its loop 3000 to 3500 is 1000 to 1500 within the sample and runs past its 1200
    // frames.
    Sf2Bank b;
    b.samples = ramp(2 * 3200);
    Sf2Header l, s;
    l.name = "Long";
    l.end = 2000;
    l.loop_start = 1000;
    l.loop_end = 1500;
    s.name = "Short";
    s.start = 2000;
    s.end = 3200;
    s.loop_start = 3000;
    s.loop_end = 3500;
    s.rate = 11025;
    // Stored in the opposite order to the sorted list, so a row number that was really a header
    // index would pick the wrong sample.
    b.headers = {s, l};
    bank_bytes = support::sf2_bank(b);
    return write_bank("two.sf2", bank_bytes);
  }

  // The sound that is open before a bank is chosen, as 8-bit data. Tests compare against it to
  // show that undo restores it or that a refused bank left it alone.
  const std::vector<std::uint8_t> previous = std::vector<std::uint8_t>(100, 140);
  std::string bank_bytes;
  support::TempDir dir;
  support::FakeWaveOut* out = nullptr;
};

// The loop end is its start plus its length minus 1, cut to the last frame. Long gives 1000 + 500
// - 1 = 1499. Short would give 1499 too, but has 1200 frames, so its selection ends at 1199.
TEST_F(BankBrowser, LoadSelectsTheClampedLoopAndOneUndoGivesTheSoundBack) {
  const std::string bank = two_samples();
  struct Case {
    int row;
    std::int64_t frames, bank_offset, last;
    int rate;
  } cases[] = {{0, 2000, 0, 1499, 22050}, {1, 1200, 4000, 1199, 11025}};
  for (const Case& c : cases) {
    choose_bank(7, bank);
    sample_then_action(c.row, 1);
    Form31->Panel5Click(Form31);
    EXPECT_EQ(Unit31::numchan, 1);
    EXPECT_EQ(Unit31::bitspersample, 16);
    EXPECT_EQ(Unit31::discrfreq, c.rate);
    EXPECT_EQ(Unit31::datamlen, c.frames);
    const std::vector<std::uint8_t> now = current_bytes();
    // Short begins at point 2000, hence byte 4000 of the sample data, and its 1200 frames take
    // 2400 bytes.
    EXPECT_EQ(std::string(now.begin(), now.end()),
              bank_bytes.substr(support::kSf2SmplOffset + std::size_t(c.bank_offset), std::size_t(2 * c.frames)));
    EXPECT_TRUE(Unit31::wassel);
    // Smaller and larger are compared, so the check does not depend on which end of the selection
    // is kept in selstart.
    EXPECT_EQ(std::min(Unit31::selstart, Unit31::selfinish), 1000);
    EXPECT_EQ(std::max(Unit31::selstart, Unit31::selfinish), c.last);
    EXPECT_TRUE(Unit31::curfil.IsEmpty());
    EXPECT_FALSE(work_file_left());

    // A single undo must bring back both the bytes and the 8-bit format. It also gives the second
    // case the same starting sound as the first.
    Form31->DoUndo();
    EXPECT_EQ(current_bytes(), previous);
    EXPECT_EQ(Unit31::bitspersample, 8);
  }
}

TEST_F(BankBrowser, PlayHandsTheSampleToThePlayerAndListsAgainOnItsRow) {
  const std::string bank = two_samples();
  AnsiString caption;
  std::vector<AnsiString> rows;
  choose_bank(7, bank);
  sample_then_action(1, 0);   // Play
  // The list comes back on the row of the played sample.
  support::answer_window([&] {
    // Runs while the list window is open. The caption and rows are copied out here because the
    // checks follow after the window has closed.
    caption = Form9->Caption;
    rows = Lg::menn;
    // The row is checked as the sum of the two values, however the list divides it between them.
    EXPECT_EQ(Unit9::L.si + Unit9::L.sp, 1);
  }, mrCancel);
  Form31->Panel5Click(Form31);
  EXPECT_EQ(caption, "SF2-sounds (2 pcs)");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "0001:C4:Long");
  EXPECT_EQ(rows[1], "0002:C4:Short");
  ASSERT_EQ(out->played.size(), 1u);
  EXPECT_EQ(out->played[0], bank_bytes.substr(support::kSf2SmplOffset + 4000, 2400));
  EXPECT_EQ(out->format.rate, 11025);
  EXPECT_FALSE(Unit31::playstatus);
  EXPECT_FALSE(Unit31::wassel);
  EXPECT_FALSE(work_file_left());
  // Play leaves the sample behind as the current sound, with 1200 frames in place of the 100 from
  // before, but without a selection.
  EXPECT_EQ(Unit31::datamlen, 1200);
}

TEST_F(BankBrowser, ExtractionsWriteWavAndInsFiles) {
  Sf2Bank b;
  b.samples = ramp(4000);
  b.headers = {support::sf2_harp_header(" Harp ")};
  const std::string bytes = support::sf2_bank(b);
  const std::string bank = write_bank("harp.sf2", bytes);
  // The folders are made beforehand because an extraction into a folder that does not exist ends
  // with a message.
  std::filesystem::create_directory(dir.path() / "all");
  std::filesystem::create_directory(dir.path() / "ins");
  AnsiString proposed_wav, proposed_ins;

  // The single extractions propose format 0; cancelled here.
  choose_bank(7, bank);
  sample_then_action(0, 2);
  // The proposed name can be read only while the dialog is up. The name in the bank has blanks
  // around it, and the proposal shows them trimmed.
  support::answer_window([&] { proposed_wav = Form31->SaveDialog1->FileName; }, 0);
  sample_then_action(0, 4);
  support::answer_window([&] { proposed_ins = Form31->SaveDialog1->FileName; }, 0);
  leave_list();
  Form31->Panel5Click(Form31);
  EXPECT_EQ(proposed_wav, "0001_0_-0x14_Harp.wav");
  EXPECT_EQ(proposed_ins, "0001_0_-0x14_Harp.ins");

  support::write_file(dir.path() / "all/0001.wav", {1, 2, 3});   // replaced without a question
  choose_bank(7, bank);
  sample_then_action(0, 2);
  // Given without an extension, the name gets ".wav". The "inst.INS" below ends up as "inst.ins",
  // with "inst.wav" written beside it.
  answer_file(dir.file("one"));
  sample_then_action(0, 4);
  answer_file(dir.file("inst.INS"));
  sample_then_action(0, 3);
  // Row 6 names files by number alone, giving "0001.wav". The file chosen next supplies just its
  // folder, which is why "ignored.wav" must not exist afterwards.
  answer_row(6);
  answer_file(dir.file("all/ignored.wav"));
  sample_then_action(0, 5);
  answer_row(0);
  answer_file(dir.file("ins/ignored.ins"));
  leave_list();
  Form31->Panel5Click(Form31);

  EXPECT_FALSE(Form31->pb1->Visible);
  const std::string wav = text_of(dir.file("one.wav"));
  // A 44-byte header and the 1000 bytes of the sample.
  ASSERT_EQ(wav.size(), 1044u);
  EXPECT_EQ(wav.substr(44), bytes.substr(support::kSf2SmplOffset + 2000, 1000));
  EXPECT_EQ(text_of(dir.file("inst.wav")), wav);
  // The INS text holds the WAV name without its folder, then the first and last frame of the loop,
  // 100 and 100 + 300 - 1 = 399, with CR LF after each line.
  EXPECT_EQ(text_of(dir.file("inst.ins")), "inst.wav\r\n100\r\n399\r\n");
  EXPECT_EQ(text_of(dir.file("all/0001.wav")), wav);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "all/ignored.wav"));
  EXPECT_EQ(text_of(dir.file("ins/0001_0_-0x14_Harp.wav")), wav);
  EXPECT_EQ(text_of(dir.file("ins/0001_0_-0x14_Harp.ins")), "0001_0_-0x14_Harp.wav\r\n100\r\n399\r\n");
}

// The bank has two samples, so a run that went on after the first failure would show a second
// message with no answer queued for it. Pos counts from 1 and gives 0 when the text is not found.
TEST_F(BankBrowser, AFileThatCannotBeCreatedEndsTheExtractionWithAMessage) {
  const std::string bank = two_samples();
  AnsiString one, all;
  choose_bank(7, bank);
  sample_then_action(0, 2);
  answer_file(dir.file("missing/x.wav"));
  answer_message(&one);
  sample_then_action(0, 3);
  answer_row(6);
  answer_file(dir.file("missing/y.wav"));
  answer_message(&all);   // one message: the first file ends the run
  leave_list();
  Form31->Panel5Click(Form31);
  EXPECT_NE(one.Pos(AnsiString(dir.file("missing/x.wav"))), 0) << one.c_str();
  EXPECT_NE(all.Pos(AnsiString(dir.file("missing/0001.wav"))), 0) << all.c_str();
  EXPECT_NE(one.Pos(ui::gr_text(825)), 0);
}

TEST_F(BankBrowser, FilesOfOtherKindsAreRefusedInTheUserLanguage) {
  // The smallest RIFF file: the size 4 covers just the form type. It has a proper header, so it
  // must be refused for its type and not for a missing header.
  const std::string wav = "RIFF" + support::le32(4) + "WAVE";
  const std::string dls = support::dls_bank({}, {});
  const std::string sf2 = support::sf2_bank(Sf2Bank{});
  struct Case {
    int item;
    std::string bytes;
    int text;
  } cases[] = {{7, "MThd" + wav, 989}, {7, wav, 990}, {7, dls, 990}, {6, "RIF", 973}, {6, sf2, 974}};
  // Both languages go through the same cases, and the expected text is fetched under the language
  // in force at that moment.
  for (const int lang : {0, 1}) {
    Lg::CurLang = lang;
    for (const Case& c : cases) {
      AnsiString seen;
      choose_bank(c.item, write_bank("x.bin", c.bytes));
      answer_message(&seen);
      Form31->Panel5Click(Form31);
      EXPECT_EQ(seen, ui::gr_text(c.text)) << c.text;
    }
  }
  Lg::CurLang = 1;
  // A literal pins one text. The loop above takes its expected texts from the same table as the
  // program and could not notice a wrong entry.
  EXPECT_EQ(ui::gr_text(989), "SF2 file has not RIFF header =(");
}

// These files have the right form type, so they pass the kind check and fail later, when the table
// turns out empty. The open sound must stay as it was.
TEST_F(BankBrowser, ABankThatGivesNoSampleIsSaidNotShownAsAnEmptyList) {
  const std::string whole = two_samples();
  const std::string cut = text_of(whole).substr(0, support::kSf2SmplOffset + 100);   // no pdta left
  struct Case {
    int item;
    std::string bytes;
  } cases[] = {{7, support::riff_file("sfbk", "")}, {7, cut}, {6, support::riff_file("DLS ", "")}};
  for (const int lang : {0, 1}) {
    Lg::CurLang = lang;
    for (const Case& c : cases) {
      AnsiString seen;
      choose_bank(c.item, write_bank("damaged.bin", c.bytes));
      answer_message(&seen);   // no list menu follows
      Form31->Panel5Click(Form31);
      EXPECT_EQ(seen, ui::own_text(ui::OwnText::BankHoldsNoSample));
      EXPECT_TRUE(Unit31::dlsinsts.empty());
      EXPECT_EQ(current_bytes(), previous);
    }
  }
  Lg::CurLang = 1;
  // A bank that cannot be read at all names itself and the system's reason.
  AnsiString seen;
  // The folder is missing, so opening fails before any byte is read. The message then carries the
  // path and the system's own reason.
  choose_bank(6, dir.file("no such folder/x.dls"));
  answer_message(&seen);
  Form31->Panel5Click(Form31);
  EXPECT_EQ(seen, "Cannot read the file " + AnsiString(dir.file("no such folder/x.dls")) + ": No such file or directory");
  EXPECT_EQ(current_bytes(), previous);
}

// Alpha has 400 bytes of 16-bit mono, so 200 frames, and its loop 10 + 20 covers frames 10 to 29.
// Beta has 300 bytes of 8-bit stereo, so 150 frames. The region's link 1 is Beta's index, counted
// from 0.
TEST_F(BankBrowser, DlsBankAgainstDlsdumpAndSoxi) {
  ASSERT_TRUE(support::tool_installed("dlsdump"));
  ASSERT_TRUE(support::tool_installed("soxi"));
  support::DlsWave alpha;
  alpha.name = "Alpha";
  alpha.has_wsmp = true;
  alpha.wsmp = {60, 0, 1, 10, 20};
  alpha.pcm = ramp(400);
  support::DlsWave beta;   // 8-bit stereo, played by a drum kit
  beta.name = "Beta";
  beta.chans = 2;
  beta.bits = 8;
  beta.rate = 11025;
  beta.pcm = ramp(300);
  support::DlsRegion drum;
  drum.link = 1;
  const std::string bank = write_bank("kit.dls", support::dls_bank({alpha, beta}, {{true, {drum}}}));
  std::filesystem::create_directory(dir.path() / "out");

  choose_bank(6, bank);
  sample_then_action(0, 3);
  answer_row(5);   // "Name"
  answer_file(dir.file("out/a.wav"));
  // "Alpha" sorts before "[Drum]Beta" because "A" has a lower character code than "[". Load ends
  // the browser, so no cancel is queued.
  sample_then_action(0, 1);   // sorted: "Alpha", "[Drum]Beta"
  Form31->Panel5Click(Form31);
  EXPECT_EQ(Unit31::datamlen, 200);
  EXPECT_EQ(std::min(Unit31::selstart, Unit31::selfinish), 10);
  EXPECT_EQ(std::max(Unit31::selstart, Unit31::selfinish), 29);

  const std::string dump = support::run("dlsdump '" + bank + "'");
  EXPECT_NE(dump.find("Sample 1) \"Alpha\", 22050Hz, 1 Channels"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Sample 2) \"Beta\", 11025Hz, 2 Channels"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Region 1) Sample: \"Beta\""), std::string::npos) << dump;
  ASSERT_EQ(Unit31::dlsinsts.size(), 2u);
  EXPECT_EQ(Unit31::dlsinsts[1].name, "[Drum]Beta");
  const std::string a = dir.file("out/Alpha.wav"), b = dir.file("out/[Drum]Beta.wav");
  EXPECT_EQ(support::run("soxi -r '" + a + "'"), "22050\n");
  EXPECT_EQ(support::run("soxi -c '" + b + "'"), "2\n");
  EXPECT_EQ(support::run("soxi -b '" + b + "'"), "8\n");
  EXPECT_EQ(support::run("soxi -s '" + b + "'"), "150\n");
}

// A real bank from Debian: one WAV per sample header as sf2dump lists them, each with the rate
// and the frame count of its header.
TEST_F(BankBrowser, ExtractAllOfARealBankMatchesSf2dump) {
  const std::string bank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  ASSERT_TRUE(std::filesystem::exists(bank)) << "timgm6mb-soundfont (scripts/deps)";
  ASSERT_TRUE(support::tool_installed("sf2dump"));
  ASSERT_TRUE(support::tool_installed("soxi"));
  std::filesystem::create_directory(dir.path() / "all");
  choose_bank(7, bank);
  sample_then_action(0, 3);
  answer_row(6);   // "Number"
  answer_file(dir.file("all/x.wav"));
  leave_list();
  Form31->Panel5Click(Form31);

  // (rate, frames) of every header sf2dump lists.
  std::multiset<std::pair<long, long>> expected;
  const std::string dump = support::run("sf2dump '" + bank + "'");
  const std::regex rate(R"(SampleRate: (\d+),)"), range(R"(Start: (\d+), End: (\d+),)");
  std::istringstream lines(dump);
  std::string line;
  // Holds the last rate seen until a range line is reached, so the rate has to come before the
  // range or stand on the same line.
  long r = -1;
  bool in_samples = false;
  while (std::getline(lines, line)) {
    if (line.rfind("Samples (", 0) == 0) in_samples = true;
    if (line.rfind("Instruments (", 0) == 0) break;
    std::smatch m;
    if (!in_samples) continue;
    if (std::regex_search(line, m, rate)) r = std::stol(m[1]);
    if (std::regex_search(line, m, range)) expected.insert({r, std::stol(m[2]) - std::stol(m[1])});
  }
  ASSERT_EQ(expected.size(), Unit31::dlsinsts.size());
  // Guards against a dump that no longer matches the patterns: zero pairs on both sides would
  // otherwise compare as equal.
  ASSERT_GT(expected.size(), 100u);

  std::string files;
  for (std::size_t i = 1; i <= expected.size(); ++i) files += " '" + dir.file("all/" + banks::zero_padded(long(i), 4) + ".wav") + "'";
  // No file may be numbered past the count, so an extra sample would show even though the names
  // handed to soxi stop there.
  EXPECT_FALSE(std::filesystem::exists(dir.file("all/" + banks::zero_padded(long(expected.size()) + 1, 4) + ".wav")));
  std::istringstream rates(support::run("soxi -r" + files)), frames(support::run("soxi -s" + files));
  std::multiset<std::pair<long, long>> got;
  // Both soxi runs get the same names in the same order, so the n-th rate and the n-th frame count
  // belong to one file.
  long fr = 0;
  while (rates >> r && frames >> fr) got.insert({r, fr});
  EXPECT_EQ(got, expected);
}

}  // namespace
