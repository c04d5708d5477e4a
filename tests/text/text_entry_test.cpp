// The text entry mode of the text tool window: rendering without anti-aliasing, the key colour,
// the index plane, the three confirms, the style rule and the controls, and MLF text.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <set>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "text/form11.h"
#include "text/mlf_test_font.h"
#include "text/mlfont.h"
#include "text/text_entry_rules.h"
#include "text/unit11.h"
#include "ui/lg_helpers.h"

namespace {

// Opens the text window over a small picture, drives it by calling its event handlers directly,
// and checks the bitmaps and labels it leaves behind. Results travel through globals in Unit11:
// the first Panel2Click ends text entry and sets r, the second closes the window with mrOk and
// leaves abmp, which the tests draw over a copy of the picture. Those globals outlive the form, so
// they are set before each test and put back after it. Tests for the font file load it before the
// same set-up, and the plain step and range rules are tested without a window.
std::unique_ptr<TBitmap> photo(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  // Green stays at 119 or less and red at 40 or more, so no pixel can equal RGB(0, 128, 0), and no
  // pixel can be black or white. A test that finds one of these three colours afterwards knows
  // that the drawing put it there.
  b->SetSize(w, h);
  // Smooth colours that never hit pure black, white or the green key.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->row32(y)[x] = platform::pixel_of(RGB(40 + (x * 7) % 200, 30 + (y * 5) % 90, 60 + ((x + y) * 3) % 150));
  return b;
}

// Gathers the distinct colours. Comparing the result with a set of exactly two colours fails on a
// single in-between tone, which is how the tests notice anti-aliasing.
std::set<TColor> colours_of(const TBitmap& b) {
  std::set<TColor> s;
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) s.insert(b.pixel_color(x, y));
  return s;
}

// Takes a copy of the Unit11 globals when it is built, through the member initialisers, and writes
// them back when it is destroyed. A new global that a test changes has to be added in both places,
// or its value leaks into the next test.
struct Unit11State {
  bool edit = Unit11::EditMode, old = Unit11::OldMode, first = Unit11::firshow;
  int mode = Unit11::pastemode, fc = Unit11::FC;
  TColor rfc = Unit11::RFC, rbc = Unit11::RBC;
  ~Unit11State() {
    Lg::fo(Unit11::r);
    Lg::fo(Unit11::abmp);
    Lg::fo(Unit11::abmp256);
    Unit11::EditMode = edit;
    Unit11::OldMode = old;
    Unit11::firshow = first;
    Unit11::pastemode = mode;
    Unit11::FC = fc;
    Unit11::RFC = rfc;
    Unit11::RBC = rbc;
    mlfont::UnloadMLF();
    platform::clear_held_keys();
  }
};

class TextEntry : public testing::Test {
protected:
  // The mode and colour globals are set before the form is prepared and shown, so each test starts
  // in text entry with black on white, whatever ran before. A test that needs another text colour
  // sets RFC afterwards, before the confirm.
  void SetUp() override {
    Unit11::firshow = true;
    Unit11::EditMode = true;
    Unit11::pastemode = 0;
    Unit11::OldMode = false;
    Unit11::FC = 0;
    Unit11::RFC = clBlack;
    Unit11::RBC = clWhite;
    form.prepare_positioning(picture.get(), 60, 40);
    form.RichEdit1->Width = 700;
    form.FormShow(&form);
  }
  // Replaces the whole text and selects all of it before the size is set, so that every character
  // gets the size. Bold goes through the mouse handler of the button and not through
  // SelAttributes, so the caption style of Panel6 follows too.
  void type(const AnsiString& text, int size, bool bold) {
    form.RichEdit1->Text = text;
    form.RichEdit1->SelectAll();
    form.RichEdit1->SelAttributes->Size = size;
    if (bold) form.Panel6MouseDown(form.Panel6, mbLeft, {}, 0, 0);
  }
  // Confirm A, then confirm B, as Ctrl+Enter and Enter do.
  void confirm_both() {
    // Both confirms are the same call; EditMode tells them apart. The ASSERT macros return from
    // the function they stand in, so this helper has to stay void.
    form.Panel2Click(&form);
    ASSERT_FALSE(Unit11::EditMode);
    form.Panel2Click(&form);
    ASSERT_EQ(form.ModalResult, mrOk);
    ASSERT_NE(Unit11::abmp, nullptr);
  }
  // What the text tool's caller does with the result.
  std::unique_ptr<TBitmap> placed_on_picture(TBitmap* result) {
    auto out = std::make_unique<TBitmap>();
    // Works on a copy, because the tests compare the outcome with the untouched picture pixel by
    // pixel.
    out->Assign(picture.get());
    // The key colour is worked out from RFC at this moment, so RFC must still have the value it
    // had at the confirm; otherwise the background would be painted as if it were text.
    Unit11::DrawTransparentBmp(out->Canvas, Unit11::picx, Unit11::picy, result, TForm11::key_background(Unit11::RFC));
    return out;
  }

