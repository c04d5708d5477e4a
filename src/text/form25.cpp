// TForm25: the font creator's window, its keys and panels, and making fonts and font sets.
#include "text/form25.h"
#include "text/make_control.h"

#include <algorithm>
#include <fstream>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/base/code_pages.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/base/file_replace.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "text/font_source_file.h"
#include "text/letter_files.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit25 {
// Collects font settings and makes MLF font files from them. The settings live in hidden combo
// boxes, spins and check boxes; panels and hidden menu items change them through the step and
// toggle methods, which then bring the labels and the preview up to date. Label1's font is both
// the preview and the font that glyphs are drawn with, so preview_font has to run before a font is
// made. Then PodborLRdx leaves the extra widths in two spins, and MakeMLF reads them there. While
// m_busy is set, the handlers refuse new work.
platform::LateForm<TForm25> Form25;
}

namespace {
using text::make_control;
AnsiString gr(int id) { return ui::gr_text(id); }

// The limits go in before the value, so that the value is set under them. The spin stays hidden
// and only stores a number.
TSpinEdit* spin(TComponent* owner, int min, int max, int value) {
  auto* s = make_control<TSpinEdit>(owner, 0, 0, 60, 22);
  s->MinValue = min;
  s->MaxValue = max;
  s->Value = value;
  s->Visible = false;
  return s;
}

constexpr int kExtraLimit = 10000;   // the extra-width spin's maximum
}  // namespace

