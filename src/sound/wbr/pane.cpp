// src/sound/wbr/pane.cpp: TForm31's program pane: showing and hiding it (F3), the default
// program, the delayed re-colouring, the caret position and the syntax help of its line.
#include "canvas/unit1_globals.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "sound/wbr/fields.h"
#include "sound/wbr/interpreter.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/texts/lg_wbr_help.h"
#include "ui/syntax_colour.h"

namespace {
constexpr ui::SyntaxOptions kSoundEditorSyntax{wbr::kReswords, 25, true, false};

// The pane's controls that F3 shows and hides together.
template <class Fn>
void for_pane_controls(TForm31* f, Fn fn) {
  for (TControl* c : std::initializer_list<TControl*>{f->RichEdit1, f->Panel16, f->Panel18, f->Panel19, f->Panel20,
                                                      f->Panel30, f->Label9, f->Label10, f->Label11})
    fn(c);
}
}  // namespace

void TForm31::PrepareProgramPane() {
  RichEdit1->SetDefaultFont("Courier New", 204);
  RichEdit1->Font->Size = 10;
  RichEdit1->MaxLength = 0;   // no limit
  RichEdit1->Lines->Clear();
  RichEdit1->Lines->Add(ui::gr_text(843));
  RichEdit1->Lines->Add("");
  RichEdit1->Lines->Add("X");
  RichEdit1->SelStart = RichEdit1->Lines->Get(0).Length() + 1;   // line 2, column 1
  RichEdit1SelectionChange(this);
  Podsvet();
}

void TForm31::program1Click(TObject*) {
  const bool show = !RichEdit1->Visible;
  for_pane_controls(this, [show](TControl* c) { c->Visible = show; });
  if (show) {
    if (RichEdit1->Visible && Visible) {
      try {
        RichEdit1->SetFocus();
      } catch (...) {
      }
    }
    Podsvet();
    Image2->Width = Width - 439;
  } else {
    Image2->Width = Width - 19;
  }
  LoadAndShowTempWAV();
}

void TForm31::Panel15MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) { program1Click(Sender); }

// The text coloured as it stands: a recolouring still due would only do it again (a long program
// twice over).
void TForm31::Podsvet() {
  Timer2->Enabled = false;
  ui::colour_syntax(RichEdit1, kSoundEditorSyntax);
}

void TForm31::RichEdit1Change(TObject*) {
  Timer2->Enabled = false;
  if (!Unit1::quitting) Timer2->Enabled = true;
}

void TForm31::Timer2Timer(TObject*) {
  if (Lg::IsPushed(VK_SHIFT)) return;   // typing capitals: wait for the next tick
  Timer2->Enabled = false;
  if (RichEdit1->Visible) Podsvet();
}

void TForm31::RichEdit1SelectionChange(TObject*) {
  const TPoint caret = RichEdit1->CaretPos();
  Label9->Caption = IntToStr(caret.y + 1) + ":" + IntToStr(caret.x + 1);
  AnsiString line;
  if (caret.y >= 0 && caret.y < RichEdit1->Lines->Count) line = RichEdit1->Lines->Get(caret.y);
  const std::string lower = LowerCase(AnsiString(wbr::trim(line.str()))).str();
  AnsiString syntax, title;
  for (int k = 0; k < 25; ++k) {
    const std::string w = wbr::kReswords[k];
    if (lower == w || lower.rfind(w + " ", 0) == 0) {
      Lg::WBH(k, syntax);
      Lg::WBHT(k, title);
      break;
    }
  }
  Label10->Caption = syntax;
  Label11->Caption = title;
}
