// TForm1: the Help menu's About box and update check.
#include "app/form4.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/form18.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

// Each click refills the shared Form18 and only then shows it modally, so the captions, the drawn
// header picture and the shrunken fonts are ready before the window appears. One version string,
// Unit1::versa followed by GetBeta, goes to five labels. The two rich edits exclude each other:
// RichEdit1 shows for language 0, RichEdit2 for any other.
void TForm1::Morlinta1Click(TObject*) {
  TForm18* f = Form18;
  f->Caption = ui::gr_text(165);
  const AnsiString version = Unit1::versa + Form4->GetBeta();
  for (TLabel* l : {f->Label13, f->Label16, f->Label17, f->Label18, f->Label19}) l->Caption = version;
  TBitmap* header = Lg::TBC();
  header->SetSize(f->Image7->Width, f->Image7->Height);
  DrawButWB(header, false, true);
  f->Image7->Picture->Assign(header);
  Lg::fo(header);
  f->Label7->Caption = ui::gr_text(166);
  f->Panel1->Caption = ui::gr_text(170);
  f->Panel3->Caption = ui::gr_text(175);
  f->Panel4->Caption = ui::gr_text(251);
  AnsiString forum;
  Lg2::GR(97, forum);
  f->Panel8->Caption = forum;
  // A caption beside its button's icon (6 + 32 pixels at the left) shrinks rather than run under it.
  for (TPanel* p : {f->Panel1, f->Panel3, f->Panel4, f->Panel8})
    p->Font->Height = ui::fitting_font_height(p->Font, p->Caption, p->Width - 48, -11, -8);
  f->RichEdit2->Visible = Lg::CurLang != 0;
  f->RichEdit1->Visible = Lg::CurLang == 0;
  f->ShowModal();
}

// Runs Panel3's click handler without showing the box; Form18 must already exist.
void TForm1::N39Click(TObject*) { Form18->Panel3Click(Form18); }