  // Declared before the form, so it is built first and destroyed last: it saves the globals before
  // SetUp changes them and restores them when the form is already gone.
  Unit11State state;
  std::unique_ptr<TBitmap> picture = photo(160, 100);
  TForm11 form{nullptr};
};

TEST_F(TextEntry, BlackBoldTextChangesPixelsOnlyIntoTheForeground) {
  type("Hello, Мир", 24, true);
  EXPECT_TRUE(TFontStyles(form.Panel6->Font->Style).Contains(fsBold));
  confirm_both();
  // For black text the key is white, so a clean result has these two colours and no grey.
  EXPECT_EQ(colours_of(*Unit11::abmp), (std::set<TColor>{clWhite, clBlack}));
  const auto out = placed_on_picture(Unit11::abmp);
  int changed = 0;
  for (int y = 0; y < out->Height; ++y)
    for (int x = 0; x < out->Width; ++x)
      if (out->pixel_color(x, y) != picture->pixel_color(x, y)) {
        ++changed;
        // The picture has no black of its own, so each glyph pixel that lands on it counts as a
        // change, and any other new colour is an error.
        ASSERT_EQ(out->pixel_color(x, y), clBlack) << x << "," << y;
      }
  // Without a lower limit the loop above would also pass when nothing was drawn.
  EXPECT_GT(changed, 50);
}

TEST_F(TextEntry, WhiteTextLeavesNoKeyGreen) {
  Unit11::RFC = clWhite;
  type("White words", 20, false);
  confirm_both();
  // White text can't use white as its key, so the background becomes RGB(0, 128, 0) here.
  EXPECT_EQ(colours_of(*Unit11::abmp), (std::set<TColor>{RGB(0, 128, 0), clWhite}));
  const auto out = placed_on_picture(Unit11::abmp);
  const std::set<TColor> after = colours_of(*out);
  // The picture never holds this green, so a single hit would be background that was painted
  // instead of skipped.
  EXPECT_EQ(after.count(RGB(0, 128, 0)), 0u);
  EXPECT_EQ(after.count(clWhite), 1u);
}

TEST_F(TextEntry, IndexPlaneChangesOnlyUnderGlyphs) {
  // One form serves both text colours, and so both key colours: white behind black text, green
  // behind white text.
  for (const TColor text : {clBlack, clWhite}) {
    Unit11::OldMode = true;
    Unit11::FC = 7;
    Unit11::RFC = text;
    Unit11::EditMode = true;
    // The first pass leaves mrOk here and EditMode off. Without the reset the second pass would
    // start in positioning, and its check for mrOk could pass on the old value.
    form.ModalResult = mrNone;
    type("Plane", 18, false);
    confirm_both();
    ASSERT_NE(Unit11::abmp256, nullptr);
    const TColor key = TForm11::key_background(text);
    TBitmap plane;
    plane.SetSize(picture->Width, picture->Height);
    // Every pixel starts as index 3, a value that differs from FC, so untouched and drawn places
    // can be told apart.
    for (int y = 0; y < plane.Height; ++y) std::fill_n(plane.row32(y), int(plane.Width), platform::pixel_of(3));
    Unit11::DrawTransparentBmp(plane.Canvas, Unit11::picx, Unit11::picy, Unit11::abmp256, key);
    int glyph_pixels = 0;
    for (int y = 0; y < Unit11::abmp->Height; ++y)
      for (int x = 0; x < Unit11::abmp->Width; ++x) {
        const int px = Unit11::picx + x, py = Unit11::picy + y;
        // The result may reach past the picture, where the drawing is clipped and there is no
        // plane pixel to compare.
        if (px < 0 || py < 0 || px >= plane.Width || py >= plane.Height) continue;
        const bool glyph = Unit11::abmp->pixel_color(x, y) != key;
        glyph_pixels += glyph;
        // Ties the two bitmaps together pixel by pixel: where abmp has a glyph the plane must hold
        // index 7, and elsewhere it keeps 3. A shift of one pixel between abmp and abmp256 fails
        // here.
        ASSERT_EQ(plane.pixel_color(px, py), glyph ? TColor(7) : TColor(3)) << x << "," << y;
      }
    EXPECT_GT(glyph_pixels, 20);
  }
}

