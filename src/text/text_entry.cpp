// TForm11 in text entry: the layout of both modes, the style, font, size, interval and
// character-set controls, and the keys of the edit.
#include <algorithm>

#include "text/font_commands.h"
#include "platform/base/code_pages.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "text/form11.h"
#include "text/mlfont.h"
#include "text/text_entry_rules.h"
#include "text/unit11.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
AnsiString text_of(int id) {
  AnsiString s;
  Lg::GR(id, s);
  return s;
}

int number_of(const TLabel* l) { return StrToInt(l->Caption); }

// Returns -1 for an identifier that is not in the table.
int charset_number(const AnsiString& identifier) {
  for (const code_pages::CharsetName& n : code_pages::charset_names())
    if (identifier == n.identifier) return n.number;
  return -1;
}

void pump() {
  if (Application) Application->ProcessMessages();
}
}  // namespace

void TForm11::set_caption_bold(TPanel* p, bool bold) {
  p->Font->Style = bold ? TFontStyles() << fsBold : TFontStyles();
}

// True only when bold is the whole style of the caption; this is the state that set_caption_bold
// sets.
bool TForm11::bold_on() const { return TFontStyles(Panel6->Font->Style) == (TFontStyles() << fsBold); }

void TForm11::FormShowText() {
  font_group->Caption = text_of(63);
  menu_group->Caption = text_of(132);
  // The lists are filled on the first show only, so later shows keep the font that the user chose.
  if (Unit11::firshow) {
    Unit11::firshow = false;
    ComboBox1->Items->Clear();
    for (const AnsiString& name : platform::screen_font_names()) ComboBox1->Items->Add(name);
    ComboBox1->ItemIndex = ComboBox1->Items->IndexOf("Tahoma");
    RichEdit1->SelAttributes->Name = "Tahoma";
    ComboBox2->Items->Clear();
    // Only numbers with an identifier enter the list, in rising order, so a list position is not a
    // character-set number. charset_number translates back from the identifier.
    for (int n = 0; n <= 255; ++n)
      if (const char* id = code_pages::charset_identifier(n)) ComboBox2->Items->Add(id);
  }
  const bool mlf = mlfont::FontLoaded;
  if (mlf) {
    size_group->Caption = text_of(296);
    hor_group->Caption = text_of(297);
    vert_group->Caption = text_of(298);
    Label5->Caption = "MLF: " + ExtractFileName(Unit1::mlfloaded);
  } else {
    size_group->Caption = text_of(64);
    // Without a chosen font the index is negative, for instance when Tahoma is not installed, and
    // the caption stays empty. The caption must be set before the end of this method, where it
    // serves as the name of the default font.
    Label5->Caption = ComboBox1->ItemIndex >= 0 ? ComboBox1->Items->Strings[ComboBox1->ItemIndex] : AnsiString();
  }
  hor_group->Visible = mlf;
  vert_group->Visible = mlf;
  Image22->Visible = mlf;
  // These controls have no use with an MLF font. The mouse handlers of the style, alignment and
  // script panels test Visible again before they act.
  for (TPanel* p : {Panel12, Panel13, Panel14, Panel15, Panel16, Panel7, Panel8, Panel9, Panel18, Panel19})
    p->Visible = !mlf;
  // The edit's own font: what text without a format of its own, and text typed into an empty
  // edit, is shown in. Formats of the characters stay.
  RichEdit1->SetDefaultFont(Label5->Caption, DEFAULT_CHARSET);
}

void TForm11::FormShow(TObject* Sender) {
  Label20->Caption = text_of(44);
  Label2->Caption = text_of(62);
  loop_label->Caption = text_of(65);
  sliding_label->Caption = text_of(173);
  random_label->Caption = text_of(193);
  FormShowText();
  Panel1->Caption = text_of(16);
  if (Unit11::EditMode) {
    Caption = text_of(57);
    Label1->Caption = text_of(60);
    Panel2->Caption = text_of(59);
    Panel5->Visible = true;
    Panel3->Visible = false;
    // The edit takes what is typed at once, on every show: the window gives its active control
    // the focus once it is up (a focus given here, before the window shows, would be lost).
    ActiveControl = RichEdit1;
  } else {
    ResetPanels();
    Caption = text_of(58);
    Panel2->Caption = text_of(18);
    Panel3->Caption = text_of(61);
    Panel5->Visible = false;
    Panel3->Visible = true;
    ActiveControl = nullptr;
    ScrollBarHChange(Sender);
  }
  // This has to come after the branches above, since it overrides the Panel3 visibility and the
  // caption that they set.
  if (Unit11::pastemode > 0) {
    Panel3->Visible = false;
    Caption = text_of(68);
  }
  RepaintZoom();
  if (mlfont::FontLoaded) RenderMLF();
}

