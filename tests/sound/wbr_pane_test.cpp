// The program pane: the colouring scan with each editor's options, the colouring of the real
// rich-text control with caret, selection and scroll kept, the re-colouring timer, F3, and the
// caret line's syntax help in both languages.
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/image.h"
#include "sound/wbr/interpreter.h"
#include "sound_fixture.h"
#include "ui/syntax_colour.h"

namespace ui {
void PrintTo(const SyntaxRun& r, std::ostream* o) { *o << "{" << r.start << "," << r.length << "," << int(r.kind) << "}"; }
}  // namespace ui

namespace {

using ui::SyntaxKind;
using ui::SyntaxRun;

constexpr ui::SyntaxOptions kSound{wbr::kReswords, 25, true, false};
const char* const kScriptWords[] = {"var", "if"};
constexpr ui::SyntaxOptions kScript{kScriptWords, 2, false, true};


TEST(SyntaxScan, RunsOfTheSoundEditorAndTheScriptEditor) {
  struct Row {
    const char* text;
    bool script;
    std::vector<SyntaxRun> runs;
  };
  const SyntaxKind W = SyntaxKind::Word, C = SyntaxKind::Comment, D = SyntaxKind::DoubleQuoted,
                   S = SyntaxKind::SingleQuoted;
  const Row rows[] = {
      {"x//hi", false, {{0, 1, W}}},                        // the slash after the word goes with it
      {"x //c", false, {{0, 1, W}, {2, 4, C}}},             // the comment up to its CR
      {"SA 1", false, {{0, 2, W}}},
      {"sa,1\r\nsa(\r\nsa", false, {{0, 2, W}, {6, 2, W}, {11, 2, W}}},
      {"sa\t1", false, {}},                                 // a tab is no delimiter
      {"sab 1", false, {}},
      {"1sa 1", false, {}},                                 // a digit before the word
      {"call B", false, {{0, 4, W}}},
      {"L 1,\"abc", false, {{0, 1, W}, {4, 5, D}}},         // open string: to the end
      {"L 1,\"a\" x", false, {{0, 1, W}, {4, 3, D}, {8, 1, W}}},
      {"'ab' x", false, {{5, 1, W}}},                       // single quotes are plain here
      {"'ab' var", true, {{0, 4, S}, {5, 3, W}}},
      {"/* c */ if", true, {{0, 7, C}, {8, 2, W}}},
      {"<!-- c --> if", true, {{0, 10, C}, {11, 2, W}}},
      {"a /* open", true, {{2, 8, C}}},
      {"// all\r\nX", false, {{0, 7, C}, {8, 1, W}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(ui::scan_syntax(r.text, r.script ? kScript : kSound), r.runs);
  }
}

class WbrPane : public sound_test::SoundWindow {
protected:
  void TearDown() override {
    if (Form31->RichEdit1->Visible) Form31->program1Click(Form31);
    Form31->Timer2->Enabled = false;
    Lg::CurLang = Lg2::CurLang = 1;
    SoundWindow::TearDown();
  }
  static QTextCharFormat format_at(int pos) {
    QTextCursor c(Form31->RichEdit1->editor()->document());
    c.setPosition(pos + 1);   // the format of the character before the cursor
    return c.charFormat();
  }
};

TEST_F(WbrPane, ColouringKeepsTextCaretSelectionAndScroll) {
  Form31->program1Click(Form31);
  ASSERT_TRUE(Form31->RichEdit1->Visible);
  EXPECT_EQ(Form31->Image2->Width, Form31->Width - 439);
  std::string text = "SA 1,0.5\r\nx //c\r\nLW 1,\"a.wav\"\r\n";
  for (int k = 0; k < 200; ++k) text += "P 1,0,10,0\r\n";
  Form31->RichEdit1->Text = text.c_str();
  Form31->Timer2->Enabled = false;
  QTextEdit* e = Form31->RichEdit1->editor();
  e->resize(273, 241);
  Form31->RichEdit1->SelStart = 12;
  Form31->RichEdit1->SelLength = 5;
  e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum() / 2);   // the caret out of sight
  const int scroll = e->verticalScrollBar()->value();
  ASSERT_GT(scroll, 100);
  const AnsiString before = Form31->RichEdit1->Text;

  Form31->Podsvet();
  EXPECT_FALSE(Form31->Timer2->Enabled);   // no change event
  EXPECT_EQ(AnsiString(Form31->RichEdit1->Text), before);
  EXPECT_EQ(int(Form31->RichEdit1->SelStart), 12);
  EXPECT_EQ(int(Form31->RichEdit1->SelLength), 5);
  EXPECT_EQ(e->verticalScrollBar()->value(), scroll);

  EXPECT_EQ(format_at(0).fontWeight(), QFont::Bold);        // S of SA
  EXPECT_EQ(format_at(3).fontWeight(), QFont::Normal);      // 1
  EXPECT_EQ(format_at(9).fontWeight(), QFont::Bold);        // x
  EXPECT_EQ(format_at(11).foreground().color(), QColor(0, 128, 0));   // the comment
  EXPECT_EQ(format_at(20).foreground().color(), QColor(0, 0, 128));   // the quoted name
  EXPECT_EQ(format_at(18).foreground().color(), QColor(0, 0, 0));

  // A second colouring after an edit drops the old formats.
  Form31->RichEdit1->Text = "sa1";
  Form31->Podsvet();
  EXPECT_EQ(format_at(0).fontWeight(), QFont::Normal);
}

TEST_F(WbrPane, TheTimerWaitsForShiftAndForAVisiblePane) {
  // "X sa1" coloured: X bold, the rest plain; before colouring all of it has one format.
  auto coloured = [] { return format_at(0).fontWeight() == QFont::Bold && format_at(2).fontWeight() == QFont::Normal; };
  auto uniform = [] { return format_at(0).fontWeight() == format_at(2).fontWeight(); };
  Form31->program1Click(Form31);
  Form31->RichEdit1->Text = "X sa1";
  EXPECT_TRUE(Form31->Timer2->Enabled);   // a change arms it
  EXPECT_EQ(int(Form31->Timer2->Interval), 2000);
  EXPECT_TRUE(uniform());

  platform::set_key_held_for_test(VK_SHIFT, true);
  Form31->Timer2Timer(Form31->Timer2);
  EXPECT_TRUE(Form31->Timer2->Enabled);
  EXPECT_TRUE(uniform());
  platform::set_key_held_for_test(VK_SHIFT, false);
  Form31->Timer2Timer(Form31->Timer2);
  EXPECT_FALSE(Form31->Timer2->Enabled);
  EXPECT_TRUE(coloured());

  Form31->RichEdit1->Text = "X sa1";
  EXPECT_TRUE(uniform());
  Form31->program1Click(Form31);   // hidden again
  EXPECT_EQ(Form31->Image2->Width, Form31->Width - 19);
  Form31->Timer2Timer(Form31->Timer2);
  EXPECT_FALSE(Form31->Timer2->Enabled);
  EXPECT_TRUE(uniform());   // not coloured while hidden
}

TEST_F(WbrPane, CaretLineShowsItsPositionAndSyntaxHelpInBothLanguages) {
  Form31->RichEdit1->Text = "N 8000,8,1,1\r\n  lw 1,\"a.wav\"\r\nlwx\r\nx";
  struct Row {
    int pos;
    const char* place;
    const char* title_en;
    const char* title_ru;
  };
  const Row rows[] = {{0, "1:1", "New sound", "Новый звук"},
                      {16, "2:4", "Load instrument from WAV file", "Загрузить инструмент из WAV файла"},
                      {28, "3:1", "", ""},
                      {33, "4:2", "End execution", "Завершить выполнение"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.place);
    for (int lang : {1, 0}) {
      Lg::CurLang = Lg2::CurLang = lang;
      Form31->RichEdit1->SelStart = r.pos;
      Form31->RichEdit1SelectionChange(Form31);
      EXPECT_EQ(AnsiString(Form31->Label9->Caption), r.place);
      EXPECT_EQ(AnsiString(Form31->Label11->Caption), lang ? AnsiString(r.title_en) : AnsiString::FromUtf8(r.title_ru));
    }
  }
  Lg::CurLang = Lg2::CurLang = 1;
  Form31->RichEdit1->SelStart = 16;
  Form31->RichEdit1SelectionChange(Form31);
  EXPECT_EQ(AnsiString(Form31->Label10->Caption), "LW #instr,\"wav_filename\"");
}

}  // namespace
