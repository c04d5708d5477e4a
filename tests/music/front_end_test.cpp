// The generator's items, clicked on the real main menu and answered through scripted modal
// answers: the settings rows and their loop, play and stop, the batch export, and saving the
// playing song (to files, or into the sound editor where it runs and saves as a WAV for sox).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "../sound/sound_fixture.h"
#include "canvas/form1.h"
#include "music/engine.h"
#include "music/form23.h"
#include "shell/front_end.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "support/dialog_answers.h"
#include "support/fake_midi_out.h"
#include "support/list_answers.h"
#include "support/temp_files.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"
#include "music_fixture.h"

namespace {

using music_test::kVribSettings;

class FrontEnd : public sound_test::SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    for (int k = 0; k < 13; ++k) saved[k] = *kVribSettings[k];
    auto fake = std::make_unique<support::FakeMidiOut>();
    device = fake.get();
    platform::set_midi_out_for_test(std::move(fake));
    Form23->PrepareMidiOuts();
    Form23->ReconnectMIDI();
    Unit1::lastvribset = Unit1::altpsi = Unit1::altpsp = 0;
  }
  void TearDown() override {
    Form23->Timer1->Enabled = false;
    Form23->Timer2->Enabled = false;
    Form23->Button2->Enabled = true;
    Form23->Button3->Enabled = false;
    for (TCheckBox* c : {Form23->CheckBox1, Form23->CheckBox2, Form23->CheckBox11}) c->Checked = true;
    Unit23::premidsave = false;
    Unit23::premidfilename = AnsiString();
    if (Form31->RichEdit1->Visible) Form31->program1Click(Form31);
    Form31->Timer2->Enabled = false;
    for (int k = 0; k < 13; ++k) *kVribSettings[k] = saved[k];
    platform::set_midi_out_for_test(nullptr);
    Unit23::hmidi = -1;
    Lg2::midimenu.clear();
    SoundWindow::TearDown();
  }
  // A short expanded song of 16 steps, stopped.
  void small_song() {
    Form23->CheckBox11->Checked = false;
    Form23->SpinEdit5->Value = 8;   // a batch export before may have left another bar size
    Form23->RichEdit3->Text = "M:SFC100:ST250\r\nP11111111\r\nC\r\nF";
    Form23->Button1Click(Form23->Button1);
    ASSERT_EQ(Form23->RichEdit1->Lines->Count, 16);
  }
  std::set<std::string> files_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir)) names.insert(f.path().filename().string());
    return names;
  }
  support::FakeMidiOut* device = nullptr;
  int saved[13] = {};
};

TEST_F(FrontEnd, SettingsRowsShowEachValueInBothLanguages) {
  Form1->PrepareVribSett();
  EXPECT_EQ(Lg::vribmenu[0].ToUtf8(), "Genre: Random");
  EXPECT_EQ(Lg::vribmenu[1].ToUtf8(), "Melody tone: Random");
  EXPECT_EQ(Lg::vribmenu[3].ToUtf8(), "Instruments: Random");
  EXPECT_EQ(Lg::vribmenu[6].ToUtf8(), "Couplets count: 1-3");
  EXPECT_EQ(Lg::vribmenu[9].ToUtf8(), "Variable accompaniment: No");
  EXPECT_EQ(Lg::vribmenu[10].ToUtf8(), "Variable volume: Random");
  EXPECT_EQ(Lg::vribmenu[11].ToUtf8(), "MIDI-output: 0: 0 synth");
  Lg::CurLang = Lg2::CurLang = 0;
  Unit23::Astyle = 0;
  Form1->PrepareVribSett();
  EXPECT_EQ(Lg::vribmenu[1].ToUtf8(), "Окрас мелодий: Грустные");
  EXPECT_EQ(Lg::vribmenu[4].ToUtf8(), "Барабаны: Случайно");
  EXPECT_EQ(Lg::vribmenu[6].ToUtf8(), "Число куплетов: 1-3");
  Lg::CurLang = Lg2::CurLang = 1;
}

