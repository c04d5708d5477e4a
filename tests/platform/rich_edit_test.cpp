// The rich-text edit's formats, positions, content height, rendering into bitmaps and paste; the
// code pages behind the character sets.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <set>

#include "platform/bitmap.h"
#include "platform/base/code_pages.h"
#include "platform/rich_edit.h"

namespace {

// Drives TRichEdit through its properties and checks what can be seen from outside: the format at
// the selection, pixel positions, rendered colours, text and lines; two more tests check the
// code_pages tables. Rendering tests start from a bitmap of one known colour, so that a pixel of
// another colour is ink. The RichEditFormats fixture gives its tests a fresh edit each, while the
// paste and line tests build their own. Selections work as in the control itself: SelStart and
// SelLength come first, then the attributes read or change what they cover.
std::unique_ptr<TBitmap> filled(int w, int h, TColor c) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y) std::fill_n(b->row32(y), w, platform::pixel_of(c));
  return b;
}

// Gathers the distinct colours of the whole bitmap, so a single blended edge pixel is enough to
// change the result.
std::set<TColor> colours_of(const TBitmap& b) {
  std::set<TColor> s;
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) s.insert(b.pixel_color(x, y));
  return s;
}

class RichEditFormats : public testing::Test {
protected:
  // Without wrapping, a line break in the text is the one thing that starts a new line, whatever
  // the font's width.
  void SetUp() override {
    edit.WordWrap = false;
    edit.SetBounds(0, 0, 600, 300);
  }
  TRichEdit edit{nullptr};
};

TEST_F(RichEditFormats, KeepsCharacterSetAlignmentAndScriptPerCharacter) {
  edit.Text = "abc\r\ndef";
  // Just the "b" is selected. The character set and style go to that letter, but the alignment
  // goes to its whole paragraph, which is why "a" reads as centred below while its character set
  // is still the default.
  edit.SelStart = 1;
  edit.SelLength = 1;
  edit.SelAttributes->Charset = 255;
  edit.SelAttributes->Style = TFontStyles() << fsBold << fsStrikeOut;
  edit.Paragraph->Alignment = taCenter;
  edit.SelStart = 0;
  edit.SelLength = 1;
  EXPECT_EQ(edit.SelAttributes->Charset, DEFAULT_CHARSET);
  EXPECT_EQ(edit.Paragraph->Alignment, taCenter);
  edit.SelStart = 1;
  edit.SelLength = 1;
  EXPECT_EQ(edit.SelAttributes->Charset, 255);
  EXPECT_TRUE(TFontStyles(edit.SelAttributes->Style).Contains(fsStrikeOut));
  edit.SelStart = 5;   // the second line keeps its own alignment
  EXPECT_EQ(edit.Paragraph->Alignment, taLeftJustify);
}

TEST_F(RichEditFormats, SuperscriptIsRaisedAndTogglesBack) {
  edit.Text = "x2";
  edit.SelStart = 1;
  edit.SelLength = 1;
  auto before = filled(60, 40, clWhite);
  edit.RenderToBitmap(before.get());
  edit.ToggleSuperscript();
  auto raised = filled(60, 40, clWhite);
  edit.RenderToBitmap(raised.get());
  // top_ink gives -1 for a blank bitmap, which would pass as "higher" in the comparison below, so
  // some ink is required first.
  EXPECT_NE(colours_of(*raised), std::set<TColor>{clWhite});
  // The raised digit's top ink row lies above the normal one's.
  const auto top_ink = [](const TBitmap& b, int x0) {
    // Rows are scanned from the top, and columns from x0 on, which keeps the "x" before the digit
    // out of the measurement.
    for (int y = 0; y < b.Height; ++y)
      for (int x = x0; x < b.Width; ++x)
        if (b.pixel_color(x, y) != clWhite) return y;
    return -1;
  };
  const int x_digit = edit.PosFromChar(1).x;
  EXPECT_LT(top_ink(*raised, x_digit), top_ink(*before, x_digit));
  edit.ToggleSuperscript();
  auto again = filled(60, 40, clWhite);
  edit.RenderToBitmap(again.get());
  EXPECT_EQ(top_ink(*again, x_digit), top_ink(*before, x_digit));
}

