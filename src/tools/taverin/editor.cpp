// src/tools/taverin/editor.cpp: TForm37's script editor: the start-up text, the templates of
// New script, delayed colouring, the caret line, .htm files, the code start, search, the editor
// size and the window keys.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "platform/base/program_folder.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "sound/ask.h"
#include "tools/form37.h"
#include "ui/dialog_look.h"
#include "tools/taverin/templates.h"
#include "ui/form12.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/rich_lines.h"

namespace {

AnsiString default_script() { return AnsiString::FromUtf8(platform::program_folder() + "tempscr.htm"); }

void focus_editor(TForm37* f) {
  if (!f->Visible) return;   // focusing fails while the window is not shown; that is ignored
  try {
    f->RichEdit1->SetFocus();
  } catch (...) {
  }
}

void set_lines(TRichEdit* edit, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k) text += "\r\n";
    text += lines[k];
  }
  edit->Text = AnsiString(text);
}

// The editor text with one character per line break, so indices are caret positions.
std::string caret_text(TRichEdit* edit) {
  std::string t = AnsiString(edit->Text).UpperCase().str();
  t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
  return t;
}

// Case-insensitive search from caret position from; selects the match or says text 795.
void search(TForm37* f, int from, int caption_id) {
  const std::string what = Unit37::lastfind.UpperCase().str();
  const std::string text = caret_text(f->RichEdit1);
  const std::size_t m =
      from < 0 || std::size_t(from) > text.size() ? std::string::npos : text.find(what, std::size_t(from));
  if (m == std::string::npos) {
    Unit1::MsgBox(ui::gr_text(795), ui::gr_text(caption_id));
    return;
  }
  f->RichEdit1->SelStart = int(m);
  f->RichEdit1->SelLength = int(what.size());
}
}  // namespace

void TForm37::PrepareEditor() {
  PrepareEditorOnShow();
  put_pending_script();
}

void TForm37::PrepareEditorOnShow() {
  RichEdit1->SetDefaultFont("Courier New", 204);
  RichEdit1->Font->Size = 10;
  RichEdit1->MaxLength = 0;   // no limit
  m_pending_script = taverin::div_script(1, ui::gr_text(785).str());
}

void TForm37::put_pending_script() {
  if (!m_pending_script) return;
  const std::vector<std::string> lines = std::move(*m_pending_script);
  m_pending_script.reset();
  set_lines(RichEdit1, lines);
  Podsvet();
  GotoCodeStart();
}

void TForm37::FormShow(TObject*) {
  put_pending_script();
  const struct {
    TPanel* panel;
    int id;
  } captions[] = {{Panel2, 152}, {Panel4, 778}, {Panel5, 779}, {Panel6, 780},  {Panel3, 781},  {Panel1, 782},
                  {Panel7, 783}, {Panel8, 784}, {Panel10, 789}, {Panel9, 788}, {Panel11, 797}, {Panel12, 787}};
  for (const auto& c : captions) {
    c.panel->Caption = ui::gr_text(c.id);
    ui::fit_caption_beside_icon(c.panel, 36);   // the key's tile takes the left 36 pixels
  }
  focus_editor(this);
  if (Unit37::curfil.IsEmpty()) Unit37::curfil = default_script();
  Label1->Caption = Unit37::curfil;
}

void TForm37::LoadDivScript(int typ) { set_lines(RichEdit1, taverin::div_script(typ, ui::gr_text(785).str())); }

void TForm37::LoadWubraScript(int typ) { set_lines(RichEdit1, taverin::wubra_script(typ, ui::gr_text(815).str())); }

// The text coloured as it stands: a recolouring still due would only do it again.
void TForm37::Podsvet() {
  Timer1->Enabled = false;
  ui::colour_syntax(RichEdit1, Unit37::syntax);
}

void TForm37::GotoCodeStart() {
  const std::string text = caret_text(RichEdit1);
  const std::size_t p = text.find("//CODE START");
  if (p == std::string::npos) return;
  // The line after the marker: 14 characters on in a text with CR LF breaks, 13 with ours.
  SetLine(RichEdit1, int(std::count(text.begin(), text.begin() + std::ptrdiff_t(p), '\n')) + 1, 0);
}

void TForm37::SetLine(TRichEdit* WhichEdit, int Linepos, int charpos) { ui::SetLine(WhichEdit, Linepos, charpos); }