void TForm11::Panel3Click(TObject* Sender) {
  // Entry cannot be opened while a bitmap is being pasted. Otherwise the handler sets the mode and
  // runs FormShow again, which rebuilds the whole layout from that flag.
  if (Unit11::pastemode != 0) return;
  Unit11::EditMode = true;
  FormShow(Sender);
}

void TForm11::RefreshButtons() {
  const int sl = RichEdit1->SelLength;
  // Narrowing the selection to one character makes the attributes those of its first character
  // instead of a mixture. The old length is restored below, before any MLF rendering.
  RichEdit1->SelLength = 1;
  const TFontStyles st = RichEdit1->SelAttributes->Style;
  set_caption_bold(Panel6, st.Contains(fsBold));
  set_caption_bold(Panel7, st.Contains(fsItalic));
  set_caption_bold(Panel8, st.Contains(fsUnderline));
  set_caption_bold(Panel9, st.Contains(fsStrikeOut));
  const TAlignment a = RichEdit1->Paragraph->Alignment;
  // Left is the fallback: any alignment other than centred or right marks this panel.
  set_caption_bold(Panel14, a != taCenter && a != taRightJustify);
  set_caption_bold(Panel15, a == taCenter);
  set_caption_bold(Panel16, a == taRightJustify);
  // With an MLF font these labels hold the scale and the file name, which the attributes of the
  // edit must not overwrite.
  if (!mlfont::FontLoaded) {
    Label3->Caption = IntToStr(RichEdit1->SelAttributes->Size);
    Label5->Caption = RichEdit1->SelAttributes->Name;
  }
  const char* id = code_pages::charset_identifier(RichEdit1->SelAttributes->Charset & 0xFF);
  Label10->Caption = id ? AnsiString(id) : AnsiString();
  RichEdit1->SelLength = sl;
  if (mlfont::FontLoaded) RenderMLF();
}

// The first selected character decides; every character keeps its other style bits; line
// breaks are never styled. Without a selection the typing attributes switch.
void TForm11::toggle_style(TFontStyle style) {
  const int ss = RichEdit1->SelStart, sl = RichEdit1->SelLength;
  bool on = false;
  for (int i = ss; i < ss + sl; ++i) {
    RichEdit1->SelStart = i;
    RichEdit1->SelLength = 1;
    TFontStyles st = RichEdit1->SelAttributes->Style;
    // The decision is made once, before line breaks are skipped, and then holds for the whole
    // range. A bold character followed by a plain one therefore turns both plain, and a second
    // call turns both bold.
    if (i == ss) on = st.Contains(style);
    const AnsiString ch = RichEdit1->SelText;
    // AnsiString counts from 1, so ch[1] is the first character; the length test protects against
    // an empty selection.
    if (ch.Length() > 0 && (ch[1] == '\r' || ch[1] == '\n')) continue;
    if (on) st >> style;
    else st << style;
    RichEdit1->SelAttributes->Style = st;
  }
  // The loop has moved the selection character by character, so the user's range is put back
  // before the panels are refreshed.
  RichEdit1->SelStart = ss;
  RichEdit1->SelLength = sl;
  if (sl == 0) {
    TFontStyles st = RichEdit1->SelAttributes->Style;
    if (st.Contains(style)) st >> style;
    else st << style;
    RichEdit1->SelAttributes->Style = st;
  }
  RefreshButtons();
}

void TForm11::Panel6MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // With an MLF font, bold applies to the whole text, so everything is selected first. The
  // selection stays that way afterwards, because toggle_style restores the range it found.
  if (mlfont::FontLoaded) {
    RichEdit1->SelectAll();
    pump();
  }
  toggle_style(fsBold);
}
void TForm11::Panel7MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Panel7->Visible) toggle_style(fsItalic);
}
void TForm11::Panel8MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Panel8->Visible) toggle_style(fsUnderline);
}
void TForm11::Panel9MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Panel9->Visible) toggle_style(fsStrikeOut);
}

// Label3 holds the value in both modes: the point size of the selection, or the scale of an MLF
// font. With an MLF font the text attributes stay untouched and only the rendering changes.
void TForm11::set_size_or_scale(int value) {
  if (!mlfont::FontLoaded) RichEdit1->SelAttributes->Size = value;
  Label3->Caption = IntToStr(value);
  if (mlfont::FontLoaded) RenderMLF();
}
// The value stops at 1, so neither a size nor a scale can reach zero by stepping down.
void TForm11::Panel10Click(TObject*) { set_size_or_scale(std::max(1, number_of(Label3) - 1)); }
void TForm11::Panel11Click(TObject*) { set_size_or_scale(number_of(Label3) + 1); }

