// The program pane's editing help: command templates inserted above the caret line, the drum
// set, the syntax help of more lines, and Open and Save of .wbr files; the pane's commands do
// nothing while it is hidden.
#include <filesystem>

#include "sound/wbr/program_templates.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "sound_fixture.h"

namespace {

// Works on a visible program pane: SetUp shows it, and the tests queue answers for the menus and
// dialogs before the click that opens them, so a command runs to its end inside that one call.
class ProgramEdit : public sound_test::SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    // The click toggles the pane, so the same call hides it again in TearDown and in
    // HiddenPaneCommandsDoNothing.
    Form31->program1Click(Form31);   // show the pane
    ASSERT_TRUE(Form31->Panel18->Visible);
  }
  void TearDown() override {
    // Checked first because a test may have hidden the pane already; another toggle would then
    // show it for the next test.
    if (Form31->RichEdit1->Visible) Form31->program1Click(Form31);
    Form31->Timer2->Enabled = false;
    // The expected texts are English under 1 and Russian under 0. Both variables are set together
    // here, as in the tests that switch to 0.
    Lg::CurLang = Lg2::CurLang = 1;
    SoundWindow::TearDown();
  }
  // Text read back through Lines ends its last line with CR LF too, so a pane set to "X" gives
  // "X\r\n" here.
  static std::string text() { return AnsiString(Form31->RichEdit1->Lines->Text).str(); }
};

TEST_F(ProgramEdit, TemplatesGoAboveTheCaretLineWhole) {
  Form31->RichEdit1->Text = "SA 1,0.5\r\nX";
  // Offset 1 lies between the S and the A of the first line. The template must go above that whole
  // line and not split it at the caret.
  Form31->RichEdit1->SelStart = 1;   // inside the first line
  answer_row(23);
  Form31->Panel18Click(Form31);
  EXPECT_EQ(text(), "CALL PROC1\r\nX\r\nPROC1:\r\n//procedure code\r\nRET\r\nSA 1,0.5\r\nX\r\n");
  EXPECT_EQ(AnsiString(Form31->Label9->Caption), "6:1");   // the caret at the start of its line
  EXPECT_EQ(Unit31::lastinp, 23);

  // In the second language the template's comment line changes, while its commands and labels stay
  // as they are.
  Lg::CurLang = Lg2::CurLang = 0;
  Form31->RichEdit1->Text = "X";
  // The first template takes two answers, its own row and then the format. Row 3 of the format
  // menu becomes 11025,16,2 in the inserted line.
  answer_row(0);   // N: menu 41
  answer_row(3);
  Form31->newprogram1->Click();
  // The caret stayed with the X line after the first insertion, so this template lands between the
  // N line and X. The three ways into the menu, the menu item, the image and the panel, act on the
  // same text.
  answer_row(23);
  Form31->Image18->OnClick(Form31);
  answer_row(0);
  answer_row(0, mrCancel);   // cancel of menu 41 inserts nothing
  Form31->Panel18Click(Form31);
  EXPECT_EQ(AnsiString(Form31->RichEdit1->Lines->Text),
            "N 11025,16,2,5S\r\nCALL PROC1\r\nX\r\nPROC1:\r\n//код процедуры\r\nRET\r\nX\r\n"_a);
}