void TForm37::RichEdit1Change(TObject*) {
  Timer1->Enabled = false;
  if (!Unit1::quitting) Timer1->Enabled = true;
}

void TForm37::RichEdit1SelectionChange(TObject*) {
  const TPoint caret = RichEdit1->CaretPos();
  Label2->Caption = IntToStr(caret.y + 1) + ":" + IntToStr(caret.x + 1);
}

void TForm37::Timer1Timer(TObject*) {
  if (Lg::IsPushed(VK_SHIFT)) return;   // typing capitals: try again on the next tick
  Timer1->Enabled = false;
  Podsvet();
}

void TForm37::Panel4Click(TObject*) {
  std::int32_t si = 0, sp = 0;   // no remembered item
  const int item = sound::ask_menu(38, si, sp);
  if (item < 0 || item > 5) return;
  RichEdit1->Clear();
  if (item < 4) LoadDivScript(item);
  else LoadWubraScript(item - 4);
  Podsvet();
  GotoCodeStart();
  Unit37::curfil = default_script();
  Label1->Caption = Unit37::curfil;
  focus_editor(this);
}

void TForm37::Panel5Click(TObject*) {
  if (!OpenDialog1->Execute()) return;
  RichEdit1->PlainText = true;
  // A script that cannot be read says so and keeps the editor's text, instead of the crash window.
  auto* lines = new TStringList();
  try {
    lines->LoadFromFile(OpenDialog1->FileName);
  } catch (const Exception&) {
    delete lines;
    Unit1::MsgBoxStop(Lg::CurLang == 0 ? "Не удается открыть скрипт =("_a : AnsiString("I can't open this script =("),
                      ui::gr_text(374));
    return;
  }
  RichEdit1->Lines->Assign(lines);
  delete lines;
  Podsvet();
  GotoCodeStart();
  Unit37::curfil = OpenDialog1->FileName;
  Label1->Caption = Unit37::curfil;
  focus_editor(this);
}

bool TForm37::write_script(const AnsiString& name) {
  RichEdit1->PlainText = true;
  try {
    RichEdit1->Lines->SaveToFile(name);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(ui::gr_text(798), ui::gr_text(374));
    return false;
  }
  return true;
}

void TForm37::Panel6Click(TObject*) {
  SaveDialog1->Filter = "HTM|*.htm";
  SaveDialog1->Title = "HTM =>";
  if (!SaveDialog1->Execute()) return;
  AnsiString name = SaveDialog1->FileName;
  if (ExtractFileExt(name).UpperCase() != ".HTM") name = name + ".htm";
  write_script(name);
  Unit37::curfil = name;
  Label1->Caption = Unit37::curfil;
}

void TForm37::find1Click(TObject*) {
  if (!Unit1::Form1->InputText(ui::gr_text(793), ui::gr_text(794), Unit37::lastfind, true)) return;
  Unit37::lastfind = Form33->RichEdit1->Text;
  if (Unit37::lastfind.IsEmpty()) return;
  search(this, RichEdit1->SelStart, 793);
}

void TForm37::findnexttext1Click(TObject* Sender) {
  if (Unit37::lastfind.IsEmpty()) {
    find1Click(Sender);
    return;
  }
  search(this, RichEdit1->SelStart + 1, 796);
}

void TForm37::apply_editor_size() {
  if (ScrollBox1->Visible) {
    RichEdit1->Top = Height - 278;
    RichEdit1->Height = 155;
  } else {
    RichEdit1->Top = 14;
    RichEdit1->Height = Height - 137;
  }
  for (TControl* c : std::initializer_list<TControl*>{Label1, Label2, Label3, ProgressBar1})
    c->Top = RichEdit1->Top - 14;
}

void TForm37::textmaximize1Click(TObject*) {
  ScrollBox1->Visible = !ScrollBox1->Visible;
  apply_editor_size();
}

void TForm37::FormResize(TObject*) { apply_editor_size(); }

void TForm37::Panel13Click(TObject*) {
  AnsiString page;
  Lg::HLP(2, page);
  Unit1::CallForHelp(page);
}

void TForm37::Panel2Click(TObject*) {
  end_run();   // at once: a title command under way (a frame save) may hold the window's close
  ModalResult = mrCancel;
}

void TForm37::Panel17Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }
