// The note input window's play-style menu (manual edit, presets, the WPS and WDS files through
// the dialogs), its test play through the sound editor's hidden program with soxi reading the
// saved result, and the play command with its poll.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com_controls.h"
#include "platform/devices/wave_out.h"
#include "sound/sound_fixture.h"
#include "soundsrc/form39.h"
#include "support/dialog_answers.h"
#include "support/fake_wave_out.h"
#include "support/temp_files.h"
#include "ui/form33.h"
#include "ui/form9.h"
#include "ui/lg_helpers.h"

namespace {

class NoteInputPlay : public sound_test::SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    out = support::install_fake_wave_out();
    // 100 bytes of 8-bit silence at 8000 Hz. It differs from the test play's format in rate and
    // sample size, so a sound left unreplaced would be noticed.
    make_sound(std::vector<std::uint8_t>(100, 128), 1, 8, 8000);
    Unit39::inst = noteinput::Instrument{};
    Unit39::curpos = 60;
    Unit39::startpos = 50;
    Unit39::size1M = 8;
    Unit39::size2M = 4;
    Unit39::curinst = 1;
    // These two set the times seen in the expected lines: 1D is 1000 ms and a note without an L
    // part lasts 0.8S.
    Unit39::curstep = 1000;
    Unit39::curoff = Unit39::curshift = 0;
    Unit39::curlong = 800;
    Unit39::lastbeati = Unit39::lastbeatp = Unit39::lastbeati2 = Unit39::lastbeatp2 = 0;
    Form39->Label9->Caption = "A-1D";
    Form39->RichEdit1->Clear();
    Unit31::playstatus = false;
  }
  void TearDown() override {
    // The playback poll is stopped first so that it cannot fire while the state below is being put
    // back.
    Form39->Timer3->Enabled = false;
    Form39->Panel19->Color = Form39->Panel30->Color = clWhite;
    Unit39::inst = noteinput::Instrument{};
    Unit39::size1M = 8;
    Unit39::size2M = 4;
    platform::set_wave_out_for_test(nullptr);
    Unit31::playstatus = false;
    SoundWindow::TearDown();
  }

  // Sets the variables only and does not redraw. maxnote is the last grid column, so it has to
  // follow size1M.
  static void drums() {
    Unit39::instype = noteinput::kDrums;
    Unit39::curpos = 0;
    Unit39::maxnote = Unit39::size1M - 1;
  }
  static std::string style() { return AnsiString(Form39->Label9->Caption).str(); }
  static std::string label(TLabel* l) { return AnsiString(l->Caption).str(); }
  static std::vector<int> row(int r) {
    std::vector<int> v;
    // Scans all 256 columns rather than size1M of them, so a hit left beyond the current rhythm
    // size shows up too.
    for (int i = 0; i < 256; ++i)
      if (noteinput::GetBit(Unit39::drumpushed[std::size_t(r)], i)) v.push_back(i);
    return v;
  }
  static std::vector<std::string> lines_of(TRichEdit* e) {
    std::vector<std::string> v;
    for (int i = 0; i < e->Lines->Count; ++i) v.push_back(e->Lines->Get(i).str());
    return v;
  }
  void write(const std::string& path, const std::string& text) {
    support::write_file(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Menu item `item`, then the file dialog's answer.
  void menu_file(int item, const std::string& path) {
    // Both answers are queued before the click, in the order the dialogs open, because the click
    // does not return until the dialogs have closed.
    answer_row(item);
    answer_file(path);
    Form39->boy1Click(nullptr);
  }
  // from and to are byte offsets. Zero bytes mean silence in 16-bit sound; 8-bit silence is 128,
  // so the check does not suit the fixture's first sound.
  static bool silent(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < bytes.size(); ++k)
      if (bytes[k] != 0) return false;
    return true;
  }

  support::FakeWaveOut* out = nullptr;
};