TForm25::TForm25(TComponent* AOwner) : TForm(AOwner) {
  ClientWidth = 640;
  ClientHeight = 420;
  Color = Lg::formback;
  KeyPreview = true;
  Caption = "Morlinta Font Creator";

  ComboBox1 = make_control<TComboBox>(this, 0, 0, 10, 10);
  ComboBox2 = make_control<TComboBox>(this, 0, 0, 10, 10);
  for (TComboBox* c : {ComboBox1, ComboBox2}) c->Visible = false;
  SpinEdit1 = spin(this, 1, 1000, 8);
  SpinEdit2 = spin(this, 0, kExtraLimit, 0);
  SpinEdit5 = spin(this, 0, kExtraLimit, 0);
  SpinEdit3 = spin(this, 1, 1000, 6);
  SpinEdit4 = spin(this, 1, 1000, 30);
  SpinEdit6 = spin(this, 1, 1000, 2);
  TCheckBox** boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox8, &CheckBox5, &CheckBox6, &CheckBox9};
  for (TCheckBox** b : boxes) {
    *b = make_control<TCheckBox>(this, 0, 0, 10, 10);
    (*b)->Visible = false;
  }
  CheckBox9->Checked = true;
  Edit1 = make_control<TEdit>(this, 0, 0, 10, 10);
  Edit1->Visible = false;
  // Latin and Cyrillic letters and digits. This text is both the preview and what MakeMLF measures
  // the font's height with.
  Edit1->Text = AnsiString::FromUtf8("ABCАБВ123");

  const auto label = [this](int left, int top, int width) { return make_control<TLabel>(this, left, top, width, 18); };
  const auto panel = [this](int left, int top, int width, const char* caption) {
    TPanel* p = make_control<TPanel>(this, left, top, width, 26);
    p->Caption = caption;
    return p;
  };
  // Rows: font, size, character set, styles, options, set bounds, set list, preview, status.
  font_caption = label(10, 12, 90);
  TPanel* font_minus = panel(100, 8, 60, "Ctrl+Q");
  Label9 = label(168, 12, 300);
  TPanel* font_plus = panel(480, 8, 60, "Ctrl+W");
  size_caption = label(10, 44, 90);
  TPanel* size_minus = panel(100, 40, 60, "Ctrl+1");
  Label3 = label(168, 44, 60);
  TPanel* size_plus = panel(236, 40, 60, "Ctrl+2");
  // The character set on a row of its own, laid out as the size's: its name needs the room.
  charset_caption = label(10, 76, 90);
  TPanel* cs_minus = panel(100, 72, 60, "Ctrl+3");
  Label6 = label(168, 76, 200);
  TPanel* cs_plus = panel(372, 72, 60, "Ctrl+4");
  attributes_caption = label(10, 104, 300);
  const char* const styles[4] = {"B (Ctrl+B)", "I (Ctrl+I)", "U (Ctrl+U)", "S (Ctrl+S)"};
  for (int i = 0; i < 4; ++i) style_panels[i] = panel(10 + 90 * i, 124, 84, styles[i]);
  const char* const keys[3] = {"Shift+S", "Shift+E", "Shift+R"};
  for (int i = 0; i < 3; ++i) {
    option_panels[i] = panel(10 + 200 * i, 156, 190, keys[i]);
    option_panels[i]->Color = Lg::flagoff;
  }
  set_caption = label(10, 190, 300);
  from_caption = label(10, 214, 50);
  TPanel* from_minus = panel(60, 210, 54, "Ctrl+5");
  Label26 = label(120, 214, 40);
  TPanel* from_plus = panel(160, 210, 54, "Ctrl+6");
  to_caption = label(220, 214, 40);
  TPanel* to_minus = panel(260, 210, 54, "Ctrl+7");
  Label27 = label(320, 214, 40);
  TPanel* to_plus = panel(360, 210, 54, "Ctrl+8");
  step_caption = label(420, 214, 40);
  TPanel* step_minus = panel(460, 210, 54, "Ctrl+9");
  Label29 = label(520, 214, 40);
  TPanel* step_plus = panel(560, 210, 54, "Ctrl+0");
  list_caption = label(10, 244, 60);
  Label31 = label(70, 244, 560);
  preview_caption = label(10, 270, 100);
  Label1 = make_control<TLabel>(this, 110, 270, 10, 10);
  Label1->AutoSize = true;
  Label32 = label(10, 330, 620);
  ProgressBar2 = make_control<TProgressBar>(this, 10, 350, 620, 10);
  ProgressBar1 = make_control<TProgressBar>(this, 10, 362, 620, 10);
  exit_panel = panel(10, 382, 150, "");
  create_panel = panel(170, 382, 200, "");
  create_set_panel = panel(380, 382, 250, "");
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Filter = "MLF|*.mlf";
  // Adds the ending to a name typed without one; create_set counts on an ending of four characters
  // when it cuts it off.
  SaveDialog1->DefaultExt = "mlf";
  SaveDialog1->Options = TOpenOptions() << ofOverwritePrompt << ofHideReadOnly;

  // Panels act when a mouse button goes down on them.
  const auto on_down = [](TPanel* p, std::function<void()> f) {
    p->OnMouseDown = [f](TObject*, TMouseButton, TShiftState, int, int) { f(); };
  };
  on_down(font_minus, [this] { step_font(-1); });
  on_down(font_plus, [this] { step_font(+1); });
  on_down(size_minus, [this] { step_spin(SpinEdit1, -1, false); });
  on_down(size_plus, [this] { step_spin(SpinEdit1, +1, false); });
  on_down(cs_minus, [this] { step_charset(-1); });
  on_down(cs_plus, [this] { step_charset(+1); });
  for (int i = 0; i < 4; ++i) on_down(style_panels[i], [this, i] { toggle_style(i); });
  for (int i = 0; i < 3; ++i) on_down(option_panels[i], [this, i] { toggle_option(i); });
  on_down(from_minus, [this] { step_spin(SpinEdit3, -1, true); });
  on_down(from_plus, [this] { step_spin(SpinEdit3, +1, true); });
  on_down(to_minus, [this] { step_spin(SpinEdit4, -1, true); });
  on_down(to_plus, [this] { step_spin(SpinEdit4, +1, true); });
  on_down(step_minus, [this] { step_spin(SpinEdit6, -1, true); });
  on_down(step_plus, [this] { step_spin(SpinEdit6, +1, true); });
  // Closing is refused while a font is being made, as pump handles messages in the middle of that
  // work.
  exit_panel->OnClick = [this](TObject*) {
    if (!m_busy) ModalResult = mrCancel;
  };
  create_panel->OnClick = [this](TObject*) { create_one(); };
  create_set_panel->OnClick = [this](TObject*) { create_set(); };

  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  top->Visible = false;
  menu->Items->Add(top);
  const auto key = [&](WORD k, TShiftState shift, std::function<void()> f) {
    auto* it = new TMenuItem(menu);
    it->ShortCut = ShortCut(k, shift);
    it->OnClick = [f](TObject*) { f(); };
    top->Add(it);
  };
  const TShiftState ctrl(ssCtrl), shift(ssShift);
  const char style_keys[4] = {'B', 'I', 'U', 'S'};
  // The virtual-key code of a letter or digit equals its ASCII code, in upper case for letters, so
  // the characters serve as key codes.
  for (int i = 0; i < 4; ++i) key(WORD(style_keys[i]), ctrl, [this, i] { toggle_style(i); });
  key('Q', ctrl, [this] { step_font(-1); });
  key('W', ctrl, [this] { step_font(+1); });
  key('1', ctrl, [this] { step_spin(SpinEdit1, -1, false); });
  key('2', ctrl, [this] { step_spin(SpinEdit1, +1, false); });
  key('3', ctrl, [this] { step_charset(-1); });
  key('4', ctrl, [this] { step_charset(+1); });
  key('S', shift, [this] { toggle_option(0); });
  key('E', shift, [this] { toggle_option(1); });
  key('R', shift, [this] { toggle_option(2); });
  key('5', ctrl, [this] { step_spin(SpinEdit3, -1, true); });
  key('6', ctrl, [this] { step_spin(SpinEdit3, +1, true); });
  key('7', ctrl, [this] { step_spin(SpinEdit4, -1, true); });
  key('8', ctrl, [this] { step_spin(SpinEdit4, +1, true); });
  key('9', ctrl, [this] { step_spin(SpinEdit6, -1, true); });
  key('0', ctrl, [this] { step_spin(SpinEdit6, +1, true); });
  Menu = menu;
  OnKeyDown = platform::method(this, &TForm25::FormKeyDown);
  OnShow = [this](TObject*) { show_settings(); };
  FormCreate(this);
}

