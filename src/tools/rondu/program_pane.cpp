// src/tools/rondu/program_pane.cpp: TForm41's program pane: showing and hiding it (F3), the
// start-up text, the delayed colouring, the syntax help of the caret line, the command
// templates, .rdu files, the drawn progress bar, maximising and the window keys.
#include <initializer_list>

#include "canvas/controls/write_failure.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/gl_view.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/ask.h"
#include "tools/form41.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/texts/lg_rondu_help.h"
#include "ui/syntax_colour.h"
#include "ui/unit9_painters.h"

namespace {
// The 8 is the length of Unit41::Reswords, and the loop in RichEdit1SelectionChange uses the same
// count; a new command word has to change all of them together.
constexpr ui::SyntaxOptions kRonduSyntax{Unit41::Reswords, 8, true, false};

// The line each item of the template menu inserts.
constexpr const char* kTemplates[8] = {"N",   "C 1,0,0,-50,0,0,0,0,0", "SC 1", "D 1,100,150,0", "T 1,1,2,3",
                                       "O 1,1,2,3,4,5", "G 100", "X"};

// The list decides what disappears with the editor. Panel16, Panel18, Panel19 and Panel20 also use
// their own Visible as the permission to act, so hiding the pane switches their click handlers off
// too.
template <class Fn>
void for_pane_controls(TForm41* f, Fn fn) {
  for (TControl* c : std::initializer_list<TControl*>{f->RichEdit1, f->Panel18, f->Panel19, f->Panel16, f->Panel20,
                                                      f->Panel30, f->Label9, f->Label10, f->Label11})
    fn(c);
}

// A focus change that fails is swallowed, since the caller's work is already done by then and only
// the caret's whereabouts are lost.
void focus_editor(TForm41* f) {
  if (!f->RichEdit1->Visible || !f->Visible) return;
  try {
    f->RichEdit1->SetFocus();
  } catch (...) {
  }
}
}  // namespace

void TForm41::PrepareProgramPane() {
  RichEdit1->SetDefaultFont("Courier New", 204);
  RichEdit1->Font->Size = 10;
  RichEdit1->Lines->Clear();
  RichEdit1->Lines->Add(ui::gr2_text(21));
  RichEdit1->Lines->Add("");
  RichEdit1->Lines->Add("X");
  // A line break counts as one character: a first line of 10 characters puts the caret at 11.
  RichEdit1->SelStart = RichEdit1->Lines->Get(0).Length() + 1;   // line 2, column 1
  RichEdit1SelectionChange(this);
  NewScene();
  RichEdit1->MaxLength = 0;   // no limit
  Podsvet();
}

void TForm41::Panel15Click(TObject*) {
  const bool show = !RichEdit1->Visible;
  for_pane_controls(this, [show](TControl* c) { c->Visible = show; });
  if (show) {
    focus_editor(this);
    // Timer2Timer drops a colouring that falls due while the editor is hidden, so it is made up
    // for here.
    Podsvet();
  }
  // The view gives up 420 more pixels while the pane is shown: a window 1000 wide leaves it 561,
  // or 981 with the pane hidden.
  Image2->Width = Width - (show ? 439 : 19);
}

// The text coloured as it stands: a recolouring still due would only do it again.
void TForm41::Podsvet() {
  Timer2->Enabled = false;
  ui::colour_syntax(RichEdit1, kRonduSyntax);
}

void TForm41::RichEdit1Change(TObject*) {
  // Switching the timer off and on restarts its interval, so a run of keystrokes is coloured once,
  // after the last of them.
  Timer2->Enabled = false;
  if (!Unit1::quitting) Timer2->Enabled = true;
}

void TForm41::Timer2Timer(TObject*) {
  if (Lg::IsPushed(VK_SHIFT)) return;   // typing capitals: wait for the next tick
  Timer2->Enabled = false;
  if (RichEdit1->Visible) Podsvet();
}

void TForm41::RichEdit1SelectionChange(TObject*) {
  const TPoint caret = RichEdit1->CaretPos();
  Label9->Caption = IntToStr(caret.y + 1) + ":" + IntToStr(caret.x + 1);
  AnsiString line;
  if (caret.y >= 0 && caret.y < RichEdit1->Lines->Count) line = RichEdit1->Lines->Get(caret.y);
  const std::string lower = line.Trim().LowerCase().str();
  AnsiString syntax, title;
  for (int k = 0; k < 8; ++k) {
    const std::string w = Unit41::Reswords[k];
    // The word must be the whole line or be followed by a blank: "sc 1" matches only "sc" (k = 2),
    // and "c1" matches nothing. The index k also picks the help texts, so they depend on the order
    // of Reswords.
    if (lower == w || lower.rfind(w + " ", 0) == 0) {
      Lg2::RNH(k, syntax);
      Lg2::RNHT(k, title);
      break;
    }
  }
  Label10->Caption = syntax;
  Label11->Caption = title;
}

void TForm41::Panel18Click(TObject*) {
  if (!Panel18->Visible) return;
  const int item = sound::ask_menu(-2, Unit41::lastini, Unit41::lastinp);
  // Anything outside 0 to 7 inserts nothing, which also keeps the index inside kTemplates.
  if (item < 0 || item > 7) return;
  // The template goes in above the caret line, which moves down by one.
  RichEdit1->Lines->Insert(RichEdit1->CaretPos().y, kTemplates[item]);   // recoloured 2 s later
}

void TForm41::Panel19Click(TObject*) {
  if (!Panel19->Visible) return;
  if (!OpenDialog2->Execute()) return;
  // A program that cannot be read is said with its cause and the editor keeps its text.
  TStringList lines;
  try {
    lines.LoadFromFile(OpenDialog2->FileName);
  } catch (const Exception& e) {
    canvas::report_read_failure(OpenDialog2->FileName, e.Reason);
    return;
  }
  RichEdit1->PlainText = true;
  RichEdit1->Lines->Assign(&lines);
  Podsvet();
  RichEdit1->SelStart = 0;
  RichEdit1SelectionChange(this);
  focus_editor(this);
}

void TForm41::Panel20Click(TObject*) {
  if (!Panel20->Visible) return;
  if (!SaveDialog2->Execute()) return;
  AnsiString name = SaveDialog2->FileName;
  // Any other extension is kept and added to: "a.txt" is saved as "a.txt.rdu", while "a.RDU" stays
  // as it is.
  if (ExtractFileExt(name).UpperCase() != ".RDU") name = name + ".rdu";
  RichEdit1->PlainText = true;
  try {
    RichEdit1->Lines->SaveToFile(name);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(ui::gr2_text(22), ui::gr_text(374));
  }
}

void TForm41::progressBar2Change(TObject*) {
  try {
    const int max = progressBar2->Max;
    // An empty program sets Max to 0, which would divide by zero below.
    if (max <= 0) return;
    TBitmap* b = Lg::TBC();
    const int w = pb2->Width, h = pb2->Height;
    b->SetSize(w, h);
    b->Canvas->Brush->Color = Lg::formback;
    b->Canvas->FillRect(TRect(0, 0, w, h));
    // The right edge follows the position: with w = 301, Position 5 and Max 20 it is 300 * 5 / 20
    // = 75. The product is taken in 64 bits so that a long program cannot overflow it.
    Unit9::DrRound2(b->Canvas, 0, 0, int(std::int64_t(w - 1) * progressBar2->Position / max), h - 1, false, 48, 111,
                    160, true);
    pb2->Picture->Bitmap = b;
    Lg::fo(b);
  } catch (...) {
  }
}

void TForm41::Panel17Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }

void TForm41::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) ModalResult = mrCancel;
}