TEST_F(NoteInputPlay, MenuCancelManualEditAndPresetsWithTheirRememberedRows) {
  // A cancelled menu must keep both the style and the remembered row, even with row 4 selected.
  answer_row(4, mrCancel);
  Form39->boy1Click(nullptr);
  EXPECT_EQ(style(), "A-1D");
  EXPECT_EQ(Unit39::lastbeatp2, 0);

  AnsiString title, heading, preset;
  answer_row(0);
  // The callback runs while the edit window is open, so it can read the preset text and type a new
  // style before the window is accepted.
  support::answer_window([&] {
    title = Form33->Caption;
    heading = Form33->Label1->Caption;
    preset = Form33->RichEdit1->Text;
    Form33->RichEdit1->Text = "1-2-0.5D";
  });
  Form39->boy1Click(nullptr);
  EXPECT_EQ(title, "Play style");
  EXPECT_EQ(heading, "Keys 1-9, separators \"-\", delays \"1.5D\", \"2L\"");
  EXPECT_EQ(preset, "A-1D");
  EXPECT_EQ(style(), "1-2-0.5D");

  answer_row(4);
  Form39->boy1Click(nullptr);
  EXPECT_EQ(style(), "2-0.25L-34-0.25L-1-0.25L-34-0.25L");
  EXPECT_EQ(Unit39::lastbeatp2, 4);
  EXPECT_EQ(Unit39::lastbeatp, 0);

  Unit39::instype = noteinput::kGuitar;
  AnsiString menu_title;
  // Picks the row by hand instead of through answer_row so that the menu title can be read while
  // the menu is open.
  support::answer_window([&] {
    menu_title = Form9->Caption;
    Unit9::L.si = 0;
    Unit9::L.sp = 4;
  });
  Form39->boy1Click(nullptr);
  EXPECT_EQ(menu_title, "Guitar style");
  EXPECT_EQ(style(), "654321-0.5L-123456-0.5L");
  // The guitar remembers its row in lastbeatp and the piano in lastbeatp2, so switching
  // instruments does not lose either choice.
  EXPECT_EQ(Unit39::lastbeatp, 4);
  EXPECT_EQ(Unit39::lastbeatp2, 4);
}

TEST_F(NoteInputPlay, DrumPresetSetsTheRhythmSizeAndClearsTheGridBeforeItsHits) {
  drums();
  // A hit that the preset does not contain: it has to be gone afterwards, as row 8 shows, which
  // proves the grid is cleared and not merged.
  Unit39::drumpushed[8] = noteinput::SetBit(Unit39::drumpushed[8], 1, 1);
  answer_row(5);   // 4/4: Hip hop (2 steps)
  Form39->boy1Click(nullptr);
  // The preset brings its own size: 64 columns at 32 to the beat, so maxnote becomes 63 and the
  // style is recomputed as 64 / 32 = 2D.
  EXPECT_EQ(Unit39::size1M, 64);
  EXPECT_EQ(Unit39::size2M, 32);
  EXPECT_EQ(Unit39::maxnote, 63);
  EXPECT_EQ(label(Form39->Label7), "64/32");
  EXPECT_EQ(style(), "123456789-2D");
  EXPECT_EQ(row(0), (std::vector<int>{0, 8, 24, 29, 32, 40, 56}));
  EXPECT_EQ(row(2), (std::vector<int>{16, 48}));
  EXPECT_TRUE(row(8).empty());
}