void TForm11::step_font(int direction) {
  const int p = text::wrap_step(ComboBox1->ItemIndex, ComboBox1->Items->Count, direction);
  // A negative result means that there is no font to step to, and the current one is kept.
  if (p < 0) return;
  ComboBox1->ItemIndex = p;
  const AnsiString name = ComboBox1->Items->Strings[p];
  Label5->Caption = name;
  RichEdit1->SelAttributes->Name = name;
}
void TForm11::Panel12Click(TObject*) { step_font(-1); }
void TForm11::Panel13Click(TObject*) { step_font(+1); }

void TForm11::Label5Click(TObject*) {
  if (mlfont::FontLoaded) return;
  // The list is a copy of the combo box entries, so one index is valid in both. ListBox1Click
  // relies on this when it looks up the name in ComboBox1.
  ListBox1->Items->Assign(ComboBox1->Items);
  ListBox1->ItemIndex = ComboBox1->ItemIndex;
  ListBox1->Visible = true;
  ListBox1->BringToFront();
}

void TForm11::ListBox1Click(TObject*) {
  const int i = ListBox1->ItemIndex;
  if (i < 0) return;
  ComboBox1->ItemIndex = i;
  ListBox1->Visible = false;
  const AnsiString name = ComboBox1->Items->Strings[i];
  Label5->Caption = name;
  RichEdit1->SelAttributes->Name = name;
  RichEdit1->SetFocus();
  RefreshButtons();
}

void TForm11::Panel38Click(TObject*) {
  ListBox1->Visible = false;
  // f is the dialog's own font. It is loaded with the attributes of the selection so that the
  // dialog opens on them, and after acceptance it holds the choice; on cancel the text is not
  // changed.
  TControlFont* f = FontDialog1->Font;
  f->Name = RichEdit1->SelAttributes->Name;
  f->Height = RichEdit1->SelAttributes->Height;
  f->Style = RichEdit1->SelAttributes->Style;
  f->Color = RichEdit1->SelAttributes->Color;
  f->Charset = RichEdit1->SelAttributes->Charset;
  if (FontDialog1->Execute()) RichEdit1->SelAttributes->Assign(f);
  RefreshButtons();
}

// The caption is the only store of the interval. There is no lower limit, so stepping down from 0
// gives -1.
void TForm11::step_interval(TLabel* label, int delta) {
  label->Caption = IntToStr(number_of(label) + delta);
  if (mlfont::FontLoaded) RenderMLF();
}
void TForm11::Panel32Click(TObject*) { step_interval(Label8, -1); }
void TForm11::Panel33Click(TObject*) { step_interval(Label8, +1); }
void TForm11::Panel34Click(TObject*) { step_interval(Label9, -1); }
void TForm11::Panel35Click(TObject*) { step_interval(Label9, +1); }

void TForm11::Label10MouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  const int count = ComboBox2->Items->Count;
  if (count == 0) return;
  // An empty or unknown caption gives -1, which charset_step receives as the current position. Its
  // result is used directly as a list index, so an empty list has to be turned away first.
  const int k = ComboBox2->Items->IndexOf(Label10->Caption);
  const text::MouseKey key = Button == mbRight    ? text::MouseKey::right
                             : Button == mbMiddle ? text::MouseKey::middle
                                                  : text::MouseKey::left;
  const int n = text::charset_step(k, count, key);
  const AnsiString id = ComboBox2->Items->Strings[n];
  RichEdit1->SelAttributes->Charset = charset_number(id);
  Label10->Caption = id;
}

// The edit's own operations, where the original synthesised its shortcut keys.
void TForm11::Panel14MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (!Panel14->Visible) return;
  RichEdit1->Paragraph->Alignment = taLeftJustify;
  RefreshButtons();
}
void TForm11::Panel15MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (!Panel15->Visible) return;
  RichEdit1->Paragraph->Alignment = taCenter;
  RefreshButtons();
}
void TForm11::Panel16MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (!Panel16->Visible) return;
  RichEdit1->Paragraph->Alignment = taRightJustify;
  RefreshButtons();
}
void TForm11::Panel18MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Panel18->Visible) RichEdit1->ToggleSuperscript();
}
void TForm11::Panel19MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Panel19->Visible) RichEdit1->ToggleSubscript();
}

void TForm11::Panel17Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }

void TForm11::RichEdit1KeyPress(TObject*, char& Key) {
  // A zero key discards the character. The normal Enter key arrives as '\r' and still starts a new
  // line.
  if (Key == '\n') Key = 0;
}

void TForm11::RichEdit1KeyUp(TObject*, WORD&, TShiftState Shift) {
  // RefreshButtons briefly changes the selection length, so it is not run while Ctrl or Shift is
  // held, as when a selection is being extended by keyboard. Releasing the last of them triggers
  // the refresh.
  if (!Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) RefreshButtons();
}

void TForm11::RichEdit1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { RefreshButtons(); }