void TForm25::FormCreate(TObject*) {
  ComboBox1->Items->Clear();
  for (const AnsiString& name : platform::screen_font_names()) ComboBox1->Items->Add(name);
  // IndexOf gives -1 when the font is missing; then nothing is selected, the name label is empty
  // and preview_font falls back to "Tahoma" by name.
  ComboBox1->ItemIndex = ComboBox1->Items->IndexOf("Tahoma");
  ComboBox2->Items->Clear();
  // The items keep the order of charset_names(), as preview_font uses the item's index to look up
  // the number in that table; sorting the list would pair names with wrong numbers.
  for (const code_pages::CharsetName& n : code_pages::charset_names()) ComboBox2->Items->Add(n.identifier);
  ComboBox2->ItemIndex = 1;
  Label1->Caption = Edit1->Text;
  preview_font();
  RecountSizes();
  show_settings();
}

// Lets the window repaint during long work. Messages handled here can also reach the handlers,
// which is why they test m_busy.
void TForm25::pump() {
  if (Application) Application->ProcessMessages();
}

void TForm25::show_settings() {
  font_caption->Caption = gr(268);
  size_caption->Caption = gr(269);
  charset_caption->Caption = gr(270);
  attributes_caption->Caption = gr(271);
  option_panels[0]->Caption = gr(272) + " (Shift+S)";
  option_panels[1]->Caption = gr(273) + " (Shift+E)";
  option_panels[2]->Caption = gr(274) + " (Shift+R)";
  set_caption->Caption = gr(275);
  from_caption->Caption = gr(276);
  to_caption->Caption = gr(277);
  step_caption->Caption = gr(278);
  list_caption->Caption = gr(279);
  preview_caption->Caption = gr(280);
  exit_panel->Caption = gr(152);
  create_panel->Caption = gr(281);
  create_set_panel->Caption = gr(282);
  Label9->Caption = ComboBox1->ItemIndex >= 0 ? ComboBox1->Items->Strings[ComboBox1->ItemIndex] : AnsiString();
  Label3->Caption = IntToStr(SpinEdit1->Value);
  Label6->Caption = ComboBox2->ItemIndex >= 0 ? ComboBox2->Items->Strings[ComboBox2->ItemIndex] : AnsiString();
  Label26->Caption = IntToStr(SpinEdit3->Value);
  Label27->Caption = IntToStr(SpinEdit4->Value);
  Label29->Caption = IntToStr(SpinEdit6->Value);
  TCheckBox* const st[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  for (int i = 0; i < 4; ++i) style_panels[i]->Font->Style = st[i]->Checked ? TFontStyles() << fsBold : TFontStyles();
  // The order 8, 5, 6 must stay the same here, in toggle_option and in the calls that pass the
  // options on, or a panel would switch one option and show another.
  TCheckBox* const opt[3] = {CheckBox8, CheckBox5, CheckBox6};
  for (int i = 0; i < 3; ++i) option_panels[i]->Color = opt[i]->Checked ? Lg::flagon : Lg::flagoff;
}

// Builds Label1's font from the settings. render_code and MakeMLF copy that font, so a setting
// left out here would be missing from the finished font too.
void TForm25::preview_font() {
  Label1->Font->Name = ComboBox1->ItemIndex >= 0 ? ComboBox1->Items->Strings[ComboBox1->ItemIndex] : AnsiString("Tahoma");
  Label1->Font->Size = SpinEdit1->Value;
  TFontStyles st;
  if (CheckBox1->Checked) st << fsBold;
  if (CheckBox2->Checked) st << fsItalic;
  if (CheckBox3->Checked) st << fsUnderline;
  if (CheckBox4->Checked) st << fsStrikeOut;
  Label1->Font->Style = st;
  const int i = ComboBox2->ItemIndex;
  Label1->Font->Charset = i >= 0 ? code_pages::charset_names()[std::size_t(i)].number : DEFAULT_CHARSET;
}

void TForm25::toggle_style(int i) {
  if (m_busy) return;
  TCheckBox* const st[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  st[i]->Checked = !st[i]->Checked;
  preview_font();
  show_settings();
}

void TForm25::toggle_option(int i) {
  if (m_busy) return;
  TCheckBox* const opt[3] = {CheckBox8, CheckBox5, CheckBox6};
  opt[i]->Checked = !opt[i]->Checked;
  show_settings();
}

void TForm25::step_font(int d) {
  if (m_busy) return;
  const int n = ComboBox1->Items->Count;
  if (n == 0) return;
  // The list wraps: with 3 fonts, 2 + 1 = 3 goes to 0 and 0 - 1 goes to 2. From no selection, -1,
  // a step up gives 0 and a step down gives -2, which wraps to the last font.
  int p = ComboBox1->ItemIndex + d;
  if (p < 0) p = n - 1;
  if (p >= n) p = 0;
  ComboBox1->ItemIndex = p;
  preview_font();
  show_settings();
}

void TForm25::step_charset(int d) {
  if (m_busy) return;
  const int n = ComboBox2->Items->Count;
  int p = ComboBox2->ItemIndex + d;
  if (p < 0) p = n - 1;
  if (p >= n) p = 0;
  ComboBox2->ItemIndex = p;
  preview_font();
  show_settings();
}

void TForm25::step_spin(TSpinEdit* s, int d, bool recount) {
  if (m_busy) return;
  s->Value = s->Value + d;
  // Only the size changes the preview; the three spins of the set change the list of sizes
  // instead, hence recount.
  if (s == SpinEdit1) preview_font();
  if (recount) RecountSizes();
  show_settings();
}

// With 6, 30 and 2 the list runs from 6 through 8 to 30, with a separator after the last size too;
// it is empty when from exceeds to. The step is held at 1 or more so that the loop ends.
void TForm25::RecountSizes() {
  AnsiString list;
  const int from = SpinEdit3->Value, to = SpinEdit4->Value, step = std::max(1, int(SpinEdit6->Value));
  for (int s = from; s <= to; s += step) list += IntToStr(s) + ", ";
  Label31->Caption = list;
}

void TForm25::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    if (!m_busy) ModalResult = mrCancel;
  } else if (Key == VK_RETURN) {
    if (Shift.Contains(ssCtrl)) create_set();
    else create_one();
  } else {
    return;
  }
  // Marks the key as used, so that no other control acts on it; keys not wanted here have left
  // above, unchanged.
  Key = 0;
}