TEST_F(NoteInputPlay, WdsSaveOfTheRockPresetAndLoadRestoringGridAndSize) {
  drums();
  answer_row(3);   // 4/4: Rock (2 steps)
  Form39->boy1Click(nullptr);
  menu_file(2, folder.file("beat"));
  // The file holds the style, the two sizes and nine rows of one digit per column, with CRLF line
  // ends. The first row, 10001000, is read back below as columns 0 and 4. The extension is added
  // because the name had none.
  EXPECT_EQ(support::read_file(folder.file("beat.wds")),
            "123456789-2D\r\n8\r\n4\r\n10001000\r\n00100010\r\n00000000\r\n00000000\r\n01010100\r\n"
            "00000001\r\n00000000\r\n00000000\r\n00000000\r\n");

  // Leaves a 64/32 grid behind, so the load has to bring back the smaller size as well as the
  // hits.
  answer_row(6);   // another grid, 64/32
  Form39->boy1Click(nullptr);
  menu_file(1, folder.file("beat.wds"));
  EXPECT_EQ(label(Form39->Label7), "8/4");
  EXPECT_EQ(Unit39::maxnote, 7);
  EXPECT_EQ(style(), "123456789-2D");
  EXPECT_EQ(row(0), (std::vector<int>{0, 4}));
  EXPECT_EQ(row(5), (std::vector<int>{7}));

  // The size 1000 is cut to 256 columns, and a file with one grid row instead of nine is still
  // accepted.
  write(folder.file("wide.wds"), "mine\r\n1000\r\n4\r\n1\r\n");
  menu_file(1, folder.file("wide.wds"));
  EXPECT_EQ(Unit39::size1M, 256);
  EXPECT_EQ(Unit39::maxnote, 255);
  EXPECT_EQ(label(Form39->Label7), "256/4");
  EXPECT_EQ(style(), "mine");   // taken as it stands, not recomputed from the size
  EXPECT_EQ(row(0), std::vector<int>{0});
  // Draws the grid at its widest, 256 columns; the test asks only that the call comes through.
  Form39->RepaintKeyboard();

  // a cancelled file dialog changes nothing
  answer_row(1);
  support::answer_window([] {}, 0);
  Form39->boy1Click(nullptr);
  EXPECT_EQ(style(), "mine");
}

TEST_F(NoteInputPlay, WpsSaveNamesAndALoadStoppedByALineThatIsNoNumber) {
  for (int n : {60, 64}) Unit39::pushed.pressed[std::size_t(n)] = true;
  menu_file(2, folder.file("song"));
  EXPECT_EQ(support::read_file(folder.file("song.wps")), "A-1D\r\n60\r\n64\r\n");
  // The check for an existing extension ignores case, so a second one must not be appended.
  menu_file(2, folder.file("song.WPS"));
  EXPECT_TRUE(std::filesystem::exists(folder.file("song.WPS")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("song.WPS.wps")));

  write(folder.file("bad.wps"), "2-0.25L\r\n67\r\n200\r\nsixty\r\n72\r\n");
  AnsiString seen;
  // Three answers for one click, in order: the menu row, the file name and the error message.
  answer_row(1);
  answer_file(folder.file("bad.wps"));
  answer_message(&seen);
  Form39->boy1Click(nullptr);
  EXPECT_EQ(seen, "Line 4 of the play-style file is not a number. What came before it is kept.");
  EXPECT_EQ(style(), "2-0.25L");
  std::vector<int> latched;
  for (int n = 0; n < noteinput::kNotes; ++n)
    if (Unit39::pushed.pressed[std::size_t(n)]) latched.push_back(n);
  EXPECT_EQ(latched, std::vector<int>{67});   // the earlier latches cleared, 200 ignored
}

TEST_F(NoteInputPlay, WgsLoadSetsTheSixFretsAndLeavesTheOtherLatches) {
  Unit39::instype = noteinput::kGuitar;
  Unit39::pushed.pressed[60] = true;
  Unit39::guitpushed = {5, 5, 5, 5, 5, 5};
  // After the style come six frets, starting with the high E. -1 leaves a string unlatched, and an
  // out-of-range fret is stored as -1 too, which the save below then writes out.
  write(folder.file("strum.wgs"), "6543-0.5L\r\n3\r\n-1\r\n0\r\n0\r\n0\r\n25\r\n");
  menu_file(1, folder.file("strum.wgs"));
  EXPECT_EQ(style(), "6543-0.5L");
  EXPECT_EQ(Unit39::guitpushed, (std::array<int, 6>{3, -1, 0, 0, 0, -1}));   // 25 is off the neck
  EXPECT_TRUE(Unit39::pushed.pressed[60]);
  menu_file(2, folder.file("strum"));
  EXPECT_EQ(support::read_file(folder.file("strum.wgs")), "6543-0.5L\r\n3\r\n-1\r\n0\r\n0\r\n0\r\n-1\r\n");
}

