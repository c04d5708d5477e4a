// Programs run on the real sound editor window: the Run entry with its undo point, the error of
// the line with the caret and the stop box, hidden runs, stopping a runaway program, and the
// sound saved afterwards and read back by sox.
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <set>

#include "canvas/form1.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "sound/wbr/interpreter.h"
#include "sound_fixture.h"
#include "ui/lg.h"
#include "ui/own_texts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class WbrWindow : public sound_test::SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    Form31->program1Click(Form31);   // the pane with its Run control
    ASSERT_TRUE(Form31->Panel16->Visible);
  }
  void TearDown() override {
    if (Form31->RichEdit1->Visible) Form31->program1Click(Form31);
    Form31->Timer2->Enabled = false;
    SoundWindow::TearDown();
  }
  // Runs text as the visible program; the stop box's text, if one showed, goes to *box.
  void run(const char* text, AnsiString* box = nullptr) {
    Form31->RichEdit1->Text = text;
    if (box) answer_message(box);
    Form31->Panel16Click(Form31);
  }
  std::string sox(const std::string& args) {
    const std::string out = folder.file("sox.txt");
    const std::string cmd = "sox " + args + " > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "sox is installed by scripts/deps";
    return support::read_file(out);
  }
  // A number of sox's stat report, after its label.
  static double stat_value(const std::string& report, const std::string& label) {
    const std::size_t at = report.find(label);
    if (at == std::string::npos) return -1;
    return std::strtod(report.c_str() + at + label.size(), nullptr);
  }
  std::string save_wav(const char* name) {
    const std::string path = folder.file(name);
    Unit31::presav = true;
    Unit31::presavfil = AnsiString::FromUtf8(path);
    Form31->Panel6Click(Form31);
    Unit31::presav = false;
    return path;
  }
};

TEST_F(WbrWindow, NewSoundsSaveAsWavThatSoxReads) {
  for (bool file_mode : {false, true}) {
    SCOPED_TRACE(file_mode ? "file mode" : "memory mode");
    Unit1::Form1->WubraHDDRAM1->Checked = file_mode;
    make_sound(Bytes(50, 7), 1, 8, 11025);
    run("N 8000,8,1,100\r\nX");
    EXPECT_FALSE(Unit31::offtoppb);
    EXPECT_TRUE(Unit31::wasloaded);
    EXPECT_TRUE(Form31->Panel16->Visible);
    EXPECT_EQ(current_bytes(), Bytes(100, 0x80));
    EXPECT_EQ(work_file("undodata.tmp"), std::string(50, char(7)));   // the run's undo point
    EXPECT_EQ(AnsiString(Form31->Label1->Caption), " (Mono 8000 Hz 8 bit)");
    EXPECT_EQ(AnsiString(Form31->Label9->Caption), "1:1");   // the caret display came back
    const std::string wav = save_wav("small.wav");
    EXPECT_EQ(support::read_file(wav).size(), 144u);
    const std::string info = sox("--i '" + wav + "'");
    EXPECT_NE(info.find("Sample Rate    : 8000"), std::string::npos) << info;
    EXPECT_NE(info.find("Channels       : 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Precision      : 8-bit"), std::string::npos) << info;
    const std::string raw = folder.file("small.raw");
    sox("'" + wav + "' -t raw '" + raw + "'");
    EXPECT_EQ(support::read_file(raw), std::string(100, char(0x80)));

    run("N 44100,16,2,1S");
    EXPECT_EQ(Unit31::datamlen, 44100);
    const std::string big = save_wav("big.wav");
    const std::string stat = sox("'" + big + "' -n stat");
    EXPECT_EQ(stat_value(stat, "Samples read:"), 88200) << stat;
    EXPECT_EQ(stat_value(stat, "Maximum amplitude:"), 0) << stat;
  }
  Unit1::Form1->WubraHDDRAM1->Checked = false;
}