TEST_F(FrontEnd, TheSettingsLoopEditsRowsUntilCancelled) {
  support::answer_list_row(3);      // Instruments
  support::answer_list_row(5);      //   Strings
  support::answer_list_row(6);      // Couplets count
  support::answer_numbers(5, 2);    //   5 and 2 give 5-5
  support::answer_list_row(7);      // Refrains
  support::answer_list_row(0, mrCancel);   //   cancelled: kept
  support::answer_list_row(11);     // MIDI output
  support::answer_list_row(1);      //   the second device
  support::answer_list_row(8, mrCancel);   // the loop ends with the cursor on row 8
  Form1->N143->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit23::Atools, 5);
  EXPECT_EQ(Unit23::Akuplet, 5);
  EXPECT_EQ(Unit23::Bkuplet, 5);
  EXPECT_EQ(Unit23::Apripev, 2);
  EXPECT_EQ(Unit23::midiout, 1);
  EXPECT_EQ(device->opened, 1);   // the new device is connected
  EXPECT_EQ(Unit23::hmidi, 1);
  EXPECT_EQ(Unit1::lastvribset, 8);
  EXPECT_EQ(Lg::vribmenu[11].ToUtf8(), "MIDI-output: 1: 1 port");

  support::answer_list_row(6);
  support::answer_numbers(25, -3);   // held to 0..20, the greatest raised to the least
  support::answer_list_row(6, mrCancel);
  Form1->N143->Click();
  EXPECT_EQ(Unit23::Akuplet, 20);
  EXPECT_EQ(Unit23::Bkuplet, 20);
}

TEST_F(FrontEnd, PlayStartsAndThenStopsWithTheStoppedText) {
  small_song();
  Form1->N142->Click();
  EXPECT_FALSE(Form23->Button2->Enabled);
  EXPECT_TRUE(Form23->Button3->Enabled);
  EXPECT_TRUE(Form23->Timer1->Enabled);
  Form1->N142->Click();
  EXPECT_TRUE(Unit23::stop);
  EXPECT_EQ(AnsiString(Form1->StatusBar1->Panels->Items[5]->Text).ToUtf8(), "Stopped");
  EXPECT_EQ(AnsiString(Application->Title).ToUtf8(), "Stopped");
}

TEST_F(FrontEnd, BatchExportWritesNumberedFilesIntoTheChosenFolder) {
  const std::string dir = folder.file("out/");
  std::filesystem::create_directory(dir);
  support::answer_list_row(2);             // MID and WBR
  support::answer_file(dir + "song");      // only the folder counts
  support::answer_force(3);
  Form1->MIDI1->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(files_in(dir), (std::set<std::string>{"1.mid", "1.wbr", "2.mid", "2.wbr", "3.mid", "3.wbr"}));
  EXPECT_EQ(support::read_file(dir + "2.mid").substr(0, 4), "MThd");
  EXPECT_EQ(support::read_file(dir + "3.wbr").substr(0, 13), "N 44100,16,1,");
  EXPECT_FALSE(Unit23::premidsave);
  EXPECT_TRUE(Form23->CheckBox1->Checked && Form23->CheckBox2->Checked && Form23->CheckBox11->Checked);
  EXPECT_EQ(Form23->ComboBox3->ItemIndex, 5);

  // A cancelled count ends the command before any song is composed.
  const AnsiString melody = Form23->RichEdit1->Text;
  support::answer_list_row(0);
  support::answer_file(dir + "x");
  support::answer_window([] {}, mrCancel);
  Form1->MIDI1->Click();
  EXPECT_EQ(files_in(dir).size(), 6u);
  EXPECT_EQ(AnsiString(Form23->RichEdit1->Text), melody);
}

TEST_F(FrontEnd, ABatchFileThatCannotBeWrittenIsReportedAndEndsTheRun) {
  support::answer_list_row(0);
  support::answer_file(folder.file("missing/song"));
  support::answer_force(2);
  AnsiString seen;
  support::answer_message(&seen);
  Form1->MIDI1->Click();
  EXPECT_EQ(answers.remaining(), 0);   // one message, then the run ended
  EXPECT_NE(seen.ToUtf8().find("missing/1.mid"), std::string::npos) << seen.ToUtf8();
  EXPECT_FALSE(Unit23::premidsave);
}