TEST_F(TextEntry, ConfirmBMeasuresAgainAfterAFormatChange) {
  type("Grows", 10, false);
  form.Panel2Click(&form);
  // The sizes are copied as numbers before the second confirm, as the checks below compare them
  // with the new bitmap.
  const int h = Unit11::r->Height, w = Unit11::r->Width;
  form.RichEdit1->SelectAll();
  for (int i = 0; i < 20; ++i) form.sizeplu->Click();   // Ctrl+2 during positioning
  form.Panel2Click(&form);
  // A second confirm that reused the measurements of the first would give the old size and fail
  // here.
  EXPECT_GT(Unit11::abmp->Height, h);
  EXPECT_GT(Unit11::abmp->Width, w);
}

TEST_F(TextEntry, ConfirmCPutsTwoColoursOnTheClipboardAndCancels) {
  Unit11::RFC = RGB(200, 0, 0);
  Unit11::RBC = RGB(0, 0, 180);
  type("Clip", 16, true);
  // The sender chooses the action: with Image1 the same handler copies to the clipboard instead of
  // moving on to positioning.
  form.Panel2Click(form.Image1);
  EXPECT_EQ(form.ModalResult, mrCancel);
  TBitmap clip;
  ASSERT_TRUE(Clipboard()->GetBitmap(clip));
  // The background is the real RBC, not the key colour, since a pasted picture has nothing beneath
  // it to show through.
  EXPECT_EQ(colours_of(clip), (std::set<TColor>{RGB(200, 0, 0), RGB(0, 0, 180)}));
  EXPECT_TRUE(Unit11::EditMode);   // the window never went to positioning
}

TEST_F(TextEntry, CtrlEnterConfirmsAtKeyUpAndReturnsFromPositioning) {
  type("Keys", 12, false);
  const auto press = [&](WORD vk, TShiftState shift) {
    WORD k = vk;
    form.FormKeyDown(&form, k, shift);
    // The handlers take the key by reference and may change it, so the release gets the code
    // afresh.
    k = vk;
    form.FormKeyUp(&form, k, shift);
  };
  press(VK_RETURN, TShiftState(ssCtrl));
  EXPECT_FALSE(Unit11::EditMode);
  EXPECT_NE(Unit11::r, nullptr);
  EXPECT_FALSE(form.Panel5->Visible);
  // The same keys now go the other way: in positioning they bring text entry back, with Panel5
  // shown and the text kept.
  press(VK_RETURN, TShiftState(ssCtrl));
  EXPECT_TRUE(Unit11::EditMode);
  EXPECT_TRUE(form.Panel5->Visible);
  EXPECT_EQ(AnsiString(form.RichEdit1->Text), "Keys");
}