TEST_F(NoteInputPlay, TestPlayOfThePianoExampleMakesEightTenthsOfASecondAtCdQuality) {
  ASSERT_TRUE(support::tool_installed("soxi"));
  for (int n : {60, 64, 67}) Unit39::pushed.pressed[std::size_t(n)] = true;
  // Turns the latched chord into PL lines in the window's own program, which the test play then
  // reads.
  Form39->addCtrlEnter1Click(nullptr);
  Form31->RichEdit1->Text = "N 8000,8,1,5";
  Form39->testplay1Click(nullptr);
  const std::vector<std::string> hidden = lines_of(Form31->RichEdit2);
  // The hidden program begins with an N line whose length is the end of the last note, then two
  // set-up lines, then the window's lines unchanged.
  EXPECT_EQ(hidden, (std::vector<std::string>{"N 44100,16,1,0.8S", "LT 1,44100,16,1,0.16,0.5", "SF 1,0.01S,0.02S",
                                              "PL 1,0,0S,0.8S,0", "PL 1,0,0S,0.8S,4", "PL 1,0,0S,0.8S,7"}));
  EXPECT_EQ(AnsiString(Form31->RichEdit1->Text), "N 8000,8,1,5");   // the visible program is untouched
  EXPECT_EQ(Unit31::discrfreq, 44100);
  EXPECT_EQ(Unit31::bitspersample, 16);
  EXPECT_EQ(Unit31::numchan, 1);
  // 44100 * 0.8 = 35280. The length counts samples, not bytes, and agrees with what soxi reports
  // for the saved file.
  EXPECT_EQ(Unit31::datamlen, 35280);
  EXPECT_FALSE(Unit31::runother);
  EXPECT_FALSE(Form39->ProgressBar1->Visible);
  EXPECT_EQ(Form39->ProgressBar1->Max, 6);   // the run moved the window's bar over its lines
  EXPECT_EQ(Form39->Panel30->Color, clWhite);
  const std::vector<std::uint8_t> sound = current_bytes();
  EXPECT_FALSE(silent(sound, 0, sound.size()));
  ASSERT_EQ(out->played.size(), 1u);   // played once from the start
  EXPECT_EQ(out->played[0].size(), sound.size());
  EXPECT_EQ(out->format.rate, 44100);
  EXPECT_TRUE(Form39->Timer3->Enabled);
  // The poll is called by hand instead of waiting for the timer. Playback is no longer running, so
  // it switches itself off and turns the panel white.
  Form39->Timer3Timer(nullptr);
  EXPECT_FALSE(Form39->Timer3->Enabled);
  EXPECT_EQ(Form39->Panel19->Color, clWhite);

  const std::string wav = folder.file("piano.wav");
  answer_row(0);
  answer_file(wav);
  // Saves the result through the editor's own menu, so that soxi reads the format and length
  // independently of the program's variables.
  Form31->Panel6Click(Form31);
  EXPECT_EQ(support::run("soxi -r '" + wav + "'"), "44100\n");
  EXPECT_EQ(support::run("soxi -b '" + wav + "'"), "16\n");
  EXPECT_EQ(support::run("soxi -c '" + wav + "'"), "1\n");
  EXPECT_EQ(support::run("soxi -s '" + wav + "'"), "35280\n");

  Form39->RichEdit1->Clear();
  Form39->testplay1Click(nullptr);
  // An empty program has the minimum length of 1 ms, which at 44100 Hz is 44.1 samples, cut to 44.
  // It is still played.
  EXPECT_EQ(Form31->RichEdit2->Lines->Get(0), "N 44100,16,1,0.001S");
  EXPECT_EQ(Unit31::datamlen, 44);
  EXPECT_EQ(out->played.size(), 2u);
}