// Before any "Генерация" both Save buttons still write the song there is: a MIDI file whose
// channel tracks hold only their end, which python3-mido reads, and a WBR program without notes.
TEST_F(FrontEnd, SavingBeforeGeneratingWritesTheEmptySong) {
  Form23->RichEdit1->Text = "";
  support::answer_file(folder.file("empty"));
  Form23->Button5->Click();
  EXPECT_FALSE(Form23->export_failed());
  support::answer_file(folder.file("empty"));
  Form23->Button6->Click();
  EXPECT_FALSE(Form23->export_failed());
  EXPECT_EQ(answers.remaining(), 0);   // the two save dialogs, and no message
  const std::string mid = support::read_file(folder.file("empty.mid"));
  const std::string end_only("MTrk\0\0\0\4\0\xFF\x2F\0", 12);
  EXPECT_EQ(mid.substr(mid.size() > 36 ? mid.size() - 36 : 0), end_only + end_only + end_only);
  const char* script =
      "import sys, mido\n"
      "f = mido.MidiFile(sys.argv[1])\n"
      "print(f.type, f.ticks_per_beat, [[m.type for m in t] for t in f.tracks])\n";
  std::string read = support::run("/usr/bin/python3 -c \"" + std::string(script) + "\" '" + folder.file("empty.mid") + "' 2>&1");
  EXPECT_EQ(read,
            "1 48 [['time_signature', 'set_tempo', 'end_of_track'], ['end_of_track'], ['end_of_track'], "
            "['end_of_track']]\n");
  const std::string wbr = support::read_file(folder.file("empty.wbr"));
  EXPECT_EQ(wbr.rfind("N 44100,16,1,0.001S\r\n", 0), 0u) << wbr.substr(0, 40);
  EXPECT_NE(wbr.find("\r\n" + ui::gr_text(1050).str() + "\r\nX"), std::string::npos);
}