TEST_F(RichEditFormats, PositionsGrowAlongALineAndHeightWithLines) {
  edit.Text = "wide line";
  int last = -1;
  // Index 9 is the position after the last of the nine characters. Starting from -1 lets the first
  // position be at x = 0.
  for (int i = 0; i <= 9; ++i) {
    EXPECT_GT(edit.PosFromChar(i).x, last) << i;
    last = edit.PosFromChar(i).x;
  }
  int requested = 0;
  // The handler keeps the height of the last requested rectangle, which must agree with what
  // ContentHeight returns.
  edit.OnResizeRequest = [&](TObject*, TRect& r) { requested = r.Bottom - r.Top; };
  const int one = edit.ContentHeight();
  edit.Text = "wide line\r\nsecond\r\nthird";
  EXPECT_GT(edit.ContentHeight(), one);
  EXPECT_EQ(requested, edit.ContentHeight());
  // A line break counts as one character here, although the text was set with "\r\n": 9 + 1 + 6 +
  // 1 + 5 = 22.
  EXPECT_EQ(edit.GetTextLen(), 9 + 1 + 6 + 1 + 5);
}

TEST_F(RichEditFormats, RendersOnlyTheTextColourOverTheBackground) {
  edit.Text = "Ag Bold Щ\r\nitalic & under";
  edit.SelectAll();
  edit.SelAttributes->Name = "Tahoma";
  edit.SelAttributes->Size = 24;
  edit.SelAttributes->Style = TFontStyles() << fsBold << fsUnderline;
  edit.SelAttributes->Color = RGB(10, 20, 30);
  // The height is taken after the font is set, so the bitmap has room for both lines at size 24
  // and the renderer can report the full text length as drawn.
  auto b = filled(400, edit.ContentHeight(), RGB(0, 128, 0));
  EXPECT_EQ(edit.RenderToBitmap(b.get()), edit.GetTextLen());
  // Exactly two colours means no smoothing: antialiased edges would add mixtures of the text
  // colour and the green.
  EXPECT_EQ(colours_of(*b), (std::set<TColor>{RGB(0, 128, 0), RGB(10, 20, 30)}));
}

TEST(CodePages, CharacterSetsNameTheirCodePages) {
  struct Case { int charset, page; };
  // Several character sets may share a page: 1, 128 and 204 all answer 1251.
  for (const Case c : {Case{0, 1252}, Case{1, 1251}, Case{204, 1251}, Case{238, 1250}, Case{161, 1253},
                       Case{162, 1254}, Case{177, 1255}, Case{178, 1256}, Case{186, 1257}, Case{222, 874},
                       Case{77, 10000}, Case{255, 866}, Case{128, 1251}})
    EXPECT_EQ(code_pages::code_page_of_charset(c.charset), c.page) << c.charset;
  EXPECT_EQ(code_pages::charset_names().size(), 18u);
  EXPECT_STREQ(code_pages::charset_identifier(1), "DEFAULT_CHARSET");
  // A number without a character set gives a null pointer, not an empty string.
  EXPECT_EQ(code_pages::charset_identifier(3), nullptr);
}

TEST(CodePages, BytesAndCharactersBothWays) {
  struct Case { int page; unsigned char byte; char32_t cp; };
  for (const Case c : {Case{1252, 0x80, 0x20AC}, Case{1251, 0xB8, 0x0451}, Case{866, 0xB0, 0x2591},
                       Case{866, 0x8F, 0x041F}, Case{1250, 0x8A, 0x0160}, Case{1253, 0xC1, 0x0391},
                       Case{10000, 0x80, 0x00C4}, Case{874, 0xA1, 0x0E01}, Case{1257, 0xC0, 0x0104}}) {
    // Each pair must hold in both directions: in page 1252 byte 0x80 becomes U+20AC, and U+20AC
    // becomes 0x80 again.
    EXPECT_EQ(code_pages::to_unicode(c.page, c.byte), c.cp) << c.page << " " << int(c.byte);
    EXPECT_EQ(code_pages::from_unicode(c.page, c.cp), c.byte) << c.page;
  }
  EXPECT_EQ(code_pages::to_unicode(1251, 'A'), U'A');
  EXPECT_EQ(code_pages::from_unicode(1252, 0x0416), -1);   // no Cyrillic in the western page
}

}  // namespace