TEST_F(TextEntry, FirstSelectedCharacterDecidesAndOtherBitsStay) {
  form.RichEdit1->Text = "ab\r\ncd";   // a 0, b 1, the line break 2, c 3, d 4
  // Reading a style moves the selection, so a test has to select again before it clicks a command.
  const auto style_at = [&](int i) {
    form.RichEdit1->SelStart = i;
    form.RichEdit1->SelLength = 1;
    return TFontStyles(form.RichEdit1->SelAttributes->Style);
  };
  const auto set_style = [&](int i, TFontStyles st) {
    form.RichEdit1->SelStart = i;
    form.RichEdit1->SelLength = 1;
    form.RichEdit1->SelAttributes->Style = st;
  };
  set_style(0, TFontStyles() << fsBold);
  set_style(3, TFontStyles() << fsItalic);
  form.RichEdit1->SelectAll();
  form.bold1->Click();   // Ctrl+B: the first character is bold, so every one loses bold
  // Position 2 is the line break and is left out, as only the letters matter.
  for (int i : {0, 1, 3, 4}) EXPECT_FALSE(style_at(i).Contains(fsBold)) << i;
  EXPECT_TRUE(style_at(3).Contains(fsItalic));
  form.RichEdit1->SelStart = 1;
  form.RichEdit1->SelLength = 3;   // b, the line break, c: b is plain, so both letters become bold
  form.bold1->Click();
  for (int i : {1, 3}) EXPECT_TRUE(style_at(i).Contains(fsBold)) << i;
  EXPECT_FALSE(style_at(4).Contains(fsBold));
  EXPECT_TRUE(style_at(3).Contains(fsItalic));
  EXPECT_FALSE(style_at(0).Contains(fsBold));
  // Nothing selected: what is typed next switches.
  form.RichEdit1->SelStart = 5;
  form.RichEdit1->SelLength = 0;
  form.italic1->Click();
  // With an empty selection this inserts at position 5, after d. The new letter takes the switched
  // italic, while d before it stays as it was.
  form.RichEdit1->SelText = "e";
  EXPECT_TRUE(style_at(5).Contains(fsItalic));
  EXPECT_FALSE(style_at(4).Contains(fsItalic));
}

TEST_F(TextEntry, ControlsTable) {
  form.RichEdit1->Text = "abc";
  form.RichEdit1->SelectAll();
  form.Label3->Caption = "1";
  // The size in the caption doesn't go below 1.
  form.sizemin->Click();
  EXPECT_EQ(AnsiString(form.Label3->Caption), "1");
  form.sizeplu->Click();
  EXPECT_EQ(AnsiString(form.Label3->Caption), "2");

  // With a single font, wrapping round could not be told from standing still.
  ASSERT_GT(form.ComboBox1->Items->Count, 1);
  form.ComboBox1->ItemIndex = 0;
  form.fontmin->Click();   // Ctrl+Q on the first font
  EXPECT_EQ(int(form.ComboBox1->ItemIndex), form.ComboBox1->Items->Count - 1);
  EXPECT_EQ(AnsiString(form.Label5->Caption), form.ComboBox1->Items->Strings[form.ComboBox1->Items->Count - 1]);
  form.fontplu1->Click();
  EXPECT_EQ(int(form.ComboBox1->ItemIndex), 0);

  struct Click { const char* from; TMouseButton button; const char* to; };
  // Left steps forward, right steps back and middle goes straight to DEFAULT_CHARSET. ANSI_CHARSET
  // is first and OEM_CHARSET last, so right from ANSI_CHARSET and left from OEM_CHARSET wrap round
  // the ends. The caption itself holds the current choice, so setting it sets the starting point.
  for (const Click c : {Click{"GREEK_CHARSET", mbMiddle, "DEFAULT_CHARSET"},
                        Click{"ANSI_CHARSET", mbRight, "OEM_CHARSET"},
                        Click{"OEM_CHARSET", mbLeft, "ANSI_CHARSET"},
                        Click{"", mbLeft, "ANSI_CHARSET"},
                        Click{"ANSI_CHARSET", mbLeft, "DEFAULT_CHARSET"}}) {
    form.Label10->Caption = c.from;
    form.Label10MouseUp(form.Label10, c.button, {}, 0, 0);
    EXPECT_EQ(AnsiString(form.Label10->Caption), c.to) << c.from;
  }
  EXPECT_EQ(form.RichEdit1->SelAttributes->Charset, DEFAULT_CHARSET);
  form.Label10->Caption = "ANSI_CHARSET";
  form.Label10MouseUp(form.Label10, mbRight, {}, 0, 0);
  // 255 is the value of OEM_CHARSET, reached here by stepping back from the first entry.
  EXPECT_EQ(form.RichEdit1->SelAttributes->Charset, 255);

  // The buttons show the first selected character's bold.
  form.RichEdit1->SelStart = 1;
  form.RichEdit1->SelLength = 1;
  form.RichEdit1->SelAttributes->Style = TFontStyles() << fsBold;
  // Only b is bold. From 0 the selection is a and b, so the button shows plain; from 1 it is b and
  // c, so it shows bold.
  for (int start : {0, 1}) {
    form.RichEdit1->SelStart = start;
    form.RichEdit1->SelLength = 2;
    form.RefreshButtons();
    EXPECT_EQ(TFontStyles(form.Panel6->Font->Style).Contains(fsBold), start == 1);
    // RefreshButtons must leave the user's selection as it found it, even though only the first
    // character counts.
    EXPECT_EQ(int(form.RichEdit1->SelLength), 2);
  }
}