// What python3-mido reads of a saved song: the first program change of channels 0 and 1 as
// "channel:tick:program", and the channels with notes.
std::string mido_programs_and_channels(const std::string& path) {
  const char* script =
      "import sys, mido\n"
      "f = mido.MidiFile(sys.argv[1])\n"
      "first, notes = {}, set()\n"
      "for t in f.tracks:\n"
      "  tick = 0\n"
      "  for m in t:\n"
      "    tick += m.time\n"
      "    if m.type == 'program_change': first.setdefault(m.channel, '%d:%d:%d' % (m.channel, tick, m.program))\n"
      "    elif m.type == 'note_on' and m.velocity > 0: notes.add(m.channel)\n"
      "print(first.get(0), first.get(1), '|', sorted(notes))\n";
  std::string out = support::run("/usr/bin/python3 -c \"" + std::string(script) + "\" '" + path + "' 2>&1");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// "Панк-рок" chooses programs 29 and 30: the MIDI file opens its channel tracks with them (a
// player would otherwise take a piano); the WBR export writes nothing of them before "//start".
TEST_F(FrontEnd, AThemesInstrumentsOpenBothExports) {
  Form23->CheckBox11->Checked = false;
  Form23->drumCheckBox->Checked = true;
  Form23->ComboBox3->ItemIndex = 4;
  Form23->ComboBox3Change(Form23->ComboBox3);
  Form23->Button1Click(Form23->Button1);
  ASSERT_FALSE(Unit23::engine().c.melody.empty());
  EXPECT_EQ(Form23->ComboBox1->ItemIndex, 29);
  EXPECT_EQ(Form23->ComboBox2->ItemIndex, 30);
  support::answer_file(folder.file("punk.mid"));
  Form23->Button5Click(Form23->Button5);
  support::answer_file(folder.file("punk.wbr"));
  Form23->Button6Click(Form23->Button6);
  EXPECT_EQ(answers.remaining(), 0);

  EXPECT_EQ(mido_programs_and_channels(folder.file("punk.mid")), "0:0:29 1:0:30 | [0, 1, 9]");

  std::vector<std::string> lines;
  std::istringstream wbr(support::read_file(folder.file("punk.wbr")));
  for (std::string l; std::getline(wbr, l);) lines.push_back(l.substr(0, l.find('\r')));
  const auto start = std::find(lines.begin(), lines.end(), ui::gr_text(1050).str());
  ASSERT_NE(start, lines.end());
  for (int change : {1059, 1061}) EXPECT_EQ(std::find(lines.begin(), start, ui::gr_text(change).str()), start) << change;
  EXPECT_EQ(*(start - 1), "");
}

TEST_F(FrontEnd, SavingBothFilesResumesAndForgetsTheTarget) {
  small_song();
  Unit23::i = 7;   // stopped at step 7: playing resumes there all the same
  support::answer_list_row(2);
  support::answer_file(folder.file("tune"));
  Form1->N144->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(support::read_file(folder.file("tune.mid")).substr(0, 4), "MThd");
  EXPECT_EQ(support::read_file(folder.file("tune.wbr")).substr(0, 13), "N 44100,16,1,");
  EXPECT_EQ(Unit23::i, 7);
  EXPECT_FALSE(Unit23::stop);
  EXPECT_TRUE(Form23->Button3->Enabled);
  EXPECT_FALSE(Form23->Button2->Enabled);
  EXPECT_TRUE(Form23->Timer1->Enabled);
  EXPECT_TRUE(Form23->CheckBox1->Checked && Form23->CheckBox2->Checked && Form23->CheckBox11->Checked);
  EXPECT_EQ(Unit1::altpsp, 2);
  Form23->Timer1->Enabled = false;

  // The window's own Save button asks again instead of overwriting "tune.mid".
  EXPECT_FALSE(Unit23::premidsave);
  const std::string before = support::read_file(folder.file("tune.mid"));
  platform::queue_modal_result(0);
  Form23->Button5Click(Form23->Button5);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(support::read_file(folder.file("tune.mid")), before);
}

TEST_F(FrontEnd, ACancelledSaveMenuStillResumesPlaying) {
  small_song();
  Unit23::i = 3;
  support::answer_list_row(1, mrCancel);
  Form1->N144->Click();
  EXPECT_EQ(Unit23::i, 3);
  EXPECT_TRUE(Form23->Timer1->Enabled);
  EXPECT_FALSE(Form23->Button2->Enabled);
  EXPECT_EQ(Unit1::altpsp, 0);
}

TEST_F(FrontEnd, LoadInWubraHandsTheSongToTheEditorWhereItRendersAndSaves) {
  small_song();
  AnsiString shown;
  support::answer_list_row(3);
  support::answer_window([&shown] { shown = Form31->RichEdit1->Text; }, mrCancel);   // the sound editor
  Form1->N144->Click();
  EXPECT_EQ(answers.remaining(), 0);
  const std::string program = shown.ToUtf8();
  ASSERT_EQ(program.rfind("N 44100,16,1,", 0), 0u) << program.substr(0, 40);
  EXPECT_EQ(program.back(), 'X');
  EXPECT_EQ(program[program.size() - 2], '\n');
  EXPECT_TRUE(Form31->RichEdit1->Visible);
  EXPECT_EQ(AnsiString(Form31->RichEdit2->Text), shown);
  // Back from the editor the generator is stopped.
  EXPECT_TRUE(Unit23::stop);
  EXPECT_EQ(AnsiString(Form1->StatusBar1->Panels->Items[5]->Text).ToUtf8(), "Stopped");
  Form23->Timer1->Enabled = false;

  // Run there and saved: 44100 Hz, 16 bits, mono, floor(T x 44100) frames, not silent.
  const double seconds = std::strtod(program.c_str() + 13, nullptr);
  EXPECT_GE(seconds, 4.0);   // 16 steps of 250 ms, and the last drum's half second
  make_sound(std::vector<std::uint8_t>(2, 0), 1, 16, 44100);
  Form31->Panel16Click(Form31);
  const std::string wav = folder.file("song.wav");
  Unit31::presav = true;
  Unit31::presavfil = AnsiString::FromUtf8(wav);
  Form31->Panel6Click(Form31);
  Unit31::presav = false;
  const std::string info = support::command_output("sox --i '" + wav + "' 2>&1");
  EXPECT_NE(info.find("Sample Rate    : 44100"), std::string::npos) << info;
  EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
  EXPECT_NE(info.find("Precision      : 16-bit"), std::string::npos) << info;
  const std::string stat = support::command_output("sox '" + wav + "' -n stat 2>&1");
  const auto value = [&stat](const std::string& label) {
    const std::size_t at = stat.find(label);
    return at == std::string::npos ? -1.0 : std::strtod(stat.c_str() + at + label.size(), nullptr);
  };
  EXPECT_EQ(value("Samples read:"), std::floor(seconds * 44100)) << stat;
  EXPECT_GT(value("RMS     amplitude:"), 0) << stat;
}
}  // namespace