TEST_F(NoteInputPlay, DrumTestPlayRendersTheNoiseDrumsWithoutAProgramError) {
  drums();
  // drums() changes only the variables, so the window is brought in line with the new instrument
  // before hits are set and lines added.
  Form39->RepaintInst2();
  for (int cell : {0, 4}) Unit39::drumpushed[0] = noteinput::SetBit(Unit39::drumpushed[0], cell, 1);
  Form39->addCtrlEnter1Click(nullptr);
  ASSERT_EQ(lines_of(Form39->RichEdit1), (std::vector<std::string>{"P 1,0,0S,0", "P 1,0,1S,0"}));
  AnsiString error;
  answer_message(&error);   // stays queued unless the run reports an error
  Form39->testplay1Click(nullptr);
  // The one answer still queued shows that no message box opened. It has to be cleared, or a later
  // dialog would take it.
  EXPECT_EQ(platform::queued_modal_answers(), 1) << error.str();
  platform::clear_modal_answers();
  const std::vector<std::string> hidden = lines_of(Form31->RichEdit2);
  ASSERT_EQ(hidden.size(), 28u);
  // The last hit starts at 1 s and counts 0.5 s, so the sound is 1.5 * 44100 = 66150 samples long.
  EXPECT_EQ(hidden[0], "N 44100,16,1,1.5S");
  EXPECT_EQ(Unit31::datamlen, 66150);
  const std::vector<std::uint8_t> sound = current_bytes();
  // The factor 2 turns samples into bytes for 16-bit mono. 4410 samples are the first 0.1 s, and
  // the quiet stretch runs from 0.5 s to 1 s.
  EXPECT_FALSE(silent(sound, 0, 2 * 4410));            // the first hit
  EXPECT_TRUE(silent(sound, 2 * 22050, 2 * 44100));    // quiet between the hits
  EXPECT_FALSE(silent(sound, 2 * 44100, 2 * 48510));   // the second hit at 1 s
}

TEST_F(NoteInputPlay, ARunningTestPlayAndARunningPlaybackAreNotStartedAgain) {
  // The panel's colour doubles as the running flag: with flagoff set, the command must return
  // before it rewrites the hidden program.
  Form39->Panel30->Color = Lg::flagoff;
  Form31->RichEdit2->Text = "keep";
  Form39->testplay1Click(nullptr);
  EXPECT_EQ(AnsiString(Form31->RichEdit2->Text), "keep");
  EXPECT_EQ(Form39->Panel30->Color, Lg::flagoff);

  // With playback marked as running, the play command starts no second one but still switches the
  // poll on, which keeps the panel in flagoff until playstatus drops.
  Unit31::playstatus = true;
  Form39->playwubra1Click(nullptr);
  EXPECT_TRUE(out->played.empty());
  EXPECT_TRUE(Form39->Timer3->Enabled);
  Form39->Timer3Timer(nullptr);
  EXPECT_EQ(Form39->Panel19->Color, Lg::flagoff);
  EXPECT_TRUE(Form39->Timer3->Enabled);
  Unit31::playstatus = false;
  Form39->Timer3Timer(nullptr);
  EXPECT_EQ(Form39->Panel19->Color, clWhite);
  EXPECT_FALSE(Form39->Timer3->Enabled);
}

TEST_F(NoteInputPlay, CtrlBOpensTheStyleMenuAndCtrlQPlays) {
  // The key events below go to the native window handle, so the form has to be shown first.
  Form39->Show();
  // Sends press and release with Ctrl held. The text is the control character that Ctrl makes of
  // the letter: B is the 2nd letter, 0x02, and Q the 17th, 0x11.
  const auto tap = [](int qt_key, const char* text) {
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(t, qt_key, Qt::ControlModifier, QString::fromLatin1(text));
      QCoreApplication::sendEvent(Form39->widget()->window()->windowHandle(), &e);
    }
  };
  answer_row(4, mrCancel);
  tap(Qt::Key_B, "\x02");
  EXPECT_EQ(platform::queued_modal_answers(), 0);   // the menu took its answer
  tap(Qt::Key_Q, "\x11");
  EXPECT_EQ(out->played.size(), 1u);
  EXPECT_TRUE(Form39->Timer3->Enabled);
  Form39->Hide();
  // Stopped along with hiding the window so that it does not fire during a later test.
  Form39->Timer2->Enabled = false;
}

}  // namespace