TEST_F(WbrWindow, AnErrorKeepsEarlierLinesAndOneUndoGoesBack) {
  make_sound(Bytes{1, 2, 3}, 1, 8, 11025);
  AnsiString box;
  run("N 8000,8,1,10\r\n// 2\r\nSS 2\r\n\r\nBeat:\r\nSO 5,0\r\nNOPE 1\r\nN 8000,8,1,20", &box);
  EXPECT_EQ(box.str(), "Error at line 7: unknown command");
  EXPECT_EQ(current_bytes(), Bytes(10, 0x80));   // line 1 stays, line 8 never ran
  const TPoint caret = Form31->RichEdit1->CaretPos();
  EXPECT_EQ(caret.y, 6);
  EXPECT_EQ(caret.x, 0);
  EXPECT_FALSE(Unit31::offtoppb);
  EXPECT_TRUE(Form31->Panel16->Visible);
  EXPECT_FALSE(Form31->pb2->Visible);
  Form31->dound1Click(Form31);
  EXPECT_EQ(current_bytes(), (Bytes{1, 2, 3}));
  EXPECT_EQ(Unit31::discrfreq, 11025);
}

// Every reason a line can fail for has its words in both languages, each its own.
TEST(WbrReasons, EachHasItsOwnTextInBothLanguages) {
  const int saved = Lg::CurLang;
  for (int lang : {0, 1}) {
    Lg::CurLang = lang;
    std::set<std::string> seen;
    for (int w = int(wbr::Why::Stopped); w < int(wbr::Why::Count); ++w) {
      const AnsiString text = ui::own_text(ui::OwnText(int(ui::OwnText::WbrReasons) + w - 1), "x");
      EXPECT_FALSE(text.IsEmpty()) << w;
      EXPECT_TRUE(seen.insert(text.str()).second) << w << " " << text.ToUtf8();
    }
  }
  Lg::CurLang = saved;
}

TEST_F(WbrWindow, RunawayAndStoppedProgramsEndAsErrorsWhileTheWindowAnswers) {
  make_sound(Bytes(4, 0x80), 1, 8, 11025);
  bool answered = false;
  QTimer::singleShot(0, [&answered] { answered = true; });
  AnsiString box;
  run("AA:\r\nCALL AA", &box);
  EXPECT_TRUE(answered);   // messages ran during the run
  EXPECT_EQ(box.str(), "Error at line 2: CALL nested too deep");   // the reason after the line
  EXPECT_FALSE(Form31->ProgramRunning());
  Lg::CurLang = Lg2::CurLang = 0;
  run("N 8000,16,1,1X", &box);
  EXPECT_EQ(box.ToUtf8(), "Ошибка выполнения программы в строке 1: неверное число: 1X");
  Lg::CurLang = Lg2::CurLang = 1;

  // Escape while a run goes ends it as an error of its current line.
  QTimer::singleShot(0, [] {
    char key = 27;
    Form31->FormKeyPress(Form31, key);
  });
  box = "";
  Form31->ModalResult = mrNone;
  run("// one\r\n// two\r\nAA:\r\nCALL AA", &box);
  EXPECT_EQ(box.str(), "Error at line 1: stopped by the user");   // a comment cannot fail
  EXPECT_EQ(Form31->ModalResult, 0);   // Escape stopped the program, not the window
}

TEST_F(WbrWindow, HiddenRunsUseTheHiddenPaneAndNoUndoPoint) {
  make_sound(Bytes{9, 9}, 1, 8, 11025);
  Form31->WriteUndo();
  Form31->RichEdit1->Text = "N 11025,8,1,1";
  Form31->RichEdit2->Text = "N 8000,16,1,3";
  Unit31::runother = true;
  Form31->Panel16Click(Form31);
  Unit31::runother = false;
  EXPECT_EQ(current_bytes(), Bytes(6, 0));
  EXPECT_EQ(Unit31::bitspersample, 16);
  EXPECT_EQ(work_file("undodata.tmp"), std::string(2, char(9)));   // no new undo point
  EXPECT_TRUE(Form31->Panel16->Visible);

  // Shift+F5 runs the pane's program also while the pane is hidden.
  Form31->program1Click(Form31);
  ASSERT_FALSE(Form31->RichEdit1->Visible);
  Form31->RichEdit1->Text = "N 8000,8,1,1";
  Form31->runprogram1->Click();
  EXPECT_EQ(current_bytes(), Bytes(1, 0x80));
  EXPECT_FALSE(Form31->Panel16->Visible);   // the hidden pane's button stays hidden
}