// Draws one glyph black on white with left and right blank columns added, and returns its ink.
// With a character 7 wide, left 2 and right 1, the picture is 10 wide.
text::Letter TForm25::render_code(int code, int left, int right) {
  TBitmap* b = Lg::TBC();
  b->Canvas->Font->Assign(Label1->Font);
  const AnsiString ch(static_cast<char>(code));
  // Measured on the still unsized bitmap, because the size depends on the result; the font has to
  // be assigned before this.
  const int w = b->Canvas->TextWidth(ch), h = b->Canvas->TextHeight(ch);
  b->SetSize(right + w + left, h);
  b->Canvas->Brush->Color = clWhite;
  b->Canvas->Brush->Style = bsSolid;
  b->Canvas->FillRect(TRect(0, 0, b->Width, b->Height));
  b->Canvas->Font->Color = clBlack;
  b->Canvas->Brush->Style = bsClear;
  b->Canvas->TextOut(left, 0, ch);
  text::Letter l{int(b->Width), int(b->Height), {}};
  l.ink.resize(std::size_t(l.width) * std::size_t(l.height));
  // Ink is exact black only: grey or coloured pixels from font smoothing do not count. Rows follow
  // each other, so the point (3, 2) in a picture 10 wide is element 23.
  for (int y = 0; y < l.height; ++y)
    for (int x = 0; x < l.width; ++x) l.ink[std::size_t(y) * std::size_t(l.width) + std::size_t(x)] = b->pixel_color(x, y) == 0;
  Lg::fo(b);
  return l;
}