TEST_F(ProgramEdit, DrumSetNumbersItsInstrumentsFromTheAnswer) {
  Form31->RichEdit1->Text = "X";
  answer_row(25);
  answer_row(1);        // 16 bit
  // Instrument number of the first drum. The nine drums count on from it, so the bass is 10 and
  // the ride is 18.
  answer_number(10);
  Form31->Panel18Click(Form31);
  const char* expect =
      "//drumset\r\n"
      "//bass\r\nLN 10,44100,16,1,0.5,0.001S\r\nST 10,-66\r\nSF 10,0.001S,0.032S\r\n"
      "//acoustic snare\r\nLN 11,44100,16,1,0.5,0.008S\r\nST 11,-48\r\nSF 11,0.001S,0.128S\r\n"
      "//clap\r\nLN 12,44100,16,1,0.5,0.004S\r\nST 12,-36\r\nSF 12,0.001S,0.032S\r\n"
      "//electric snare\r\nLN 13,44100,16,1,0.5,0.008S\r\nST 13,-40\r\nSF 13,0.001S,0.064S\r\n"
      "//closed hi-hat\r\nLN 14,44100,16,1,0.2,0.012S\r\nSF 14,0.001S,0.011S\r\n"
      "//open hi-hat\r\nLN 15,44100,16,1,0.3,0.24S\r\nSF 15,0.01S,0.23S\r\n"
      "//tomtom\r\nLN 16,44100,16,1,0.5,0.0015S\r\nST 16,-60\r\nSF 16,0.001S,0.048S\r\n"
      "//crash\r\nLN 17,44100,16,1,0.5,0.24S\r\nST 17,-6\r\nSF 17,0.01S,0.33S\r\n"
      "//ride\r\nLN 18,44100,16,1,0.3,0.30S\r\nST 18,-2\r\nSF 18,0.03S,0.27S\r\n"
      "//drumset end\r\nX\r\n";
  EXPECT_EQ(text(), expect);
  // Seven drums take four lines and the two hi-hats, which have no ST line, take three: 28 + 6,
  // plus the opening and closing comments and the X line, make 37.
  EXPECT_EQ(Form31->RichEdit1->Lines->Count, 37);

  // Cancel at the format or at the number inserts nothing.
  answer_row(25);
  // The format menu is cancelled here, so the number is not asked for. The second round accepts
  // the format and cancels the number instead.
  answer_row(0, mrCancel);
  Form31->Panel18Click(Form31);
  answer_row(25);
  answer_row(0);
  answer_number(1, mrCancel);
  Form31->Panel18Click(Form31);
  EXPECT_EQ(text(), expect);
  // An empty queue shows that both rounds really reached the dialog they cancel.
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(ProgramEdit, HelpOfMoreLines) {
  struct Row {
    const char* line;
    const char* syntax;
    const char* title;
  };
  // Leading spaces and lower case still find the command, while a label and a commented-out
  // command give empty captions, not the help of an earlier row.
  const Row rows[] = {{"   lw 1,\"x\"", "LW #instr,\"wav_filename\"", "Load instrument from WAV file"},
                      {"ret", "RET", "Return from procedure"},
                      {"call PROC1", "CALL stringname", "Jump to procedure by string name"},
                      {"PROC1:", "", ""},
                      {"// SA 1,2", "", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    Form31->RichEdit1->Text = r.line;
    Form31->RichEdit1->SelStart = 0;
    // The handler is called directly, so the captions are up to date before they are compared.
    Form31->RichEdit1SelectionChange(Form31);
    EXPECT_EQ(AnsiString(Form31->Label10->Caption), r.syntax);
    EXPECT_EQ(AnsiString(Form31->Label11->Caption), r.title);
  }
  // The title follows the language; the syntax line stays the same.
  Lg::CurLang = Lg2::CurLang = 0;
  Form31->RichEdit1->Text = "ret";
  Form31->RichEdit1SelectionChange(Form31);
  EXPECT_EQ(AnsiString(Form31->Label10->Caption), "RET");
  EXPECT_EQ(AnsiString(Form31->Label11->Caption), "Вернуться из процедуры"_a);
}

TEST_F(ProgramEdit, SaveWritesCrLfIn1251AndOpenReadsItBack) {
  Form31->RichEdit1->Text = "//мелодия\r\nX"_a;
  answer_file(folder.file("song.txt"));
  Form31->saveprogram1->Click();
  const std::string saved = support::read_file(folder.file("song.txt.wbr"));
  // Windows-1251 holds one byte for a Cyrillic letter, so the seven letters of the word become
  // seven bytes. UTF-8 would give fourteen.
  EXPECT_EQ(saved, "//\xEC\xE5\xEB\xEE\xE4\xE8\xFF\r\nX\r\n");
  // The remembered name is the one written, with the extension added, and not the one answered in
  // the dialog.
  EXPECT_EQ(Unit31::wbrscript, folder.file("song.txt.wbr"));
  // An extension in capitals counts as present, so no second one is added.
  answer_file(folder.file("KEEP.WBR"));
  Form31->Panel20Click(Form31);
  EXPECT_TRUE(std::filesystem::exists(folder.file("KEEP.WBR")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("KEEP.WBR.wbr")));

  // Different text goes in first, so the comparison below can hold only if Open replaces it.
  Form31->RichEdit1->Text = "SA 1,1";
  answer_file(folder.file("song.txt.wbr"));
  Form31->openprogram1->Click();
  EXPECT_EQ(AnsiString(Form31->RichEdit1->Lines->Text).str(), saved);
  EXPECT_EQ(AnsiString(Form31->Label9->Caption), "1:1");
  EXPECT_TRUE(Form31->RichEdit1->PlainText);
}

TEST_F(ProgramEdit, FailuresShowMessagesAndKeepThePane) {
  Form31->RichEdit1->Text = "SA 1,1";
  AnsiString box;
  // No such file exists, so reading fails after the dialog was accepted. The pane must keep its
  // old text.
  answer_file(folder.file("missing.wbr"));
  answer_message(&box);
  Form31->Panel19Click(Form31);
  EXPECT_EQ(text(), "SA 1,1\r\n");
  EXPECT_EQ(box, "I can't read this WBR-program. The program text is unchanged.");

  // A folder under the chosen name makes the write fail whatever rights the tests run with. The
  // name already ends in .wbr, so it is used unchanged.
  std::filesystem::create_directory(folder.file("dir.wbr"));
  answer_file(folder.file("dir.wbr"));
  answer_message(&box);
  Form31->Panel20Click(Form31);
  EXPECT_EQ(box, "I can't save this WBR-program =( Try to launch morlinta with admin rights");
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(ProgramEdit, HiddenPaneCommandsDoNothing) {
  Form31->program1Click(Form31);
  ASSERT_FALSE(Form31->Panel18->Visible);
  Form31->RichEdit1->Text = "X";
  for (TMenuItem* item : {Form31->newprogram1, Form31->openprogram1, Form31->saveprogram1}) {
    answer_file(folder.file("p.wbr"));
    item->Click();
    // The answer still waiting shows that the hidden pane's command did not open a file dialog.
    EXPECT_EQ(answers.remaining(), 1);
    // Dropped so that the next item starts with an empty queue; otherwise the count would be 2 in
    // the second round.
    platform::clear_modal_answers();
  }
  EXPECT_EQ(text(), "X\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("p.wbr")));
}

// The extension is compared without regard to case and the name's own spelling is kept. Another
// extension is not replaced: song.txt becomes song.txt.wbr.
TEST(ProgramFileName, WbrAppendedUnlessPresent) {
  EXPECT_EQ(sound::wbr_file_name("/a/song.txt"), "/a/song.txt.wbr");
  EXPECT_EQ(sound::wbr_file_name("/a/SONG.WBR"), "/a/SONG.WBR");
  EXPECT_EQ(sound::wbr_file_name("/a/s.Wbr"), "/a/s.Wbr");
  EXPECT_EQ(sound::wbr_file_name("/a/song"), "/a/song.wbr");
}

}  // namespace