// Paste takes only text; an empty clipboard (Qt's own paste would read a first format that is not
// there) and one holding only a picture leave the text as it was, by the method and by Ctrl+V.
TEST(RichEditPaste, TakesTextAndIgnoresEmptyOrPictureClipboard) {
  QClipboard* board = QGuiApplication::clipboard();
  ASSERT_NE(board, nullptr);
  struct Case {
    const char* what;
    std::function<void()> fill;
    const char* expected;
  };
  // The clipboard takes ownership of the QMimeData passed to it. The caret stands between "a" and
  // "b", so pasted text gives "axyb" and a refused paste leaves "ab".
  const Case cases[] = {
      {"empty", [board] { board->clear(); }, "ab"},
      {"empty mime data", [board] { board->setMimeData(new QMimeData); }, "ab"},
      {"picture", [board] { QImage i(4, 4, QImage::Format_RGB32); i.fill(Qt::red); board->setImage(i); }, "ab"},
      {"text", [board] { board->setText(QStringLiteral("xy")); }, "axyb"},
  };
  for (const Case& c : cases) {
    for (bool by_key : {false, true}) {
      TRichEdit edit(nullptr);
      edit.Text = "ab";
      edit.SelStart = 1;
      c.fill();
      if (by_key) {
        // "\x16" is the control character that a keyboard delivers with Ctrl+V. The event goes
        // straight to the inner editor, so the edit needs neither focus nor a visible window.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QCoreApplication::sendEvent(edit.editor(), &press);
      } else {
        edit.PasteFromClipboard();
      }
      EXPECT_EQ(edit.Text().str(), c.expected) << c.what << (by_key ? " by Ctrl+V" : " by the method");
    }
  }
}

// A list of lines fills the edit in one go (line by line a long program took minutes), every line
// as it is, blank ones first and last included, and text in code page 1251; more lines go after
// those there, and an edit after the fill is undone to the lines.
TEST(RichEditLines, ListsFillTheEditInOneGoWithEveryLine) {
  TRichEdit edit(nullptr);
  int changes = 0;
  edit.OnChange = [&changes](TObject*) { ++changes; };
  edit.Text = "old";
  TStringList lines, more, none;
  for (const AnsiString& l : {""_a, ""_a, "N 8000,8,1,10"_a, "//мелодия"_a, ""_a, "X"_a, ""_a}) lines.Add(l);
  for (const AnsiString& l : {"P 1,0,0,0"_a, ""_a}) more.Add(l);
  // Setting "old" above may already have counted; the limit below is for Assign alone.
  changes = 0;
  edit.Lines->Assign(&lines);
  EXPECT_LE(changes, 2);   // the clearing and the fill, not one a line
  ASSERT_EQ(edit.Lines->Count, 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(edit.Lines->Get(i), lines.Get(i)) << i;
  // Seven lines are joined by six breaks, so the blank last line shows as the "\r\n" at the end.
  EXPECT_EQ(edit.Text().str(), AnsiString("\r\n\r\nN 8000,8,1,10\r\n//мелодия\r\n\r\nX\r\n"_a).str());

  edit.Lines->AddStrings(&more);
  ASSERT_EQ(edit.Lines->Count, 9);
  EXPECT_EQ(edit.Lines->Get(6), AnsiString());
  EXPECT_EQ(edit.Lines->Get(7), AnsiString("P 1,0,0,0"));
  EXPECT_EQ(edit.Lines->Get(8), AnsiString());

  edit.Lines->Assign(&lines);
  // The two blank lines take one position each, so position 2 is the start of the "N 8000" line.
  edit.SelStart = 2;
  edit.SelText = "Z";
  EXPECT_EQ(edit.Lines->Get(2), AnsiString("ZN 8000,8,1,10"));
  // One undo takes back the "Z" and stops there: the filled lines remain.
  edit.Undo();
  EXPECT_EQ(edit.Lines->Get(2), AnsiString("N 8000,8,1,10"));
  EXPECT_EQ(edit.Lines->Count, 7);

  // An empty list must count as zero lines, even though a QTextDocument keeps at least one block.
  edit.Lines->Assign(&none);
  EXPECT_EQ(edit.Lines->Count, 0);
  EXPECT_EQ(edit.Text().str(), "");
}