// Finds the extra columns wanted at the left and right and leaves them in SpinEdit5 and SpinEdit2,
// where MakeMLF reads them. Without this call MakeMLF would work with the widths of the font
// before.
void TForm25::PodborLRdx() {
  SpinEdit2->Value = 0;
  SpinEdit5->Value = 0;
  Label32->Caption = gr(283);
  ProgressBar2->Max = 255;
  ProgressBar2->Position = 0;
  const std::vector<int> codes = text::measured_codes(CheckBox8->Checked, CheckBox5->Checked, CheckBox6->Checked);
  const text::Extras e = text::measure_extras(
      codes,
      [this](int code, int left, int right) {
        ProgressBar2->Position = code;
        return render_code(code, left, right);
      },
      kExtraLimit);
  SpinEdit5->Value = e.left;
  SpinEdit2->Value = e.right;
}

// Makes one font file: draws the glyphs, writes them as a source beside filenam and has ReCreator
// turn that into the font. curf and maxf only go into the status line. False means that a step
// failed and the user has been told.
bool TForm25::MakeMLF(const AnsiString& filenam, int curf, int maxf) {
  const AnsiString count = " (" + IntToStr(curf) + "/" + IntToStr(maxf) + ")";
  const int left = SpinEdit5->Value, right = SpinEdit2->Value;
  Label1->Caption = Edit1->Text;
  TBitmap probe;
  probe.Canvas->Font->Assign(Label1->Font);
  // One height, taken from the sample text, is handed on for the whole font.
  const int height = probe.Canvas->TextHeight(Edit1->Text);
  Label1->Visible = false;
  Label32->Caption = gr(284) + count;
  ProgressBar2->Max = 255;
  std::vector<std::pair<int, text::Letter>> glyphs;
  // Each pair holds the code a glyph is stored under and the code that is drawn for it; the two
  // need not be equal.
  for (const auto& [code, shown] : text::creator_codes(CheckBox8->Checked, CheckBox5->Checked, CheckBox6->Checked)) {
    ProgressBar2->Position = code;
    glyphs.emplace_back(code, render_code(shown, left, right));
    pump();
  }
  const std::string source = text::creator_source(height, glyphs, left + right);
  // The folder and the fixed name are those the converter derives from its target, so the source
  // has to be written exactly there.
  const AnsiString source_path = ExtractFilePath(filenam) + text::kFontSourceName;
  bool ok = false;
  ok = platform::replace_file(source_path.ToUtf8(), source);
  Label32->Caption = gr(314) + count;
  if (ok) {
    // A failed conversion comes as an exception and becomes a false result, so that the clean-up
    // below serves both kinds of failure.
    try {
      ReCreator(filenam);
    } catch (const Exception&) {
      ok = false;
    }
  }
  // Done before ok is tested, so the preview returns on both outcomes.
  Label1->Caption = Edit1->Text;
  Label1->Visible = true;
  if (!ok) {
    // Nothing half-made stays: the converter leaves the target alone, the source goes.
    if (FileExists(source_path)) DeleteFile(source_path);
    Label32->Caption = filenam;
    Unit1::MsgBoxStop(filenam, gr(292));
    return false;
  }
  Label32->Caption = gr(313) + count;
  return true;
}