class MlfTextEntry : public TextEntry {
protected:
  // The font has to be loaded before the base set-up, so that the form is prepared and shown with
  // FontLoaded already true.
  void SetUp() override {
    const std::string path = dir.filePath("t.mlf").toStdString();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before LoadMLF reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(mlf_test::kFont.data()), std::streamsize(mlf_test::kFont.size()));
    mlfont::LoadMLF(AnsiString(path));
    ASSERT_TRUE(mlfont::FontLoaded);
    TextEntry::SetUp();
  }
  QTemporaryDir dir;
};

TEST_F(MlfTextEntry, TwoLinesAtScaleThreeWithIntervalTwo) {
  form.Label3->Caption = "3";
  form.Label8->Caption = "1";
  form.Label9->Caption = "2";
  form.RichEdit1->Text = "AA\r\nA";
  form.Panel2Click(&form);
  ASSERT_NE(Unit11::r, nullptr);
  // The interval is added once, between the two lines, and is not scaled: with fsh at 8 the height
  // would be 2 * 3 * 8 + 2 = 50.
  EXPECT_EQ(int(Unit11::r->Height), 2 * 3 * mlfont::fsh + 2);
  // The longer line sets the width, measured at scale 3 from Label3 and letter interval 1 from
  // Label8.
  EXPECT_EQ(int(Unit11::r->Width), mlfont::Glen("AA", false, true, 3, 1));
  EXPECT_EQ(colours_of(*Unit11::r), (std::set<TColor>{clWhite, clBlack}));
  // The interval keys act only with a font; here they do.
  form.vermin1->Click();
  EXPECT_EQ(AnsiString(form.Label9->Caption), "1");
  EXPECT_FALSE(form.Panel7->Visible);
  EXPECT_TRUE(form.hor_group->Visible);
}

TEST_F(MlfTextEntry, BoldAppliesToTheWholeText) {
  form.RichEdit1->Text = "AA";
  form.RichEdit1->SelStart = 1;
  // Nothing is selected, yet bold must reach both letters: with a font file it is one setting for
  // the whole text, not a format of characters.
  form.RichEdit1->SelLength = 0;
  form.bold1->Click();
  EXPECT_TRUE(form.bold_on());
  form.Label3->Caption = "1";
  form.Label8->Caption = "0";
  // The captions were set directly, so the size in tew is worked out again before it is read.
  form.RecountSize();
  EXPECT_EQ(Unit11::tew, mlfont::Glen("AA", true, true, 1, 0));
}

TEST(TextEntryRules, StepsAndRanges) {
  EXPECT_EQ(text::wrap_step(0, 5, -1), 4);
  EXPECT_EQ(text::wrap_step(4, 5, +1), 0);
  // An index of -1, nothing chosen, steps forward to the first entry.
  EXPECT_EQ(text::wrap_step(-1, 5, +1), 0);
  EXPECT_EQ(text::charset_step(0, 1, text::MouseKey::middle), 0);
  struct Range { int length, start, end, want_start, want_end; };
  // Both ends are inclusive and clamped to the text: -3 to 99 in 10 characters gives 0 to 9. An
  // end before the start is raised to it, so 5 to 2 gives 5 to 5, and an empty text gives -1 for
  // both.
  for (const Range r : {Range{10, -3, 99, 0, 9}, Range{10, 12, 4, 9, 9}, Range{10, 5, 2, 5, 5},
                        Range{0, 0, 0, -1, -1}}) {
    const text::ReqRange got = text::req_range(r.length, r.start, r.end);
    EXPECT_EQ(got.start, r.want_start);
    EXPECT_EQ(got.end, r.want_end);
  }
  // A line interval more negative than a line leaves the height at one line.
  EXPECT_EQ(text::mlf_preview_size({5, 9, 2}, 2, 4, -20).height, 8);
  // The width is the largest of the line widths, 9, and is not multiplied by the scale again.
  EXPECT_EQ(text::mlf_preview_size({5, 9, 2}, 2, 4, -20).width, 9);
  // With no lines there is not even the one-line minimum.
  EXPECT_EQ(text::mlf_preview_size({}, 2, 4, 0).height, 0);
}

}  // namespace