TEST_F(WbrWindow, AHiddenRunDuringARunIsRefused) {
  make_sound(Bytes(4, 0x80), 1, 8, 11025);
  bool tried = false;
  QTimer::singleShot(0, [&tried] {
    tried = true;
    Form31->RichEdit2->Text = "N 8000,8,2,50";
    Unit31::runother = true;
    Form31->Panel16Click(Form31);
    Unit31::runother = false;
  });
  AnsiString box;
  run("N 8000,8,1,7\r\n// the hidden run was asked for before this", &box);
  EXPECT_TRUE(tried);
  EXPECT_EQ(box, "");
  EXPECT_EQ(current_bytes(), Bytes(7, 0x80));
  EXPECT_EQ(Unit31::numchan, 1);
}

TEST_F(WbrWindow, NewSoundRunsItsOneLineProgramHidden) {
  struct Row {
    int rate_row, format_row, kind_row, value;
    const char* line;
    Bytes bytes;
  };
  const Row rows[] = {{2, 3, 1, 2500, "N 22050,16,2,2.500S", Bytes(220500, 0)},
                      {0, 0, 1, 45, "N 8000,8,1,0.045S", Bytes(360, 0x80)},
                      {3, 2, 0, 100, "N 44100,16,1,100", Bytes(200, 0)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    make_sound(Bytes{5, 6}, 1, 8, 11025);
    answer_row(r.rate_row);
    answer_row(r.format_row);
    answer_row(r.kind_row);
    answer_number(r.value);
    Form31->nfile1Click(Form31);
    EXPECT_EQ(AnsiString(Form31->RichEdit2->Lines->Get(0)), r.line);
    EXPECT_EQ(current_bytes(), r.bytes);
    EXPECT_EQ(work_file("undodata.tmp"), std::string("\x05\x06"));
    EXPECT_FALSE(Unit31::runother);
  }
  // Cancelling the length keeps the sound, and the undo point made before the question.
  make_sound(Bytes{7}, 1, 8, 11025);
  answer_row(1);
  answer_row(0);
  answer_row(0);
  answer_number(10, mrCancel);
  Form31->nfile1Click(Form31);
  EXPECT_EQ(current_bytes(), Bytes{7});
  EXPECT_EQ(work_file("undodata.tmp"), std::string("\x07"));
}

// A run in file mode writes the sound's file in place: after a copy of the whole sound (which
// shares that file) the clipboard stays as it was.
TEST_F(WbrWindow, AFileModeRunLeavesTheClipboardOfAWholeCopy) {
  Unit1::Form1->WubraHDDRAM1->Checked = true;
  make_sound(Bytes(400, 0x80), 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 399;
  Form31->copysnd1Click(Form31);
  run("LS 1,8000,8,1,1\r\nP 1,0,0,0");
  Unit1::Form1->WubraHDDRAM1->Checked = false;
  EXPECT_NE(current_bytes(), Bytes(400, 0x80));
  EXPECT_EQ(work_file("waveclip.tmp"), std::string(400, char(0x80)));
}

TEST_F(WbrWindow, InstrumentsLiveForOneRunAndPackedWavIsRefused) {
  make_sound(Bytes(4, 0x80), 1, 8, 11025);
  run("N 8000,8,1,400\r\nLS 1,8000,8,1,1\r\nLS 3,8000,8,1,1\r\nP 1,0,0,0");
  EXPECT_NE(current_bytes(), Bytes(400, 0x80));
  EXPECT_FALSE(FileExists(sound::work_path("wavedata0.tmp")));   // deleted at the end of the run
  EXPECT_FALSE(FileExists(sound::work_path("wavedata2.tmp")));

  const std::string adpcm = folder.file("Packed.wav");
  ASSERT_EQ(std::system(("sox -n -r 8000 -c 1 -e ima-adpcm '" + adpcm + "' synth 0.05 sine 440 2>&1").c_str()), 0)
      << "sox is installed by scripts/deps";
  AnsiString packed_box, line_box;
  answer_message(&packed_box);
  const std::string program = "LW 1,\"" + adpcm + "\"";   // upper-cased by the run, found all the same
  run(program.c_str(), &line_box);
  EXPECT_EQ(packed_box.SubString(1, 30), "This WAV file is packed by som");
  EXPECT_EQ(line_box.str(), "Error at line 1: the file is not a PCM WAV");
}

}  // namespace