void TForm25::create_one() {
  if (m_busy) return;
  if (!SaveDialog1->Execute()) return;
  m_busy = true;
  const platform::Job making(platform::JobInput::EscapeOnly);   // what is typed meanwhile acts on nothing
  preview_font();   // the font follows the settings as they are now
  PodborLRdx();
  MakeMLF(SaveDialog1->FileName, 1, 1);
  m_busy = false;
}

void TForm25::create_set() {
  if (m_busy) return;
  if (!SaveDialog1->Execute()) return;
  const AnsiString name = SaveDialog1->FileName;
  const AnsiString folder = ExtractFilePath(name);
  AnsiString base = ExtractFileName(name);
  // Cuts the ending: "abc.mlf" has 7 characters, so 3 remain and the files become abc6.mlf,
  // abc8.mlf and so on. A name shorter than 4 gives an empty base, not a negative count.
  base = base.SubString(1, std::max(0, base.Length() - 4));
  const int from = SpinEdit3->Value, to = SpinEdit4->Value, step = std::max(1, int(SpinEdit6->Value));
  // An empty range makes no fonts and leaves before m_busy is set.
  if (to < from) return;
  m_busy = true;
  const platform::Job making(platform::JobInput::EscapeOnly);   // what is typed meanwhile acts on nothing
  // From 6 to 11 in steps of 2 gives 5 / 2 + 1 = 3 fonts: 6, 8 and 10. The upper bound need not be
  // hit.
  const int n = (to - from) / step + 1;
  ProgressBar1->Max = n;
  for (int size = from; size <= to; size += step) {
    ProgressBar1->Position = (size - from) / step + 1;
    // The size goes through the size spin because preview_font reads it there; the spin keeps the
    // last size afterwards.
    SpinEdit1->Value = size;
    preview_font();
    show_settings();
    PodborLRdx();
    // The first failure ends the set; fonts already made stay.
    if (!MakeMLF(folder + base + IntToStr(size) + ".mlf", (size - from) / step + 1, n)) break;
  }
  m_busy = false;
}
